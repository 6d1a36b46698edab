#pragma once
// The melee hit volume in front of a fighter (a trigger). Remembers the target in the zone, and the
// primary target separately; both are forgotten one physics step after their reports stop.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/TriggerMonitor.h"

#include <string>
#include <vector>

namespace App::Util {

class Health;

class AttackZone : public Engine::Component {
public:
    void OnStart() override;
    void OnPhysicsStep() override;
    void OnTriggerStay(Engine::Collider& other) override;

    // The stay report of one collider (the trigger handler forwards to it).
    void ReportStay(Engine::Component& otherCollider);

    bool IsIn() const { return targetTrigger.IsTriggered(); }
    // The primary target is in the zone, or any target when no primary tag is set.
    bool IsInPrimary() const { return primaryTargetTag.empty() ? IsIn() : primaryTargetTrigger.IsTriggered(); }
    // The Health of the target in the zone, or nullptr.
    Health* TargetHealth() const;
    Health* PrimaryTargetHealth() const;

    // The Health on the collider's object, else the one an ApplyDamageRedirect there points to.
    static Health* FindHealth(Engine::GameObject& colliderObject);

    std::vector<std::string> targetTags{"Player"};
    std::string primaryTargetTag;
    Engine::Handle<Health> targetHealth;
    Engine::Handle<Health> primaryTargetHealth;
    TriggerMonitor targetTrigger;
    TriggerMonitor primaryTargetTrigger;
};

}  // namespace App::Util
