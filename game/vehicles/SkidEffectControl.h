#pragma once
// Tyre smoke, skid trails and the skid sound of a pedestrian-driven car or motorbike braking hard. The
// street-traffic controllers switch EffectEnabled on while they brake hard (a check every 0.5 s: the
// vehicle skids with the handbrake above 0.5, faster than 0.3 m/s and a wheel on the ground) and set
// EffectForced while they force a skid. Only AI-driven vehicles skid; the component switches itself off
// when neither the timer nor the forced flag asks for it.
#include "game/core/DurationTimer.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace Engine {
class AudioSource;
class Rigidbody;
class VehicleController;
class WheelCollider;
}  // namespace Engine

namespace App::Vehicles {

class AIVehicle;

namespace Skid {

class SkidEffectControl : public Engine::Component {
public:
    static constexpr float checkInterval = 0.5f;  // s

    Engine::Handle<Engine::AudioSource> audioSource;
    bool isBike = false;
    Engine::Handle<AIVehicle> ai;
    Engine::Handle<Engine::Rigidbody> body;
    Engine::Handle<Engine::VehicleController> handbrakeVehicle;
    std::vector<Engine::Handle<Engine::WheelCollider>> wheelColliders;
    // Per wheel: smoking (tyre smoke on, a trail being laid) or not. The drawing follows these flags.
    std::vector<bool> wheelEffects;
    bool effectForced = false;
    bool skidActive = false;
    DurationTimer checkTimer;

    bool EffectEnabled() const { return checkTimer.Running(); }
    void SetEffectEnabled(bool value);
    bool EffectForced() const { return effectForced; }
    void SetEffectForced(bool value);
    void StartEffect();
    void StopEffect();

    void OnCreate() override;
    void OnFrame() override;
};

}  // namespace Skid
}  // namespace App::Vehicles
