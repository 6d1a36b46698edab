#pragma once
// Scene service listing the dead for the police and the ambulance crews: every 5 s (the first time 5 s
// after creation) it collects the active root objects tagged "Enemy" whose Health is dead, then the
// active objects tagged "Skeleton", bodies first, in the order the scene returns them. Between two
// rebuilds the list can go stale; the searches skip what is no longer valid.
//
// Cost: one tag search per 5 s for the whole scene; a search walks the list once (callers search at most
// once per 3 s each).
#include "game/ai/DeathTarget.h"
#include "game/core/DurationTimer.h"

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

#include <vector>

namespace App::AI {

class DeathEnemiesMonitor : public Engine::Component {
public:
    static constexpr float CheckInterval = 5.0f;  // s of game time between rebuilds

    DurationTimer checkTimer;
    std::vector<DeathTarget> deathTargets;

    // The first valid body whose walk point lies within maxDistance (m, 3D) of origin, in list order;
    // the empty target when none. Never a skeleton: the search ends at the first one.
    DeathTarget FindHealthTarget(const Engine::Vec3& origin, float maxDistance) const;
    // The same over bodies and skeletons.
    DeathTarget FindAnyTarget(const Engine::Vec3& origin, float maxDistance) const;
    // Rebuilds the list now (the timer does it every CheckInterval).
    void CheckDeaths();

    void OnCreate() override;
    void OnFrame() override;

private:
    DeathTarget Find(const Engine::Vec3& origin, float maxDistance, bool bodiesOnly) const;
};

}  // namespace App::AI
