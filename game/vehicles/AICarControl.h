#pragma once
// Turns the street-traffic brain's outputs (AIVehicle) into the car physics' Move call, each physics step
// while a pedestrian drives (status AI): 25 km/h on the route, x1.5 while chasing a target, the handbrake
// whenever the brain brakes or gives no throttle, reverse when it asks for a negative throttle.
// Each frame it sends a pedestrian driver out of a car that has been hurt below 90 % (once per car).
// While somebody other than its driver holds the driver's door (the hero pulling him out) the car stands
// on the handbrake, whatever the brain asks: nobody drives, or backs, away from a hand on the door.
#include "game/core/DurationTimer.h"
#include "game/vehicles/IStoppableVehicle.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class AudioSource;
class Rigidbody;
class VehicleController;
}  // namespace Engine

namespace App::Util {
class Health;
}

namespace App::Vehicles {

class AIVehicle;
class VehicleComponents;
namespace Skid {
class SkidEffectControl;
}

namespace Car {

class CarSounds;

class AICarControl : public Engine::Component, public IStoppableVehicle {
public:
    static constexpr float EjectHealthFraction = 0.9f;

    // Somebody other than the seated driver holds the driver's door.
    bool DoorHeldFromOutside() const;

    float maxSpeedHurryCoeff = 1.5f;
    float maxSpeed = 25.0f;  // km/h on the route
    Engine::Handle<Engine::Rigidbody> body;
    Engine::Handle<Engine::VehicleController> carController;
    Engine::Handle<AIVehicle> ai;
    Engine::Handle<Engine::AudioSource> engineAudio;
    Engine::Handle<CarSounds> carSounds;
    Engine::Handle<VehicleComponents> components;
    Engine::Handle<Util::Health> health;
    Engine::Handle<Skid::SkidEffectControl> skidEffectControl;
    bool carDriverStoped = false;
    DurationTimer forceBrakeTimer;

    // The last values handed to the car (dump, tests).
    float steering = 0.0f, accel = 0.0f, handbrake = 0.0f;

    void OnCreate() override;
    void OnPhysicsStep() override;
    void OnFrame() override;
    void ForceBrake(float duration) override;

    // The speed limit now, km/h.
    float SpeedLimit() const;

private:
    int engineOn = -1;  // last engine audio state applied (-1: none yet)
};

}  // namespace Car
}  // namespace App::Vehicles
