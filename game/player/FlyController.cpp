/*
 * Flight mode of the hero, driven from two sides. Run switches the body, animator, panel and sound
 * to flight and starts the lift-off timer. Control, once a frame, either ends the flight through
 * Stop or stores the input, and OnPhysicsStep turns that stored input into a force and a heading.
 * Stop undoes what Run switched, so whatever one of them changes the other must change back.
 */
#include "game/player/FlyController.h"

#include "game/core/EnergyScript.h"
#include "game/core/IPanels.h"
#include "game/core/ServiceLocator.h"
#include "game/core/Tags.h"
#include "game/player/CharacterControl.h"
#include "game/player/PlayerAnimatorHandler.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/StateHasher.h"
#include "engine/core/World.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

#include <cmath>

namespace App::Player {

namespace {

// Horizontal unit direction of v, or zero when v is nearly vertical; callers must allow for the
// zero.
Engine::Vec3 Flat(Engine::Vec3 v) {
    v.y = 0.0f;
    const float len = std::sqrt(v.x * v.x + v.z * v.z);
    return len > 1e-5f ? v / len : Engine::Vec3(0.0f);
}

}  // namespace

void FlyController::OnCreate() {
    Engine::GameObject& o = Owner();
    body = o.GetComponent<Engine::Rigidbody>();
    animatorHandler = o.GetComponent<Definition::PlayerAnimatorHandler>();
    characterControl = o.GetComponent<CharacterControl>();
    energy = o.GetComponent<Util::EnergyScript>();
    cameraTransform = ServiceLocator::GetSceneObject(Tags::MainCamera, false);
    // Read before any flight replaces the drag, since Stop restores this value.
    if (Engine::Rigidbody* b = body.Get()) initialDrag = b->Drag();
}

void FlyController::ShowPanel(bool flying) {
    // The Flying panel while flying; at the end the game panel again, if the Flying one still shows.
    auto* panels = ServiceLocator::Get<IPanels>(false);
    if (!panels) return;
    if (flying) panels->ShowPanel(GUI::PanelType::Flying);
    else if (panels->CompareActivePanel(GUI::PanelType::Flying)) panels->ShowPanel(GUI::PanelType::Game);
}

void FlyController::Run() {
    Util::EnergyScript* e = energy.Get();
    // A hero without an energy component flies without this limit.
    if (e && e->GetCurrentEnergy() < StartEnergy) return;
    running = true;
    // Stop leaves the smoothed axes as they were, so they are zeroed here with the animator's, or
    // the next flight would begin in the old lean.
    smoothInput = Engine::Vec2(0.0f);
    if (auto* anim = animatorHandler.Get()) {
        anim->SetFlyX(0.0f);
        anim->SetFlyZ(0.0f);
        anim->SetFly(true);
    }
    if (Engine::Rigidbody* b = body.Get()) {
        b->SetUseGravity(false);
        b->SetDrag(drag);
    }
    for (auto& p : particleSystems)
        if (Engine::GameObject* g = p.Get()) g->SetActive(true);
    liftUpTimer.Run(LiftOffDuration);
    ShowPanel(true);
    if (Engine::AudioSource* s = flySound.Get()) {
        // Control may have left the pitch as high as 2 in the last flight.
        s->pitch = 1.0f;
        if (s->Enabled()) s->Play();
    }
}

void FlyController::Stop() {
    // Without a flight there is nothing to undo, and going on would overwrite the body's gravity
    // and drag.
    if (!running) return;
    running = false;
    if (auto* anim = animatorHandler.Get()) anim->SetFly(false);
    if (Engine::Rigidbody* b = body.Get()) {
        b->SetUseGravity(true);
        b->SetDrag(initialDrag);
    }
    liftInput = horizontalInput = verticalInput = 0.0f;
    liftUpTimer.Stop();
    for (auto& p : particleSystems)
        if (Engine::GameObject* g = p.Get()) g->SetActive(false);
    ShowPanel(false);
    if (Engine::AudioSource* s = flySound.Get()) s->Stop();
}

void FlyController::Control(bool flyPressedDown, bool upPressed, bool downPressed, float horizontal, float vertical) {
    if (!running) return;
    // 1: low energy, a second press in the air, or landing after the lift-off.
    Util::EnergyScript* e = energy.Get();
    const auto* anim = animatorHandler.Get();
    // A press counts as the second one only once the fly state plays, so a press during the
    // transition into it does not end the flight.
    const bool inFlyState = anim && anim->FlyState.Running();
    bool grounded = false;
    if (CharacterControl* c = characterControl.Get()) {
        Engine::RaycastHit ground;
        grounded = c->Grounded() && c->IsGroundedRaw(ground);
    }
    // Ground contact is ignored during the lift-off, when the hero is still close to the ground he
    // left.
    if ((e && e->GetCurrentEnergy() < StopEnergy) || (flyPressedDown && inFlyState) ||
        (!liftUpTimer.InProgress() && grounded)) {
        Stop();
        return;
    }
    // 2
    liftInput = upPressed ? 1.0f : (downPressed ? -1.0f : 0.0f);
    horizontalInput = horizontal;
    verticalInput = vertical;
    // 3: the animation's axes follow the stick at 2 per second.
    const float dt = GetTime().DeltaTime();
    // Only the animation is smoothed: from rest to full stick takes 0.5 s, while the physics step
    // uses the raw input.
    smoothInput.x = Engine::MoveTowards(smoothInput.x, horizontalInput, 2.0f * dt);
    smoothInput.y = Engine::MoveTowards(smoothInput.y, verticalInput, 2.0f * dt);
    if (auto* a = animatorHandler.Get()) {
        a->SetFlyX(smoothInput.x);
        a->SetFlyZ(smoothInput.y);
    }
    // 4: the sound rises while steering.
    if (Engine::AudioSource* s = flySound.Get()) {
        // The lift-off counts as steering too. From 1 the pitch reaches 2 in 0.5 s and falls back
        // in about 0.67 s.
        const bool steering =
            std::fabs(horizontal) > 0.2f || upPressed || std::fabs(vertical) > 0.2f || liftUpTimer.InProgress();
        s->pitch =
            steering ? Engine::MoveTowards(s->pitch, 2.0f, 2.0f * dt) : Engine::MoveTowards(s->pitch, 1.0f, 1.5f * dt);
    }
}

void FlyController::OnPhysicsStep() {
    // Cleared before the early returns, so LastForce reads zero on a step that pushes nothing.
    lastForce = Engine::Vec3(0.0f);
    if (!running) return;
    // Charged before the input check, so hovering costs energy as well; the low-energy stop itself
    // happens in Control.
    if (Util::EnergyScript* e = energy.Get()) e->ConsumeFlyEnergy(GetTime().FixedDeltaTime());
    // Pressing up or down takes over from the automatic push at once; the stick alone does not.
    if (liftUpTimer.Done() || (liftUpTimer.Running() && liftInput != 0.0f)) liftUpTimer.Stop();
    const bool liftOff = liftUpTimer.InProgress();
    // Without input the hero gets no push and keeps his heading.
    if (liftInput == 0.0f && horizontalInput == 0.0f && verticalInput == 0.0f && !liftOff) return;

    const float lift = liftOff ? 1.0f : liftInput;
    Engine::Vec3 view = Engine::WorldForward();
    Engine::Vec3 right = Engine::WorldRight();
    if (Engine::GameObject* cam = cameraTransform.Get()) {
        view = cam->GetTransform().Forward();
        right = cam->GetTransform().Right();
    }
    const float viewLen = glm::length(view);
    view = viewLen > 1e-5f ? view / viewLen : Engine::WorldForward();
    const Engine::Vec3 flat = Flat(view);
    const Engine::Vec3 side = Flat(right);
    // Forward climbs or dives with the view: looking 30 degrees down at full stick, half of the
    // 200 N points down. Backward uses the level direction, so looking down and pulling back does
    // not climb.
    const Engine::Vec3 along = verticalInput < 0.0f ? flat : view;
    // The sign of lift picks the force: 1 gives 100 N up, -1 gives 200 N down with the default
    // values.
    lastForce = (along * verticalInput + side * horizontalInput) * horizontalForce +
                Engine::WorldUp() * lift * (lift > 0.0f ? upForce : downForce);
    if (Engine::Rigidbody* b = body.Get()) b->AddForce(lastForce);
    // flat has length one or zero, so this skips the turn when the camera looks straight up or
    // down.
    if (glm::length(flat) > 0.5f) {
        const Engine::Quat target = Engine::LookRotation(flat);
        // The limit is not scaled by the time step; at the default 360 the turn completes within
        // one step, as no turn is longer than 180 degrees.
        GetTransform().SetRotation(Engine::RotateTowards(GetTransform().Rotation(), target, movingTurnSpeed));
    }
}

void FlyController::HashState(Engine::StateHasher& h) const {
    h.Add(running);
    h.Add(liftInput);
    h.Add(smoothInput.x);
    h.Add(smoothInput.y);
}

}  // namespace App::Player
