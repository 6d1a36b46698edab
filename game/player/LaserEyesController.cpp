/*
 * Runs the eye laser frame by frame and deals its damage. OnLate reads the control state and the
 * fire button, then calls TryFire or BeamOff. TryFire checks climbing, rope and energy, pays for
 * the frame, finds the aim point, turns the hero and stretches the beam to that point. The
 * component on the beam object then hurts what its trigger volume touches. Two flags carry state
 * between frames: ociZaply, set while the beam is on, and min, which low energy clears and
 * recovered energy sets again.
 */
#include "game/player/LaserEyesController.h"

#include "game/core/ApplyDamageRedirect.h"
#include "game/core/Controls.h"
#include "game/core/DamageTypes.h"
#include "game/core/EnergyScript.h"
#include "game/core/Health.h"
#include "game/core/HeroNoise.h"
#include "game/core/Layers.h"
#include "game/core/ServiceLocator.h"
#include "game/core/Tags.h"
#include "game/player/ClimbController.h"
#include "game/player/PlayerAnimatorHandler.h"
#include "game/player/PlayerController.h"
#include "game/player/RagdollHelper.h"
#include "game/player/RopeController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/StateHasher.h"
#include "engine/core/World.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"

#include <algorithm>
#include <cmath>

namespace App::Player {

void LaserEyesController::OnCreate() {
    Engine::GameObject& o = Owner();
    hp = o.GetComponent<Util::Health>();
    ragdoll = o.GetComponent<RagdollHelper>();
    energy = o.GetComponent<Util::EnergyScript>();
    animatorHandler = o.GetComponent<Definition::PlayerAnimatorHandler>();
    climbController = o.GetComponent<ClimbController>();
    ropeController = o.GetComponent<RopeController>();
    playerController = o.GetComponent<PlayerController>();
    // A target assigned beforehand is kept. If the lookup finds nothing here, TryFire repeats it
    // on each firing frame, so a target that appears later is still picked up.
    if (!virtualTarget) virtualTarget = ServiceLocator::GetSceneObject(Tags::VirtualTarget, false);
    cameraTransform = ServiceLocator::GetSceneObject(Tags::MainCamera, false);
    if (Engine::GameObject* beam = laser.Get()) beam->SetActive(false);
}

// Touches the effect object only; ociZaply and the beam are unaffected.
void LaserEyesController::partikly() {
    if (Engine::GameObject* p = partiklyObj.Get()) p->SetActive(true);
}
void LaserEyesController::vypniPartikly() {
    if (Engine::GameObject* p = partiklyObj.Get()) p->SetActive(false);
}

// Can be called when the beam is already off, as OnLate does on each controlled frame without a
// shot. It leaves min alone, so switching off does not re-arm.
void LaserEyesController::BeamOff() {
    ociZaply = false;
    if (Engine::GameObject* beam = laser.Get()) beam->SetActive(false);
    if (Engine::AudioSource* s = beamSound.Get()) s->Stop();
}

// Prefers the active virtual target. Otherwise it casts a ray from the camera or, with no camera,
// from 1.6 m above the hero's position along his forward.
Engine::Vec3 LaserEyesController::FindAimPoint() const {
    if (const Engine::GameObject* t = virtualTarget.Get(); t && t->ActiveInHierarchy())
        return t->GetTransform().Position();
    // No aim point in the scene: straight along the camera's view, to the first thing it meets.
    Engine::Vec3 from = GetTransform().Position() + Engine::WorldUp() * 1.6f;
    Engine::Vec3 dir = GetTransform().Forward();
    if (const Engine::GameObject* cam = cameraTransform.Get()) {
        from = cam->GetTransform().Position();
        dir = cam->GetTransform().Forward();
    }
    // If the ray meets nothing, this end point stays the result, 60 m out with the default range.
    Engine::Vec3 point = from + dir * fallbackRange;
    if (Engine::PhysicsWorld* physics = GetWorld().GetSystem<Engine::PhysicsWorld>()) {
        // The player layer is masked out so that a ray starting behind the hero does not stop on
        // his own colliders.
        const Engine::LayerMask mask = ~(Engine::LayerBit(Layers::Player) | Engine::LayerBit(Layers::UI));
        Engine::RaycastHit hit;
        if (physics->Raycast(from, dir, hit, fallbackRange, mask, Engine::QueryTriggers::Ignore)) point = hit.point;
    }
    return point;
}

void LaserEyesController::TryFire() {
    const bool climbing = climbController && climbController->Running();
    const bool roping = ropeController && ropeController->Running();
    if (climbing || roping) {
        BeamOff();
        return;
    }
    Util::EnergyScript* e = energy.Get();
    // The two thresholds keep the beam from flickering at the limit. At 0.04 it goes off and is
    // disarmed, at 0.10 it still may not fire, and from 0.20 OnLate arms it again. A hero without
    // an energy component fires at no cost.
    if (e && e->GetCurrentEnergy() < StopEnergy) {
        BeamOff();
        min = false;
        return;
    }
    if (!min) return;
    if (e) e->ConsumeLaserEnergy(GetTime().DeltaTime());
    if (!virtualTarget) virtualTarget = ServiceLocator::GetSceneObject(Tags::VirtualTarget, false);
    aimPoint = FindAimPoint();
    // Face the aim point horizontally.
    Engine::Vec3 toAim = aimPoint - GetTransform().Position();
    // Dropping the height difference keeps the hero upright when the target is above or below him.
    toAim.y = 0.0f;
    // A target almost straight above or below leaves no horizontal direction; normalizing a zero
    // vector would give an invalid rotation, so the old facing stays.
    if (glm::length(toAim) > 0.01f) GetTransform().SetRotation(Engine::LookRotation(glm::normalize(toAim)));
    if (Engine::GameObject* beam = laser.Get()) {
        const Engine::Vec3 origin =
            eyes ? eyes->GetTransform().Position() : GetTransform().Position() + Engine::WorldUp() * 1.6f;
        beam->GetTransform().SetPosition(origin);
        // Direction and distance are taken again from the beam's origin, because the eyes are not
        // at the hero's own position.
        const Engine::Vec3 ray = aimPoint - origin;
        const float dist = glm::length(ray);
        if (dist > 0.01f) beam->GetTransform().SetRotation(Engine::LookRotation(ray / dist));
        // The length has a floor: an aim point 0.2 m away still gives a beam of 0.5 m.
        if (auto* l = beam->GetComponent<App::Player::laser>()) l->SetLength(std::max(dist, 0.5f));
        beam->SetActive(true);
    }
    ociZaply = true;
    // Starts the sound only when it is silent, so a held beam does not restart it each frame.
    if (Engine::AudioSource* s = beamSound.Get(); s && s->Enabled() && !s->IsPlaying()) s->Play();
    const bool dead = hp && hp->Dead();
    const bool ragdolled = ragdoll && ragdoll->Ragdolled();
    // Comes last so that it overrides the switching on above; OnLate then sees ociZaply false and
    // lowers the arm.
    if (dead || ragdolled) BeamOff();
}

void LaserEyesController::OnLate() {
    auto* anim = animatorHandler.Get();
    const float dt = GetTime().DeltaTime();
    PlayerController* pc = playerController.Get();
    if (pc && !pc->controlled) {
        // Losing control drops the arm at once instead of fading it.
        if (laserFiresFromHand && anim) {
            anim->SetLaserHandLayerWeight(0.0f);
            anim->SetIdleBlend(0.0f);
        }
        // An uncontrolled hero does not keep a beam burning.
        if (ociZaply) BeamOff();
        return;
    }
    const bool control = pc ? pc->EffectiveControl() : true;
    const bool held = Engine::TouchControls::Of(GetWorld()).GetButton(App::Controls::LaserEyes);
    if (control && held) TryFire();
    else BeamOff();

    if (ociZaply) {
        HeroNoise::MakeNoise(GetWorld());  // a burning beam is heard like a shot
        if (laserFiresFromHand && anim) {
            // The fade is kept in the animator's layer weight. With a frame of 0.02 s each step is
            // 0.14, so the arm is fully raised on the eighth frame, where 1.12 is clamped to 1.
            const float w = std::clamp(anim->LaserHandLayerWeight() + HandLayerSpeed * dt, 0.0f, 1.0f);
            anim->SetLaserHandLayerWeight(w);
            anim->SetIdleBlend(w);
        }
    } else {
        if (laserFiresFromHand && anim) {
            const float w = std::clamp(anim->LaserHandLayerWeight() - HandLayerSpeed * dt, 0.0f, 1.0f);
            anim->SetLaserHandLayerWeight(w);
            anim->SetIdleBlend(w);
        }
        // Re-arming is tested only while the beam is off.
        if (Util::EnergyScript* e = energy.Get(); e && e->GetCurrentEnergy() >= RearmEnergy) min = true;
    }
}

void LaserEyesController::HashState(Engine::StateHasher& h) const {
    h.Add(ociZaply);
    h.Add(min);
}

void laser::SetLength(float len) {
    length = len;
    if (auto* box = Owner().GetComponent<Engine::BoxCollider>()) {
        // The box is centred on its middle, so it is shifted by half its length to start at the
        // origin: at 10 m the centre is z = 5 and the box spans 0 to 10.
        box->SetSize({width, width, length});
        box->SetCenter({0.0f, 0.0f, length * 0.5f});
    }
    if (Engine::GameObject* v = visual.Get()) {
        v->GetTransform().SetLocalPosition({0.0f, 0.0f, length * 0.5f});
        v->GetTransform().SetLocalScale({width, width, length});
    }
}

// The first match wins: an object tagged Enemy takes PersonDamage even if it is also on the Impact
// layer.
void laser::OnTriggerStay(Engine::Collider& other) {
    Engine::GameObject& o = other.Owner();
    if (o.CompareTag(Tags::Enemy)) {
        if (auto* h = o.GetComponent<Util::Health>()) h->ApplyDamage(PersonDamage, DamageTypes::Laser, &Owner());
        return;
    }
    if (o.Layer() == Layers::Impact) {
        if (auto* r = o.GetComponent<Weapons::ApplyDamageRedirect>())
            if (Util::Health* h = r->GetHealth()) h->ApplyDamage(RedirectDamage, DamageTypes::Laser, &Owner());
        return;
    }
    if (o.CompareTag(Tags::Vehicle) || o.CompareTag(Tags::Lamp)) {
        if (auto* h = o.GetComponent<Util::Health>()) h->ApplyDamage(VehicleDamage, DamageTypes::Laser, &Owner());
        // The draw comes from the world's random generator for each vehicle or lamp contact, with
        // or without a Health, so these contacts advance its sequence.
        if (GetWorld().GetRandom().Value01Exclusive() < 0.5f) o.BroadcastMessage("AddForceVehicle", VehiclePush);
    }
}

}  // namespace App::Player
