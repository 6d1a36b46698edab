/*
 * Trigger contacts are narrowed down to cars and bikes, and the latest match is remembered. The
 * trigger monitor decides whether that contact still counts.
 */
#include "game/vehicles/VehicleSensor.h"

#include "game/core/Tags.h"
#include "game/vehicles/VehicleComponents.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace App::Vehicles {

bool VehicleSensor::Triggered() const { return vehicleTrigger.IsTriggered() && components.Get() != nullptr; }
// The remembered handle is not cleared when contact ends, so it is handed out only while Triggered
// holds.
VehicleComponents* VehicleSensor::Components() const { return Triggered() ? components.Get() : nullptr; }

void VehicleSensor::OnPhysicsStep() { vehicleTrigger.OnPhysicsStep(); }

void VehicleSensor::OnTriggerStay(Engine::Collider& other) {
    if (other.IsTrigger()) return;
    Engine::GameObject& o = other.Owner();
    if (!o.CompareTag(Tags::Vehicle)) return;
    auto* vc = o.Root().GetComponent<VehicleComponents>();
    if (!vc || (vc->type != VehicleType::Car && vc->type != VehicleType::Bike)) return;
    vehicleTrigger.MarkTrigger(other);
    // With several vehicles in the volume, the last accepted contact wins.
    components = vc;
}

}  // namespace App::Vehicles
