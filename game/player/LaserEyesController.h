#pragma once
// The laser eyes: while "oci" is held the beam fires from the eyes (or a raised hand) at the aim point,
// paid from the energy pool. Below 5 % energy the beam goes off and is disarmed until the energy is back
// at 20 %. The beam never fires while the hero is climbing or on the rope, and goes off as soon as the
// hero is uncontrolled, climbing or roping (rather than staying on, unaimed and unpaid).
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"

namespace Engine {
class AudioSource;
class Collider;
class GameObject;
}  // namespace Engine

namespace App::Util {
class EnergyScript;
class Health;
}  // namespace App::Util

namespace App::Player {

namespace Definition {
class PlayerAnimatorHandler;
}
class ClimbController;
class PlayerController;
class RagdollHelper;
class RopeController;
class laser;

class LaserEyesController : public Engine::Component {
public:
    bool ociZaply = false;                             // the beam is on
    bool laserFiresFromHand = false;                   // the beam comes from the right hand, so the arm is raised
    Engine::Handle<Engine::GameObject> laser;          // the beam object (carries a `laser`)
    Engine::Handle<Engine::GameObject> virtualTarget;  // the aim point ("VirtualTarget")
    Engine::Handle<Engine::GameObject> eyes;           // where the beam starts (eyes or hand)
    Engine::Handle<Engine::GameObject> partiklyObj;    // an effect for animation events
    Engine::Handle<Engine::AudioSource> beamSound;     // optional
    bool min = true;                                   // armed: the beam may fire
    // Without a virtual target the beam aims along the camera's view, this far.
    float fallbackRange = 60.0f;  // m

    static constexpr float StopEnergy = 0.05f;
    static constexpr float RearmEnergy = 0.2f;
    static constexpr float HandLayerSpeed = 7.0f;  // weight per second

    void OnCreate() override;
    void OnLate() override;
    bool Running() const { return ociZaply; }
    void partikly();
    void vypniPartikly();

    // The aim point used by the last firing frame.
    const Engine::Vec3& AimPoint() const { return aimPoint; }

    void HashState(Engine::StateHasher& h) const override;

private:
    void TryFire();
    void BeamOff();
    Engine::Vec3 FindAimPoint() const;

    Engine::Handle<Util::Health> hp;
    Engine::Handle<RagdollHelper> ragdoll;
    Engine::Handle<Util::EnergyScript> energy;
    Engine::Handle<Definition::PlayerAnimatorHandler> animatorHandler;
    Engine::Handle<ClimbController> climbController;
    Engine::Handle<RopeController> ropeController;
    Engine::Handle<PlayerController> playerController;
    Engine::Handle<Engine::GameObject> cameraTransform;
    Engine::Vec3 aimPoint{0.0f};
};

// On the beam object (a trigger volume along its forward): damages what the beam touches, once per
// physics step per collider. People take 30, sub-colliders relaying to a body 70, vehicles and lamps 70
// and are pushed on about half of the steps.
class laser : public Engine::Component {
public:
    static constexpr float PersonDamage = 30.0f;
    static constexpr float RedirectDamage = 70.0f;
    static constexpr float VehicleDamage = 70.0f;
    static constexpr float VehiclePush = 250.0f;

    // Stretches the trigger (and the visual child, if any) from the beam's origin to `length` metres.
    void SetLength(float length);
    float Length() const { return length; }
    void OnTriggerStay(Engine::Collider& other) override;

    Engine::Handle<Engine::GameObject> visual;  // scaled along z to the beam's length
    float width = 0.08f;                        // m

private:
    float length = 1.0f;
};

}  // namespace App::Player
