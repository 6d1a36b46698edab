#pragma once
// Tells whether the character stands in a door-handle trigger (a collider tagged "HandleTrigger"), and
// whether it touches the one handle it was sent to. Each physics step both latches advance, so a handle
// counts while its trigger keeps reporting and is forgotten one step after it stops.
#include "game/core/TriggerMonitor.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace App::Player {

class VehicleHandleSensor : public Engine::Component {
public:
    TriggerMonitor handleTrigger;        // any handle in reach
    TriggerMonitor targetHandleTrigger;  // the chosen handle in reach
    Engine::Handle<Engine::GameObject> targetHandle;

    bool Triggered() const { return handleTrigger.IsTriggered(); }
    bool TargetTriggered() const { return targetHandleTrigger.IsTriggered(); }
    Engine::Component* GetTrigger() const { return handleTrigger.GetTrigger(); }
    Engine::Component* GetTargetTrigger() const { return targetHandleTrigger.GetTrigger(); }
    Engine::GameObject* GetTargetHandle() const { return targetHandle.Get(); }
    // Chooses the handle to look for and forgets the last contact with a target.
    void SetTargetHandle(Engine::GameObject* handle);

    void OnPhysicsStep() override;
    void OnTriggerStay(Engine::Collider& other) override;
};

}  // namespace App::Player
