#pragma once
// Scene service that keeps pedestrians around the player: every 0.4 s, while fewer people are in play
// than the quality level allows, it takes one from the character pools (17 % policemen) and places him on
// the pavement's navigation mesh in a ring between 0.7 and 1.0 times the spawn radius around the player,
// never within 10 m of a person or a vehicle. Half of them ride a bicycle or a gyroboard when the
// two-wheelers and the riding module exist; the others walk. The count is an estimate: +1 per spawn,
// recounted by tag every 2.3 s.
//
// By "Quality" 0, 1, 2: radius 25, 40, 50 m and 4, 7, 10 people; other levels keep the fields' values.
// The level is read again at every check, so a change in the options applies 0.4 s later. The population
// scale (--population N) multiplies the count.
//
// Cost: a check is up to 8 navigation-mesh samples and 8 sphere overlaps of 10 m; the recount walks the
// objects tagged "Enemy". Nothing else runs per frame.
#include "game/ai/ISpawnPositionSearch.h"
#include "game/core/DurationTimer.h"

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace Engine {
class Collider;
class GameObject;
}  // namespace Engine
namespace App {
class VehicleTemplatesAsset;
}

namespace App::Spawn::Pooling {
class EnemyPooler;
}

namespace App::Spawn {

class HumanSpawner : public AI::ISpawnPositionSearch {
public:
    static constexpr float CheckInterval = 0.4f;          // seconds between spawn checks
    static constexpr float HumanCountInterval = 2.3f;     // seconds between recounts
    static constexpr int MaxSamplingCount = 8;            // navigation-mesh attempts per search
    static constexpr float PoliceShare = 17.0f;           // percent of spawns drawn from the police pool
    static constexpr float MinimalDistanceFactor = 0.7f;  // of the search radius
    static constexpr float FreeRadius = 10.0f;            // metres kept free of people and vehicles
    // The free radius now: FreeRadius, over the square root of the population scale in a stress run, so
    // that N times the people fit in the same ring.
    static float FreeRadiusNow();

    int maxHumanCount = 10;
    Engine::Handle<Engine::GameObject> playerTransform;
    Engine::Handle<Pooling::EnemyPooler> enemyPooler;
    const VehicleTemplatesAsset* vehicleTemplates = nullptr;  // owned by the scene's TemplatesContainer
    DurationTimer checkTimer;
    DurationTimer humanCountTimer;
    int humanCount = 0;    // people in play: last recount + spawns since
    int optimalNum = -1;   // the quality level applied
    int maxDistance = 50;  // metres, spawn radius (the quality table's value)
    bool initialized = false;

    // The quality table; false (fields kept) for levels outside it.
    static bool TableFor(int quality, int& distance, int& count);

    // A free point on the navigation mesh (areas of `layerMask`) at spawn distance from the player. The
    // search is centred on the player whatever `origin` says. `position` is zero until a point is found.
    bool TryFindPosition(Engine::Vec3& position, const Engine::Vec3* origin, uint32_t layerMask, float maxDistanceExtra,
                         bool useMinimalDistance, bool skipCollisionTest) override;

    // People in play as the recount counts them: characters tagged "Enemy" on foot (no parent) or riding
    // a bicycle or gyroboard.
    int CountPeople() const;
    // How many people this spawner may keep in play now (the level's count times the population scale).
    int Limit() const;
    // Of everyone spawned so far: how many were policemen and how many ride.
    int spawnedPeople = 0, spawnedPolice = 0, spawnedRiders = 0;
    // Watch figures since the scene loaded (the state dump): the nearest a spawn came to the player (m,
    // infinity before the first), the largest recount, and the bodies cleared with the longest a body
    // lay dead before it left (s).
    float closestSpawn = std::numeric_limits<float>::infinity();
    int maxPeopleSeen = 0;
    int maxCountAtSpawn = -1;  // the largest count (estimate) a spawn was made under; below the limit
    int bodiesCleared = 0;
    float longestDead = 0.0f;
    void BodyCleared(float deadFor);

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

    // One check as the timer runs it (for tests and the console).
    void Check();

private:
    void Initialize();
    void ApplyQuality();
    Engine::GameObject* Player();
    bool Ride(Engine::GameObject& person, const Engine::Vec3& at);
    void Walk(Engine::GameObject& person);
    std::vector<Engine::Collider*> overlaps;
};

}  // namespace App::Spawn
