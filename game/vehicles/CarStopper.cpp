#include "game/vehicles/CarStopper.h"

#include "game/vehicles/VehicleComponents.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/VehicleController.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace App::Vehicles::Car {

void CarStopper::OnCreate() {
    Engine::GameObject& o = Owner();
    if (!components) components = o.GetComponent<VehicleComponents>();
    if (!body) body = o.GetComponent<Engine::Rigidbody>();
    if (!carController) carController = o.GetComponent<Engine::VehicleController>();
}

void CarStopper::Control(float steering, float accel, float brake, float handbrake) {
    if (Engine::VehicleController* car = carController.Get()) car->Move(steering, accel, brake, handbrake);
    else if (motorbikeControl)
        // A motorbike brakes with its full brake where a car pulls the handbrake.
        motorbikeControl(steering, accel, handbrake > 0.0f ? 1.0f : brake, 0.0f, true);
}

void CarStopper::OnFrame() {
    const VehicleComponents* vc = components.Get();
    if (vc && vc->driver.Get()) {
        stoped = false;
        stopping = false;
        return;
    }
    stopping = true;
    Engine::Rigidbody* b = body.Get();
    if (!b) return;
    const Engine::Vec3 v = b->Velocity();
    const float forward = glm::dot(v, GetTransform().Forward());
    if (std::fabs(forward) < stopSpeed) {
        // Still falling onto its wheels (a car just placed) is not standing: wait until it has landed.
        if (std::fabs(v.y) >= stopSpeed) return;
        // Stopped already: only put back to sleep when something (a door, a passer-by) woke it.
        if (stoped) {
            if (!b->IsSleeping()) b->Sleep();
            return;
        }
        Control(0.0f, 0.0f, 0.0f, 0.0f);
        b->SetVelocity(Engine::Vec3(0.0f));
        b->SetAngularVelocity(Engine::Vec3(0.0f));
        b->Sleep();
        stoped = true;
        return;
    }
    // Rolling again (pushed, or never stopped): hold the handbrake, and stop it dead once more below.
    stoped = false;
    Control(0.0f, 0.0f, 0.0f, 1.0f);
}

}  // namespace App::Vehicles::Car
