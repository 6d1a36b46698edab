/*
 * Tracks whom a melee attack would hit. Stay reports store a Health and mark a trigger monitor,
 * the physics step advances both monitors, and the getters hand out the stored Health only while
 * its monitor is triggered.
 */
#include "game/core/AttackZone.h"

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/physics/Collider.h"
#include "game/core/ApplyDamageRedirect.h"
#include "game/core/Health.h"

namespace App::Util {

Health* AttackZone::FindHealth(Engine::GameObject& colliderObject) {
    if (Health* h = colliderObject.GetComponent<Health>()) return h;
    if (auto* redirect = colliderObject.GetComponent<App::Weapons::ApplyDamageRedirect>()) return redirect->GetHealth();
    return nullptr;
}

void AttackZone::OnStart() {
    // Zones nested deeper than directly under the character's root switch themselves off after 3 s.
    StartRoutine([](AttackZone* self) -> Engine::Routine {
        // The parent is examined after the wait, so its place in the hierarchy at that moment
        // counts. A zone without a parent is switched off as well.
        co_await Engine::WaitSeconds{3.0f};
        Engine::GameObject* parent = self->Owner().Parent();
        if (!parent || parent->Parent()) self->Owner().SetActive(false);
    }(this));
}

void AttackZone::OnPhysicsStep() {
    targetTrigger.OnPhysicsStep();
    primaryTargetTrigger.OnPhysicsStep();
}

void AttackZone::OnTriggerStay(Engine::Collider& other) { ReportStay(other); }

void AttackZone::ReportStay(Engine::Component& otherCollider) {
    Engine::GameObject& other = otherCollider.Owner();
    // Separate from the list below: one collider may be both primary and ordinary target.
    if (!primaryTargetTag.empty() && other.CompareTag(primaryTargetTag)) {
        // A collider with a fitting tag but no Health leaves the zone unmarked.
        if (Health* h = FindHealth(other)) {
            primaryTargetTrigger.MarkTrigger(otherCollider);
            primaryTargetHealth.Set(h);
        }
    }
    for (const std::string& tag : targetTags) {
        if (!other.CompareTag(tag)) continue;
        if (Health* h = FindHealth(other)) {
            // With several targets inside, the last one reported wins.
            targetHealth.Set(h);
            targetTrigger.MarkTrigger(otherCollider);
        }
        break;  // the health is looked up once, for the first matching tag
    }
}

Health* AttackZone::TargetHealth() const { return IsIn() ? targetHealth.Get() : nullptr; }

Health* AttackZone::PrimaryTargetHealth() const {
    return primaryTargetTrigger.IsTriggered() ? primaryTargetHealth.Get() : nullptr;
}

}  // namespace App::Util
