/*
 * Feeds two latches from trigger contacts: one for handles by tag, one for a single chosen handle.
 * The physics step ages both, and each reported contact marks them again.
 */
#include "game/player/drivers/VehicleHandleSensor.h"

#include "game/core/Tags.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace App::Player {

void VehicleHandleSensor::SetTargetHandle(Engine::GameObject* handle) {
    targetHandle = handle;
    // Without this, contact with the previous handle would count for the new one.
    targetHandleTrigger.MarkTriggerExit();
}

void VehicleHandleSensor::OnPhysicsStep() {
    handleTrigger.OnPhysicsStep();
    targetHandleTrigger.OnPhysicsStep();
}

void VehicleHandleSensor::OnTriggerStay(Engine::Collider& other) {
    if (!other.IsTrigger()) return;
    Engine::GameObject& o = other.Owner();
    if (o.CompareTag(Tags::HandleTrigger)) handleTrigger.MarkTrigger(other);
    if (targetHandle.Get() == &o) targetHandleTrigger.MarkTrigger(other);
}

}  // namespace App::Player
