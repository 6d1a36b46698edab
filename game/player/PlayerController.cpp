/*
 * Turns raw input into mode changes in the frame step and into locomotion in the physics step. The
 * two meet in a few fields: jump is latched by a frame and used up by a physics step, while move
 * is computed afresh in both. Within a frame the order matters, because Mode() is asked again
 * after a start or stop, so an earlier step decides what a later one may begin. Losing control
 * reads as released buttons and a centred stick, not as a skipped frame.
 */
#include "game/player/PlayerController.h"

#include "game/core/Controls.h"
#include "game/core/CustomExtensions.h"
#include "game/core/Health.h"
#include "game/core/Layers.h"
#include "game/core/ServiceLocator.h"
#include "game/core/Tags.h"
#include "game/player/CharacterControl.h"
#include "game/player/CharacterModesHandler.h"
#include "game/player/ClimbController.h"
#include "game/player/FightController.h"
#include "game/player/FlyController.h"
#include "game/player/GrenadeThrowController.h"
#include "game/player/PlayerNavigator.h"
#include "game/player/RagdollHelper.h"
#include "game/player/RopeController.h"
#include "game/player/ShotController.h"
#include "game/player/WeaponInventory.h"
#include "game/player/drivers/BicycleDriver.h"
#include "game/player/drivers/BikeDriver.h"
#include "game/player/drivers/CarDriver.h"
#include "game/player/drivers/GyroboardDriver.h"
#include "game/player/drivers/HelicopterDriver.h"
#include "game/vehicles/VehicleSensor.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/Collider.h"

#include <cmath>

