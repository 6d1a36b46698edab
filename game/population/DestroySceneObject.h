#pragma once
// On every pooled character and every spawned street vehicle: takes the object out of play when it has
// fallen too far behind the player, or when a character has lain dead for 45 s. A character goes back to
// its pool; a vehicle gives its driver and passenger back to the pools and is destroyed. A waiting taxi
// customer is never cleared by distance. The death test also feeds the gangster and policeman quest
// counters, once per death.
//
// Distances (metres) by "Quality" 0, 1, 2: a vehicle leaves beyond 60, 90, 120; a character on foot
// beyond 0.7 x 70, 92, 141 (49, 64.4, 98.7). Other levels keep the values set on the component. A
// character reads the level each time it comes out of a pool; a vehicle when it is made.
//
// Cost: one distance per object per frame; a character seated in a vehicle does nothing (the vehicle's
// own component clears it).
#include "game/core/DurationTimer.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstdint>

namespace App::Util {
class Health;
}
namespace App::Spawn {
class Resetor;
}
namespace Engine {
class GameObject;
}

class DestroySceneObject : public Engine::Component {
public:
    static constexpr float DeathClearTime = 45.0f;  // seconds dead before a body leaves play

    float clearDistance = 100.0f;              // metres from the player beyond which the object leaves play
    bool human = false;                        // the object is a character
    bool vehicle = false;                      // the object is a vehicle
    Engine::Handle<App::Util::Health> health;  // characters only
    Engine::Handle<Engine::Component> taxiStopperAIModule;  // the waiting taxi customer's module, may be missing
    Engine::Handle<Engine::GameObject> playerTransform;
    Engine::Handle<App::Spawn::Resetor> resetor;
    App::DurationTimer deathTimer;
    float playerDistance = 0.0f;  // metres, last measured
    int optimalNum = 0;           // the quality level read
    float maxDistance = 100.0f;   // metres; the level's value, or this for levels outside 0..2
    float coof = 1.0f;

    // The frame the spawner placed this object in play, or -1 (never spawned: placed by other means).
    int64_t spawnedFrame = -1;

    // The clear distances of a vehicle by quality level; false (values kept) for other levels.
    static bool VehicleDistanceFor(int quality, float& distance);
    // The base of a character's clear distance by quality level; false for other levels.
    static bool CharacterBaseFor(int quality, float& base);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

    // Takes the object out of play now, as a clear does.
    void LeavePlay();

private:
    Engine::GameObject* Player();
    void CountDeath();
};
