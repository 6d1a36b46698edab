/*
 * Gathers the scene's dead into one list on a repeating timer and answers distance searches from
 * it. CheckDeaths writes bodies first, with HasHealth set, then skeletons without it, and Find
 * relies on that order to end a bodies-only search early. Both public searches go through Find,
 * which tests each entry again, since a listed body may have changed after the last rebuild.
 */
#include "game/ai/DeathEnemiesMonitor.h"

#include "game/core/Health.h"
#include "game/core/ServiceLocator.h"
#include "game/core/Tags.h"

#include "engine/core/GameObject.h"

#include <glm/geometric.hpp>

namespace App::AI {

void DeathEnemiesMonitor::OnCreate() { checkTimer.Run(CheckInterval); }

void DeathEnemiesMonitor::OnFrame() {
    if (!checkTimer.Done()) return;
    checkTimer.Run(CheckInterval);
    CheckDeaths();
}

void DeathEnemiesMonitor::CheckDeaths() {
    deathTargets.clear();
    for (Engine::GameObject* body : ServiceLocator::GetSceneObjects(Tags::Enemy)) {
        // A parented body is being carried or seated; IsValid would refuse it as well.
        if (!body || body->Parent() != nullptr) continue;
        Util::Health* health = body->GetComponent<Util::Health>();
        if (!health || !health->Dead()) continue;
        DeathTarget t;
        t.HasHealth = true;
        t.Health = health;
        t.TargetObject = body;
        t.TargetTransform = health->GetTargetBone();
        deathTargets.push_back(t);
    }
    for (Engine::GameObject* skeleton : ServiceLocator::GetSceneObjects(Tags::Skeleton)) {
        if (!skeleton) continue;
        DeathTarget t;
        t.TargetObject = skeleton;
        t.TargetTransform = skeleton;
        deathTargets.push_back(t);
    }
}

DeathTarget DeathEnemiesMonitor::Find(const Engine::Vec3& origin, float maxDistance, bool bodiesOnly) const {
    for (const DeathTarget& t : deathTargets) {
        if (bodiesOnly && !t.HasHealth) break;  // skeletons follow the bodies
        if (!t.IsValid()) continue;
        const Engine::GameObject* point = t.WalkPoint();
        // The first entry in range wins, not the nearest: with bodies listed at 9 m and then 2 m
        // and maxDistance 10, the one at 9 m is returned.
        if (point && glm::distance(point->GetTransform().Position(), origin) <= maxDistance) return t;
    }
    return {};
}

DeathTarget DeathEnemiesMonitor::FindHealthTarget(const Engine::Vec3& origin, float maxDistance) const {
    return Find(origin, maxDistance, true);
}

DeathTarget DeathEnemiesMonitor::FindAnyTarget(const Engine::Vec3& origin, float maxDistance) const {
    return Find(origin, maxDistance, false);
}

}  // namespace App::AI
