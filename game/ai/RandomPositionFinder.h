#pragma once
// Random walking destinations for the city's people (one in the scene, found through the service
// registry). It asks the pedestrian spawner's position search, taken lazily: first on no area with the
// free-space test, then on every area without it. Without a spawner in the scene (a test yard, a scene
// that spawns nobody) it samples the navigation mesh around the origin itself, within fallbackRange.
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"

namespace App::AI {

class ISpawnPositionSearch;

class RandomPositionFinder : public Engine::Component {
public:
    static constexpr float MaxDistanceExtra = 35.0f;  // m added to the spawner's search range
    static constexpr int FallbackAttempts = 8;

    float fallbackRange = 35.0f;  // m around the origin searched when the scene has no spawner, > 0

    // A random destination; the zero vector when none is found (see TryGetRandomTargetPoint).
    Engine::Vec3 GetRandomTargetPoint(const Engine::Vec3& origin);
    // The same, telling a failure apart from a point at the world origin; point is left untouched then.
    bool TryGetRandomTargetPoint(const Engine::Vec3& origin, Engine::Vec3& point);

private:
    ISpawnPositionSearch* Spawner();
    bool SampleAround(const Engine::Vec3& origin, Engine::Vec3& point);

    Engine::Handle<Engine::Component> spawner;  // an ISpawnPositionSearch once found
    bool spawnerLooked = false;
};

}  // namespace App::AI
