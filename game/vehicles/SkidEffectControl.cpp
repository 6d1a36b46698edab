/*
 * Two requests, the check timer and effectForced, keep this component enabled, and OnFrame turns
 * them into a running or stopped skid. A forced skid starts at once, while a timed one depends on
 * periodic tests of handbrake, speed and ground contact. StartEffect and StopEffect are where the
 * wheel flags and the sound change together.
 */
#include "game/vehicles/SkidEffectControl.h"

#include "game/vehicles/AIVehicle.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/VehicleController.h"
#include "engine/physics/WheelCollider.h"

#include <glm/geometric.hpp>

namespace App::Vehicles::Skid {

void SkidEffectControl::OnCreate() {
    Engine::GameObject& o = Owner();
    if (!ai) ai = o.GetComponent<AIVehicle>();
    if (!body) body = o.GetComponent<Engine::Rigidbody>();
    if (!handbrakeVehicle) handbrakeVehicle = o.GetComponent<Engine::VehicleController>();
    if (wheelColliders.empty()) {
        std::vector<Engine::WheelCollider*> wheels = o.GetComponentsInChildren<Engine::WheelCollider>(true);
        // A motorbike skids on its back wheel only: the last one built.
        if (isBike && !wheels.empty()) wheels = {wheels.back()};
        for (Engine::WheelCollider* w : wheels) wheelColliders.emplace_back(w);
    }
    wheelEffects.assign(wheelColliders.size(), false);
}

// The timer doubles as the on/off flag, since EffectEnabled reads Running. Switching off leaves
// the component enabled; OnFrame disables it once effectForced is clear too.
void SkidEffectControl::SetEffectEnabled(bool value) {
    if (value) {
        checkTimer.FakeDone(checkInterval);
        SetEnabled(true);
    } else {
        checkTimer.Stop();
        if (skidActive) StopEffect();
    }
}

void SkidEffectControl::SetEffectForced(bool value) {
    effectForced = value;
    // With the timer still running, an active skid is left alone here and the next timed check
    // decides whether it goes on.
    if (value) SetEnabled(true);
    else if (skidActive && !checkTimer.Running()) StopEffect();
}

void SkidEffectControl::StartEffect() {
    skidActive = true;
    wheelEffects.assign(wheelColliders.size(), true);
    if (Engine::AudioSource* a = audioSource.Get(); a && a->Enabled()) a->Play();
}

void SkidEffectControl::StopEffect() {
    skidActive = false;
    wheelEffects.assign(wheelColliders.size(), false);
    if (Engine::AudioSource* a = audioSource.Get()) a->Stop();
}

void SkidEffectControl::OnFrame() {
    if (!checkTimer.Running() && !effectForced) {
        SetEnabled(false);
        return;
    }
    // A missing AIVehicle counts as not AI-driven. Clearing both requests makes the next frame
    // take the branch above and disable the component.
    if (const AIVehicle* a = ai.Get(); !a || a->vehicleStatus != VehicleStatus::AI) {
        SetEffectEnabled(false);
        SetEffectForced(false);
        return;
    }
    if (effectForced) {
        if (!skidActive) StartEffect();
        return;
    }
    // The skid state holds between checks, so smoke and sound can outlast a released handbrake by
    // up to about 0.5 s.
    if (checkTimer.InProgress()) return;
    checkTimer.Run(checkInterval);
    bool grounded = false;
    for (const auto& w : wheelColliders)
        if (w && w->IsGrounded()) grounded = true;
    const Engine::VehicleController* car = handbrakeVehicle.Get();
    const Engine::Rigidbody* b = body.Get();
    const bool skidding = car && b && car->HandbrakeInput() > 0.5f && glm::length(b->Velocity()) > 0.3f && grounded;
    // Acting only on a change of state keeps the sound from being restarted at every check.
    if (skidding && !skidActive) StartEffect();
    if (!skidding && skidActive) StopEffect();
}

}  // namespace App::Vehicles::Skid
