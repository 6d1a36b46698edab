#pragma once
// The pedestrian spawner's search for a free navigation-mesh point around the hero, as the walkers'
// random destinations use it. The spawner (population area) implements it; the walkers find it through
// the service registry: ServiceLocator::Get<ISpawnPositionSearch>(false).
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

#include <cstdint>

namespace App::AI {

class ISpawnPositionSearch : public Engine::Component {
public:
    // A navigation-mesh point of the areas in areaMask (bit N = area N) at spawn distance from the hero,
    // the search range widened by maxDistanceExtra metres; useMinimalDistance rejects points in the inner
    // part of the range, skipCollisionTest accepts a point with people or vehicles near it. origin may be
    // nullptr (the hero). False, with position untouched or zero, when no point is found.
    virtual bool TryFindPosition(Engine::Vec3& position, const Engine::Vec3* origin, uint32_t areaMask,
                                 float maxDistanceExtra, bool useMinimalDistance, bool skipCollisionTest) = 0;
};

}  // namespace App::AI