namespace App::Player {
namespace {

bool IsVehicleMode(CharacterMode m) {
    return m == CharacterMode::Car || m == CharacterMode::Bike || m == CharacterMode::Bicycle ||
           m == CharacterMode::Gyroboard || m == CharacterMode::Helicopter;
}

}  // namespace

void PlayerController::OnCreate() {
    Engine::GameObject& o = Owner();
    characterController = CustomExtensions::GetComponentSafe<CharacterControl>(o);
    characterModesHandler = CustomExtensions::GetComponentSafe<CharacterModesHandler>(o);
    health = CustomExtensions::GetComponentSafe<Util::Health>(o);
    playerNavigator = CustomExtensions::GetComponentSafe<PlayerNavigator>(o);
    vehicleSensor = o.GetComponentInChildren<Vehicles::VehicleSensor>();
    FindModules(o);
    weaponInvetory = CustomExtensions::GetComponentSafe<WeaponInventory>(o);
    ragdollHelper = CustomExtensions::GetComponentSafe<RagdollHelper>(o);
    cameraTransform = ServiceLocator::GetSceneObject(Tags::MainCamera);
    controls = &Engine::TouchControls::Of(GetWorld());

    // Bound to each driver's own event rather than to TryRunVehicle(), so the on-foot modes are
    // stopped for a start that comes from elsewhere too.
    for (AbstractVehicleDriver* d : Drivers())
        if (d) connections.push_back(d->BeforeRun.Connect([this] { BeforeVehicleControllerStart(); }));
    if (PlayerNavigator* nav = playerNavigator.Get())
        connections.push_back(nav->OnReachTargetHandle.Connect([this] { TryRunVehicle(true); }));
    if (RagdollHelper* r = ragdollHelper.Get())
        connections.push_back(r->OnRaggdolled.Connect([this](bool ragdolled) { HandleRagdolled(ragdolled); }));
}

void PlayerController::OnDestroy() { connections.clear(); }

// Asks the handler anew and caches the answer in runningMode, so a Stop() or Run() made a few
// lines earlier already counts. Without a handler the mode is Default.
CharacterMode PlayerController::Mode() {
    runningMode = characterModesHandler ? characterModesHandler->GetRunningMode() : CharacterMode::Default;
    return runningMode;
}

bool PlayerController::EffectiveControl() const {
    if (!controlled) return false;
    // A missing Health or RagdollHelper does not take control away; only one that is there can
    // refuse.
    if (Util::Health* h = health.Get(); h && h->Dead()) return false;
    if (const RagdollHelper* r = ragdollHelper.Get(); r && r->Ragdolled()) return false;
    return true;
}

float PlayerController::Axis(std::string_view name) const { return controls ? controls->GetAxis(name) : 0.0f; }
bool PlayerController::Pressed(std::string_view name) const { return controls && controls->GetButtonDown(name); }
bool PlayerController::Held(std::string_view name) const { return controls && controls->GetButton(name); }

void PlayerController::ComputeMove(float h, float v) {
    // Without a main camera the joystick works in world axes (forward = +Z).
    Engine::Vec3 forward = Engine::WorldForward();
    Engine::Vec3 right = Engine::WorldRight();
    if (Engine::GameObject* cam = cameraTransform.Get()) {
        forward = cam->GetTransform().Forward();
        right = cam->GetTransform().Right();
    }
    // The camera's pitch is taken out so that looking down does not slow the hero: a forward of
    // (0, -0.8, 0.6) has flat length 0.6 and becomes (0, 0, 1).
    forward.y = 0.0f;
    float len = std::sqrt(forward.x * forward.x + forward.z * forward.z);
    // A camera looking straight down has no flat direction; forward becomes zero instead of a
    // division by nearly zero, and only the sideways part is left.
    cameraForward = len <= 0.00001f ? Engine::Vec3(0.0f) : forward / len;
    move = v * cameraForward + h * right;
}

bool PlayerController::TryRunVehicle(bool useTargetTrigger) {
    for (AbstractVehicleDriver* d : Drivers()) {
        if (!d) continue;
        d->Run(false, useTargetTrigger, false);
        // Run() may refuse, so success is read from the running flag; the first driver that takes
        // hold ends the search.
        if (d->running) return true;
    }
    return false;
}

void PlayerController::BeforeVehicleControllerStart() {
    if (fightController) fightController->Stop();
    if (shotController) shotController->Stop();
    if (grenadeThrowController) grenadeThrowController->HideGrenadeAndClear();
    if (climbController) climbController->Stop();
    if (ropeController) ropeController->Stop();
}

void PlayerController::HandleRagdolled(bool ragdolled) {
    if (!ragdolled) return;
    if (flyController && flyController->Running()) flyController->Stop();
    if (climbController && climbController->Running()) climbController->Stop();
}

void PlayerController::OnFrame() {
    const bool control = EffectiveControl();
    auto pressed = [&](std::string_view n) { return control && Pressed(n); };
    auto held = [&](std::string_view n) { return control && Held(n); };

    // 1-3: the jump latch is cleared only by the controlled physics step.
    Mode();
    // A press lasts one frame and the next physics step may come later, so it is kept until then.
    // The physics step leaves the latch alone in Climb: the jump first stops the climb below and
    // is carried out once the mode has changed.
    if (!jump && control) jump = Pressed(App::Controls::JumpButton);
    if (climbController && jump) climbController->Stop();

    // 4: get in or out.
    if (pressed(App::Controls::VehicleButton)) {
        // In a vehicle the button means out. On foot it tries to get in at once, and only if no
        // driver starts does the hero walk to the door.
        CharacterMode m = Mode();
        if (IsVehicleMode(m)) {
            if (AbstractVehicleDriver* d = DriverOf(m)) d->Stop();
        } else if (!TryRunVehicle(false)) {
            if (playerNavigator) playerNavigator->NavigateToVehicle();
        }
    }

    // The In/Out button shows while a car is near or one is held.
    if (controls) {
        bool near = IsVehicleMode(Mode());
        if (!near)
            if (auto* sensor = vehicleSensor.Get()) near = sensor->Triggered();
        if (controls->IsButtonVisible(App::Controls::VehicleButton) != near)
            controls->SetButtonVisible(App::Controls::VehicleButton, near);
    }

    // 5-7: fighting and grenades.
    const bool attackHeld = held(App::Controls::AttackButton);
    const bool kickHeld = kickEnabled && held(App::Controls::Kick);
    const bool attackPressed = pressed(App::Controls::AttackButton);
    if ((attackHeld || kickHeld) && Mode() == CharacterMode::Default && fightController) fightController->Run();
    if (pressed(App::Controls::GrenadeButton) && grenadeThrowController && grenadeThrowController->CanThrow()) {
        // Asked again because the line above may just have started a fight, and Fight is among the
        // modes a grenade may interrupt.
        CharacterMode m = Mode();
        if (m == CharacterMode::Default || m == CharacterMode::Fight || m == CharacterMode::Gun ||
            m == CharacterMode::Fly) {
            if (shotController) shotController->Stop();
            if (fightController) fightController->Stop();
            grenadeThrowController->Run();
        }
    }

    // The switch-weapon button cycles bare hands and the guns owned.
    if (pressed(App::Controls::SwitchWeaponButton) && weaponInvetory) weaponInvetory->SwitchGun();

    // 8: the movement vector, and its part in the hero's own frame.
    const float h = control ? Axis(App::Controls::HorizontalJoystick) : 0.0f;
    const float v = control ? Axis(App::Controls::VerticalJoystick) : 0.0f;
    ComputeMove(h, v);
    localMove = GetTransform().InverseTransformDirection(move);

    // 9: start or leave a wall.
    if (climbController) {
        CharacterMode m = Mode();
        const bool grounded = characterController && characterController->Grounded();
        // With a full stick, 0.7 means pushing within about 45 degrees of where the hero faces: 30
        // degrees off gives z = 0.87 and passes, 60 degrees gives 0.5 and fails. On foot he must
        // also be grounded, in flight not.
        if (localMove.z > 0.7f && (m == CharacterMode::Fly || (m == CharacterMode::Default && grounded)) &&
            climbController->HittingWall()) {
            if (m == CharacterMode::Fly && flyController) flyController->Stop();
            climbController->Run();
        } else if (v < -0.7f && m == CharacterMode::Climb && characterController) {
            // Pulling back on the raw stick, whatever way the hero faces, lets go of the wall only
            // once there is ground under him.
            Engine::RaycastHit hit;
            if (characterController->IsGroundedRaw(hit)) climbController->Stop();
        }
    }

    // 10-12: rope and flight.
    const bool ropePressed = ropeController && pressed(App::Controls::RopeButton);
    const bool flyPressed = flyController && pressed(App::Controls::FlyButton);
    // These modes give way first, so that the Mode() checks below can come back as Default. If
    // both buttons are pressed and the rope starts, flight stays off.
    if (ropePressed || flyPressed) {
        if (climbController) climbController->Stop();
        if (shotController) shotController->Stop();
        if (fightController) fightController->Stop();
    }
    if (ropePressed && Mode() == CharacterMode::Default) {
        Engine::RaycastHit target;
        if (ropeController->TryFindTargetPosition(target)) ropeController->Run(target);
    }
    if (flyController && Mode() == CharacterMode::Default && flyPressed) flyController->Run();

    // 13: rope and flight steer the body themselves.
    if (characterController) {
        characterController->BlockRotation =
            (ropeController && ropeController->Running()) || (flyController && flyController->Running());
    }

    // 14-18: hand every mode its input.
    if (fightController) {
        if (kickEnabled) fightController->kick(kickHeld);
        // Called on each frame, pressed or not, so a release or a loss of control reaches the mode
        // as false.
        fightController->Control(attackHeld);
    }
    if (climbController) climbController->Control(v);
    if (ropeController) {
        // A rope that ends on a climbable surface passes its hit on, so the climb starts right
        // there without the stick and wall tests used above.
        RopeResult result = ropeController->Control(ropePressed);
        if (climbController && result.targetReached && result.hit.collider &&
            result.hit.collider->Owner().Layer() == Layers::Climbable)
            climbController->RunForced(result.hit);
    }
    if (flyController)
        flyController->Control(flyPressed, held(App::Controls::FlyUpButton), held(App::Controls::FlyDownButton), h, v);
    if (shotController) shotController->Control(attackHeld, attackPressed);

    // 19: any input cancels the auto-walk to a vehicle door.
    const bool ragdolled = ragdollHelper && ragdollHelper->Ragdolled();
    // Ragdolled is tested by itself because it takes control away and so zeroes the inputs beside
    // it. The interrupt is unforced, so a stick still held when the walk begins does not cancel it
    // at once.
    if (v != 0.0f || h != 0.0f || attackHeld || kickHeld || ropePressed || flyPressed || jump || ragdolled) {
        if (playerNavigator) playerNavigator->Interrupt(false);
    }
}

void PlayerController::OnPhysicsStep() {
    const bool control = EffectiveControl();
    const CharacterMode m = Mode();
    // Gyroboard counts as a vehicle in IsVehicleMode() but is not listed here, so on it the step
    // goes on to the locomotion below.
    if (m == CharacterMode::Car || m == CharacterMode::Bike || m == CharacterMode::Bicycle ||
        m == CharacterMode::Helicopter || m == CharacterMode::Climb) {
        // The vehicle or the climber moves the hero. A jump pressed at the wheel is dropped here, or it
        // would fire the moment the hero steps out.
        if (m != CharacterMode::Climb) jump = false;
        return;
    }

    CharacterControl* locomotion = characterController.Get();
    const bool navigating = playerNavigator && playerNavigator->Enabled();
    const RagdollHelper* r = ragdollHelper.Get();
    // Asks more than EffectiveControl(): during the blend and the stand-up animation the hero must
    // not walk off either. Without a helper he counts as animated.
    const bool animated = !r || (r->state == RagdollState::animated && !r->standUpStarted && !r->StandingUp());
    if (animated && control) {
        // A frame may hold several physics steps or none, so move is built anew; halving a kept
        // vector would give 0.5, then 0.25 on a second step.
        ComputeMove(Axis(App::Controls::HorizontalJoystick), Axis(App::Controls::VerticalJoystick));
        crouch = controls && controls->GetKey(Engine::Key::C);
        if (controls && controls->GetKey(Engine::Key::LeftShift)) move *= 0.5f;
        if (!navigating && locomotion) locomotion->Move(move, crouch, jump);
        jump = false;
        return;
    }
    // Brought to rest; a latched jump waits for control to come back.
    if (!navigating && locomotion) locomotion->Move(Engine::Vec3(0.0f), false, false);
}

}  // namespace App::Player
