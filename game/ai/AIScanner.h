#pragma once
// A person's perception of the hero. Every `interval` seconds while enabled it decides whether the person
// has a track on the hero: he heard a recent noise of the hero (within hearDistance, for 2 s after it),
// or he sees the hero in one of the distance zones (optionally only inside his field of view, optionally
// only with a clear sight line). A track lasts the zone's keepTrackDuration after each successful check.
// With TrackShootable on, each check also tells whether a clear line reaches the hero himself rather
// than the vehicle he sits in. AITransitions switches the scanner on and off and reads the track.
//
// Frame phase. Cost: a few distance and angle computations per check and at most one segment cast per
// check (a sight test run for shootability is reused for tracking); nothing between checks.
#include "game/ai/AIScannerZonesAsset.h"
#include "game/ai/AbstractAIScript.h"
#include "game/core/DurationTimer.h"
#include "game/core/IResetable.h"

#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"

#include <memory>

namespace Engine {
class GameObject;
class World;
}  // namespace Engine

namespace App::Player {
class PlayerModel;
}

namespace App::AI {

class AIScanner : public AbstractAIScript, public Spawn::IResetable {
public:
    static constexpr float NoiseHearDuration = 2.0f;       // s a noise of the hero stays audible
    static constexpr float NoiseTrackDuration = 4.0f;      // s of track that a heard noise gives
    static constexpr float VehicleSightFromHeight = 2.0f;  // m above the person when the hero is in a vehicle
    static constexpr float VehicleSightToHeight = 1.0f;    // m above the hero's vehicle seat (his root)
    static constexpr float SightStartAhead = 0.5f;         // m along the direction, clear of the own body

    Engine::Vec3 RaycastOffset{0.0f, 1.6f, 0.0f};      // m, added to both ends of the sight line (hero on foot)
    float interval = 0.8f;                             // s between checks, >= 0
    float maxAngle = 30.0f;                            // degrees, half-angle of the field of view
    float hearDistance = 25.0f;                        // m within which a noise of the hero is heard
    std::shared_ptr<const AIScannerZonesAsset> zones;  // none: nobody is seen (noise is still heard)
    Engine::Handle<Engine::GameObject> raycastOrigin;  // when set, the sight line starts here
    std::shared_ptr<Player::PlayerModel> player;       // the hero, taken at creation
    DurationTimer checkTimer;
    float trackedUntil = -1.0f;  // game seconds; -1 = never tracked

    bool HasTrackToPlayer() const { return hasTrackToPlayer; }
    bool TrackShootable() const { return trackShootable; }
    bool Shootable() const { return shootable; }

    // Also test shootability at each check; off clears Shootable.
    void SetTrackShootable(bool value);
    // Takes over the other scanner's track when it lasts longer than this one's.
    void UpdateByOtherScanner(const AIScanner& otherScanner);

    // The game time of the hero's last noise in this world (shots, laser eyes); 0 until he makes one.
    // Shared by every scanner of the world; written through App::HeroNoise.
    static float LastNoiseTime(const Engine::World& world);

    struct SightResult {
        bool hit = false;         // the line reached the hero, or a vehicle in front of or under him
        bool vehicleHit = false;  // it ended on the very vehicle the hero sits in
    };
    // One segment cast from the person's eyes to the hero (see the .cpp for the end points).
    SightResult SightTest() const;
    // The sight line's ends as the next test would cast them; false without a hero.
    bool SightLine(Engine::Vec3& from, Engine::Vec3& to) const;

    void ResetStates() override;
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

private:
    void Check();
    Engine::GameObject* Hero() const;
    bool HeroInVehicle(Engine::GameObject** vehicleRoot) const;
    bool InFieldOfView(const Engine::Vec3& toHero) const;

    bool hasTrackToPlayer = false;
    bool trackShootable = false;
    bool shootable = false;
};

}  // namespace App::AI
