/*
 * Turns the driving brain's accelerator, brake and steering into one Move call per physics step,
 * and checks each frame whether a hurt car should lose its driver. OnCreate fills the handles both
 * steps rely on; without the brain or the car controller nothing is driven. ForceBrake only starts
 * a timer and the skid effect: the physics step reads that timer to hold the handbrake, then ends
 * the effect.
 */
#include "game/vehicles/AICarControl.h"

#include "game/core/DamageTypes.h"
#include "game/core/Health.h"
#include "game/core/Tags.h"
#include "game/vehicles/AIVehicle.h"
#include "game/vehicles/CarSounds.h"
#include "game/vehicles/DoorReservator.h"
#include "game/vehicles/IVehicleDriver.h"
#include "game/vehicles/SkidEffectControl.h"
#include "game/vehicles/VehicleComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/VehicleController.h"

#include <glm/geometric.hpp>

namespace App::Vehicles::Car {

void AICarControl::OnCreate() {
    Engine::GameObject& o = Owner();
    // A handle that is already set is kept; only empty ones are looked up on the owner.
    if (!body) body = o.GetComponent<Engine::Rigidbody>();
    if (!carController) carController = o.GetComponent<Engine::VehicleController>();
    if (!ai) ai = o.GetComponent<AIVehicle>();
    if (!carSounds) carSounds = o.GetComponent<CarSounds>();
    if (!components) components = o.GetComponent<VehicleComponents>();
    if (!health) health = o.GetComponent<Util::Health>();
    if (!skidEffectControl) skidEffectControl = o.GetComponent<Skid::SkidEffectControl>();
    if (CarSounds* s = carSounds.Get()) {
        if (!engineAudio) engineAudio = s->idleEngine.Get();
        // This is the horn AIVehicle sounds when it starts to back up.
        if (AIVehicle* a = ai.Get(); a && s->horn) a->horn = s->horn.Get();
    }
}

float AICarControl::SpeedLimit() const {
    const AIVehicle* a = ai.Get();
    return maxSpeed * (a && a->TargetTransform() ? maxSpeedHurryCoeff : 1.0f);
}

void AICarControl::OnPhysicsStep() {
    AIVehicle* a = ai.Get();
    if (!a) return;
    const int on = a->vehicleStatus != VehicleStatus::EmptyOff ? 1 : 0;
    // engineOn starts at -1, so the first step applies the state whatever it is; later steps touch
    // the audio only on a change.
    if (on != engineOn) {
        engineOn = on;
        if (Engine::AudioSource* audio = engineAudio.Get()) {
            if (on && audio->IsActiveAndEnabled() && !audio->IsPlaying()) audio->Play();
            else if (!on) audio->Stop();
        }
    }
    if (a->vehicleStatus != VehicleStatus::AI) return;
    Engine::VehicleController* car = carController.Get();
    if (!car) return;
    const bool held = DoorHeldFromOutside();
    const bool forced = forceBrakeTimer.InProgress() || held;
    Skid::SkidEffectControl* skid = skidEffectControl.Get();
    // A door held from outside keeps the handbrake on but does not prolong the skid effect.
    if (!forceBrakeTimer.InProgress() && skid && skid->EffectEnabled()) skid->SetEffectEnabled(false);
    handbrake = forced || a->AIBrake || a->AIAccel == 0.0f ? 1.0f : 0.0f;
    const Engine::Rigidbody* rb = body.Get();
    const float speedKmh = rb ? glm::length(rb->Velocity()) * 3.6f : 0.0f;
    // At 7 m/s the speed is 25.2 km/h, above the default 25, so the throttle is cut and the car
    // coasts unless the handbrake is on; a chase target lifts the limit to 37.5.
    if (forced || speedKmh > SpeedLimit()) {
        accel = 0.0f;
    } else if (a->AIBrake && a->AIAccel >= 0.0f) {
        accel = 0.0f;
    } else if (a->AIAccel > 0.0f) {
        // Only the sign of AIAccel counts: 0.02 from the brain becomes full throttle.
        accel = 1.0f;
    } else if (a->AIAccel < 0.0f) {
        accel = -1.0f;
        // The brain keeps AIBrake set while it reverses from an obstacle its rays still hit, so
        // the handbrake chosen above would hold the car; forced braking never reaches this branch.
        handbrake = 0.0f;
    } else {
        accel = 0.0f;
    }
    steering = a->AISteer;
    car->Move(steering, accel, accel, handbrake);
}

bool AICarControl::DoorHeldFromOutside() const {
    const VehicleComponents* vc = components.Get();
    const DoorReservator* door = vc ? vc->doorReservator.Get() : nullptr;
    return door && door->Reserved() && door->Reservator() != vc->driver.Get();
}

void AICarControl::OnFrame() {
    if (carDriverStoped) return;
    const AIVehicle* a = ai.Get();
    VehicleComponents* vc = components.Get();
    Util::Health* h = health.Get();
    if (!a || !vc || !h || a->vehicleStatus != VehicleStatus::AI) return;
    if (h->GetCurrentHealth() >= EjectHealthFraction) return;
    Engine::GameObject* driver = vc->driver.Get();
    // An empty seat or the player leaves the flag clear, so a pedestrian who drives later is still
    // checked.
    if (!driver || driver->CompareTag(Tags::Player)) return;
    carDriverStoped = true;
    if (IVehicleDriver* d = FindDriverOfKind(*driver, VehicleType::Car)) d->Stop();
    // Hurt like someone shot at, by nobody: the driver reacts, and no crime is charged to anyone.
    if (auto* dh = driver->GetComponent<Util::Health>()) dh->ApplyDamage(1.0f, DamageTypes::Shot, driver);
}

void AICarControl::ForceBrake(float duration) {
    forceBrakeTimer.Run(duration);
    if (Skid::SkidEffectControl* skid = skidEffectControl.Get(); skid && !skid->EffectEnabled())
        skid->SetEffectEnabled(true);
}

}  // namespace App::Vehicles::Car
