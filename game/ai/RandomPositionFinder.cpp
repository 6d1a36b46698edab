#include "game/ai/RandomPositionFinder.h"

#include "game/ai/ISpawnPositionSearch.h"
#include "game/core/ServiceLocator.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/navigation/NavigationWorld.h"

namespace App::AI {

ISpawnPositionSearch* RandomPositionFinder::Spawner() {
    if (auto* found = Engine::ComponentAs<ISpawnPositionSearch>(spawner.Get())) return found;
    if (spawnerLooked && spawner.IsSet()) spawnerLooked = false;  // the spawner went away: look again
    if (!spawnerLooked) {
        spawnerLooked = true;
        ISpawnPositionSearch* found = ServiceLocator::Get<ISpawnPositionSearch>(false);
        spawner = found;
        if (!found)
            Engine::Log::Info(
                "RandomPositionFinder: no pedestrian spawner in the scene; sampling the "
                "navigation mesh within {} m of each walker instead.",
                fallbackRange);
        return found;
    }
    return nullptr;
}

bool RandomPositionFinder::SampleAround(const Engine::Vec3& origin, Engine::Vec3& point) {
    const auto* nav = GetWorld().GetSystem<Engine::NavigationWorld>();
    if (!nav || fallbackRange <= 0.0f) return false;
    // Pavement first, as people keep to it; any area when none is near.
    const uint32_t masks[] = {Engine::NavAreaBit(Engine::NavAreaWalkable), Engine::NavAllAreas};
    for (uint32_t mask : masks) {
        for (int i = 0; i < FallbackAttempts; ++i) {
            const Engine::Vec3 probe = origin + GetRandom().InsideUnitSphere() * fallbackRange;
            const Engine::NavMeshHit hit = nav->SamplePosition(probe, fallbackRange, mask);
            if (hit.hit) {
                point = hit.position;
                return true;
            }
        }
    }
    return false;
}

bool RandomPositionFinder::TryGetRandomTargetPoint(const Engine::Vec3& origin, Engine::Vec3& point) {
    if (ISpawnPositionSearch* search = Spawner()) {
        Engine::Vec3 found(0.0f);
        // The first pass asks for no area at all (mask 0), so it never finds a point; every destination
        // comes from the second, on all areas without the free-space test.
        if (search->TryFindPosition(found, &origin, 0u, MaxDistanceExtra, false, false) ||
            search->TryFindPosition(found, &origin, Engine::NavAllAreas, MaxDistanceExtra, false, true)) {
            point = found;
            return true;
        }
        return false;
    }
    return SampleAround(origin, point);
}

Engine::Vec3 RandomPositionFinder::GetRandomTargetPoint(const Engine::Vec3& origin) {
    Engine::Vec3 point(0.0f);
    if (!TryGetRandomTargetPoint(origin, point)) return Engine::Vec3(0.0f);
    return point;
}

}  // namespace App::AI
