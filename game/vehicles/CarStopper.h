#pragma once
// Brings a driverless car (or motorbike) to rest: each frame without a driver it holds the handbrake;
// once the speed along its own forward axis is below stopSpeed it releases the controls, zeroes the
// velocity and puts the body to sleep, once. A driver taking the seat lets it go. A sideways slide does
// not count as moving forward.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>

namespace Engine {
class Rigidbody;
class VehicleController;
}  // namespace Engine

namespace App::Vehicles {

class VehicleComponents;

namespace Car {

class CarStopper : public Engine::Component {
public:
    static constexpr float stopSpeed = 0.1f;  // m/s along the vehicle's forward axis

    Engine::Handle<VehicleComponents> components;
    Engine::Handle<Engine::Rigidbody> body;
    Engine::Handle<Engine::VehicleController> carController;
    // The motorbike's controls (steer, throttle, brake, lean, held); set by a motorbike's template.
    std::function<void(float, float, float, float, bool)> motorbikeControl;
    bool stoped = false;

    bool Stopping() const { return stopping; }

    void OnCreate() override;
    void OnFrame() override;

private:
    void Control(float steering, float accel, float brake, float handbrake);
    bool stopping = false;
};

}  // namespace Car
}  // namespace App::Vehicles
