#pragma once
// Latch that tells whether an accepted collider is inside the owner's trigger volume. The owner calls
// OnPhysicsStep at the start of each of its physics steps and MarkTrigger from its trigger-stay handler
// (the engine runs physics-step calls, then the simulation, then that step's stay calls). So the trigger
// stays set while some accepted collider keeps reporting, holds the last one reported, and clears one
// physics step after the reports stop.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace App {

class TriggerMonitor {
public:
    // `collider` is the collider component that reported (physics colliders are components).
    void MarkTrigger(Engine::Component& collider);
    void MarkTriggerExit();
    Engine::Component* GetTrigger() const { return trigger.Get(); }
    bool IsTriggered() const { return trigger.Get() != nullptr; }  // false once the collider is gone
    void OnPhysicsStep();

    Engine::Handle<Engine::Component> trigger;
    Engine::Handle<Engine::Component> markedTrigger;
};

}  // namespace App
