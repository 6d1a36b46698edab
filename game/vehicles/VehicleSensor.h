#pragma once
// On a trigger volume around the player: tells whether a car or motorbike (a collider tagged "Vehicle"
// whose root carries VehicleComponents of kind Car or Bike) is near this physics step, and which.
#include "game/core/TriggerMonitor.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace App::Vehicles {

class VehicleComponents;

class VehicleSensor : public Engine::Component {
public:
    TriggerMonitor vehicleTrigger;

    bool Triggered() const;
    VehicleComponents* Components() const;

    void OnPhysicsStep() override;
    void OnTriggerStay(Engine::Collider& other) override;

private:
    Engine::Handle<VehicleComponents> components;
};

}  // namespace App::Vehicles
