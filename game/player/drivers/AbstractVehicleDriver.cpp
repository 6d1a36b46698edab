/*
 * Takes a character from a vehicle's handle into its seat and back onto his feet. Run checks reach
 * and door, reserves the door and calls SetVehicled(true), which parents the character and
 * switches off his own physics and control. Stop only clears the use parameter; OnFrame later
 * calls SetVehicled(false), and kick-outs and resets pass through the same call, so the release is
 * written once. The running flag, the approach flag and the use parameter together tell the phases
 * apart, so they have to change in the order used here.
 */
#include "game/player/drivers/AbstractVehicleDriver.h"

#include "game/core/AnimatorState.h"
#include "game/core/Controls.h"
#include "game/core/ICameraSwitch.h"
#include "game/core/IPanels.h"
#include "game/core/ServiceLocator.h"
#include "game/player/CharacterControl.h"
#include "game/player/PlayerAnimatorHandler.h"
#include "game/player/RagdollHelper.h"
#include "game/player/drivers/VehicleHandleSensor.h"
#include "game/player/hideDistance.h"
#include "game/vehicles/AIVehicle.h"
#include "game/vehicles/CarSounds.h"
#include "game/vehicles/DoorReservator.h"
#include "game/vehicles/VehicleComponents.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/TouchControls.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace App::Player {

void AbstractVehicleDriver::OnCreate() {
    Engine::GameObject& o = Owner();
    animatorHandler = o.GetComponent<Definition::PlayerAnimatorHandler>();
    if (Definition::PlayerAnimatorHandler* h = animatorHandler.Get()) animator = h->GetAnimator();
    body = o.GetComponent<Engine::Rigidbody>();
    // The first collider that is not a trigger counts as the body. SetVehicled switches only this
    // one, so trigger colliders on the same object are left as they are during a ride.
    for (const auto& c : o.Components())
        if (auto* col = Engine::ComponentAs<Engine::Collider>(c.get()); col && !col->IsTrigger()) {
            mainCollider = col;
            break;
        }
    obstacle = o.GetComponent<Engine::NavMeshObstacle>();
    characterControl = o.GetComponent<CharacterControl>();
    ragdollHelper = o.GetComponent<RagdollHelper>();
    vehicleHandleSensor = o.GetComponent<VehicleHandleSensor>();
    characterHider = o.GetComponent<::hideDistance>();
    // The panels are built after the hero: they are looked up when first needed, not here (a lookup
    // before they exist would be remembered as none for the whole scene).
    if (isPlayer) cameraManager = ServiceLocator::Get<ICameraSwitch>(false);
}

Vehicles::VehicleComponents* AbstractVehicleDriver::Vehicle() const { return vehicleComponents.Get(); }

// Like the three lookups below, this picks the side by isPassenger, so isPassenger and
// vehicleComponents must both be set before it is called. The result is null without a vehicle,
// and callers test for that.
Engine::GameObject* AbstractVehicleDriver::Seat() const {
    const Vehicles::VehicleComponents* v = vehicleComponents.Get();
    if (!v) return nullptr;
    return isPassenger ? v->passengerSitPoint.Get() : v->sitPoint.Get();
}

Engine::GameObject* AbstractVehicleDriver::HandleOfSeat() const {
    const Vehicles::VehicleComponents* v = vehicleComponents.Get();
    if (!v) return nullptr;
    return isPassenger ? v->passengerHandleTrigger.Get() : v->handleTrigger.Get();
}

Engine::GameObject* AbstractVehicleDriver::DoorOfSeat() const {
    const Vehicles::VehicleComponents* v = vehicleComponents.Get();
    if (!v) return nullptr;
    return isPassenger ? v->passengerDoor.Get() : v->door.Get();
}

Vehicles::DoorReservator* AbstractVehicleDriver::ReservatorOfSeat() const {
    const Vehicles::VehicleComponents* v = vehicleComponents.Get();
    if (!v) return nullptr;
    return isPassenger ? v->passengerDoorReservator.Get() : v->doorReservator.Get();
}

// Both conditions are needed: running is already true during the approach, long before the sitting
// state plays.
bool AbstractVehicleDriver::SittingInVehicle() const {
    const Util::AnimatorState* s = GetSittingState();
    return running && s && s->Running();
}

bool AbstractVehicleDriver::Runnable(bool useTargetTrigger) const {
    if (running) return false;
    const VehicleHandleSensor* sensor = vehicleHandleSensor.Get();
    if (!sensor) return false;
    if (useTargetTrigger ? !sensor->TargetTriggered() : !sensor->Triggered()) return false;
    const CharacterControl* cc = characterControl.Get();
    return cc && cc->Grounded();
}

// Each check returns before anything is changed, so a refused entry leaves the character, the door
// and the animator untouched. The vehicle is found from the root of the touched handle, and its
// type must match this driver, since a character carries one driver per kind.
void AbstractVehicleDriver::Run(bool onlyThrowOut, bool useTargetTrigger, bool passenger) {
    if (!Runnable(useTargetTrigger)) return;
    const VehicleHandleSensor* sensor = vehicleHandleSensor.Get();
    Engine::Component* handle = useTargetTrigger ? sensor->GetTargetTrigger() : sensor->GetTrigger();
    if (!handle) return;
    Engine::GameObject& handleObject = handle->Owner();
    auto* vehicle = handleObject.Root().GetComponent<Vehicles::VehicleComponents>();
    if (!vehicle || vehicle->type != GetVehicleType()) return;
    Vehicles::DoorReservator* door = passenger ? vehicle->passengerDoorReservator.Get() : vehicle->doorReservator.Get();
    if (door && door->Reserved()) return;

    // Listeners hear of the entry before any field changes, while the character still stands free.
    BeforeRun();
    ClearBeforeRun();
    onlyThrowOutDriver = onlyThrowOut;
    // Has to be set before SetVehicled below, which parents the character to the seat this flag
    // selects.
    isPassenger = passenger;
    Definition::PlayerAnimatorHandler* anim = animatorHandler.Get();
    // Any handle other than the driver's one plays the entry mirrored, whichever seat was asked
    // for.
    if (anim) anim->SetMirrorGetInVehicle(&handleObject != vehicle->handleTrigger.Get());
    if (door) door->Reserve(&Owner());
    // Set before running becomes true: a running driver with neither the approach flag nor the use
    // parameter is what OnFrame treats as a finished ride.
    moveTowardVehicleHandle = true;
    // A passenger never pulls anybody out: the parameter is left as it is for a passenger entry, and it
    // is false after every exit, so a passenger entry can never reach the throw-out state.
    if (anim && !isPassenger) {
        const Vehicles::AIVehicle* ai = vehicle->aiVehicle.Get();
        anim->SetThrowOutDriver(ai && ai->Occupied());
    }
    SetVehicled(true, vehicle);
}

// The single switch between on foot and in a vehicle. The upper half handles what differs between
// entry and exit; the lower half writes the same components both ways with opposite values, so a
// component added to one direction must be restored in the other.
void AbstractVehicleDriver::SetVehicled(bool vehicled, Vehicles::VehicleComponents* vehicle) {
    Engine::GameObject& self = Owner();
    if (vehicled) {
        running = true;
        // Stored before Seat() is called, which reads the vehicle from this handle.
        vehicleComponents = vehicle;
        if (Engine::GameObject* seat = Seat()) self.SetParent(seat, true);
    } else {
        running = false;
        self.SetParent(nullptr, true);
        SetUseVehicleParameter(false);
        if (Definition::PlayerAnimatorHandler* anim = animatorHandler.Get()) anim->SetThrowOutDriver(false);
        moveTowardVehicleHandle = false;
        if (Vehicles::VehicleComponents* v = vehicleComponents.Get()) {
            // The reservation is given back on each exit, including an approach broken off before
            // the seat was reached. It relies on isPassenger still naming the side that was
            // reserved.
            if (Vehicles::DoorReservator* d = ReservatorOfSeat()) d->ReleaseReservation(&self);
            // Only the registered driver empties the vehicle. A character who leaves during the
            // approach is not registered yet, so the status and the engine sound of a vehicle
            // driven by somebody else stay as they are.
            if (v->driver.Get() == &self) {
                v->driver = nullptr;
                if (Vehicles::AIVehicle* ai = v->aiVehicle.Get()) ai->vehicleStatus = VehicleStatus::EmptyOff;
                // Switched off: the engine falls silent.
                if (const Vehicles::Car::CarSounds* s = v->carSounds.Get())
                    if (Engine::AudioSource* a = s->idleEngine.Get()) a->Stop();
            } else if (v->passenger.Get() == &self) {
                v->passenger = nullptr;
            }
        }
        // Only the heading survives the exit, so a tilted vehicle does not leave the character
        // leaning: angles of (10, 90, 5) become (0, 90, 0).
        const Engine::Vec3 e = self.GetTransform().EulerAngles();
        self.GetTransform().SetEulerAngles({0.0f, e.y, 0.0f});
    }
    // The vehicle handle outlives the exit, so the same line can turn carving on at entry and off
    // again afterwards. Only the hero's rides change it.
    if (isPlayer && vehicleComponents) {
        if (auto* carve = vehicleComponents->Owner().GetComponent<Engine::NavMeshObstacle>()) carve->carving = vehicled;
    }
    if (Engine::Rigidbody* b = body.Get()) {
        // Speed is cleared on entry only; on exit the body is simply handed back to the physics.
        if (vehicled) b->SetVelocity(Engine::Vec3(0.0f));
        b->SetIsKinematic(vehicled);
    }
    // The driver places the character while it holds a vehicle: no root motion (a run into the handle
    // would otherwise carry him past it).
    if (Engine::Animator* a = animator.Get()) a->applyRootMotion = !vehicled;
    if (Engine::Collider* c = mainCollider.Get()) c->SetEnabled(!vehicled);
    if (CharacterControl* cc = characterControl.Get()) cc->SetEnabled(!vehicled);
    if (Engine::NavMeshObstacle* ob = obstacle.Get()) ob->SetEnabled(!vehicled);
    // Comes last, so AfterStop listeners find the character unparented, with his collider and
    // control enabled again.
    if (!vehicled) TryInvokeAfterStop();
}

// Asks for the exit rather than performing it: the use parameter goes false and the character
// stays in the vehicle until OnFrame releases him. A call in a phase that cannot be left has no
// effect.
void AbstractVehicleDriver::Stop() {
    const Util::AnimatorState* sitting = GetSittingState();
    // The helicopter has no throw-out state (it is left by landing).
    const Util::AnimatorState* throwOut =
        GetVehicleType() == Vehicles::VehicleType::Helicopter ? nullptr : GetThrowOutDriverState();
    const bool seated = sitting && sitting->Running();
    if (!running) return;
    // Leaving is possible while approaching, while seated or during the throw-out. The entry
    // animations in between run to their end.
    if (!moveTowardVehicleHandle && !seated && !(throwOut && throwOut->Running())) return;
    if (seated) {
        // A false parameter in the sitting state means the exit was already requested, so a second
        // call must not reserve the door again.
        if (!GetUseVehicleParameter()) return;
        Vehicles::DoorReservator* door = ReservatorOfSeat();
        // Somebody else at the door keeps the rider inside; a free door, or one he holds himself,
        // lets him out. The reservation taken here is returned in SetVehicled(false).
        if (door && door->Reserved() && door->Reservator() != &Owner()) return;
        if (door) door->Reserve(&Owner());
    }
    if (::hideDistance* h = characterHider.Get()) h->ResetStats();
    moveTowardVehicleHandle = false;
    SetUseVehicleParameter(false);
}

void AbstractVehicleDriver::OnFrame() {
    if (!running || moveTowardVehicleHandle || GetUseVehicleParameter()) return;
    const Util::AnimatorState* sitting = GetSittingState();
    // The parameter can turn false some frames before the animator leaves the sitting state;
    // releasing the character now would unparent him while he still sits.
    if (sitting && sitting->Running()) return;
    SetVehicled(false, vehicleComponents.Get());
}

void AbstractVehicleDriver::OnThrowOutDriver() {
    // Slot 0 is cleared by ClearBeforeRun at the start of each run, so the test starts afresh with
    // every entry.
    if (!eventBugFix.SetFiredAndTest(0) || !running) return;
    Vehicles::VehicleComponents* v = vehicleComponents.Get();
    if (!v) return;
    // The event is raised only when the vehicle reports that a driver was really removed.
    if (v->KickOffCurrentDriver(true) && OnKickOutDriver.ListenerCount() > 0) OnKickOutDriver();
}

// Skips the exit animations. The character is placed while the seat side is still known, then
// released, and only then ragdolled.
void AbstractVehicleDriver::HandleKickOutOffVehicle(bool relocateCharacter) {
    if (!running) return;
    Engine::GameObject& self = Owner();
    if (relocateCharacter) {
        if (Engine::GameObject* handle = HandleOfSeat()) {
            // Half a metre further out from the side the seat is on.
            const float side = isPassenger ? 0.5f : -0.5f;
            Engine::Transform& t = handle->GetTransform();
            // The offset follows the character's own right axis, read before his rotation is
            // replaced by the handle's. With that axis along +x and the handle at x = 2, a driver
            // lands at 1.5 and a passenger at 2.5.
            self.GetTransform().SetPositionAndRotation(t.Position() + self.GetTransform().Right() * side, t.Rotation());
        }
    }
    // A hidden rider thrown off must come back into view, or he is lost to the pool.
    if (::hideDistance* h = characterHider.Get()) h->ResetStats();
    SetVehicled(false, vehicleComponents.Get());
    // After SetVehicled, which would otherwise write body, collider and control over what the
    // ragdoll had set.
    if (RagdollHelper* r = ragdollHelper.Get()) r->SetRagdolled(true);
    if (isPlayer) SwitchToPlayerCamera();
    OnKickedOutOffVehicle();
}

void AbstractVehicleDriver::RunDirectlySitting(Vehicles::VehicleComponents* vehicle) {
    if (!vehicle) return;
    BeforeRun();
    ClearBeforeRun();
    isPassenger = false;
    // Turned on before running is, because no approach will set it later and OnFrame would take
    // the ride for finished.
    SetUseVehicleParameter(true);
    // Placed in world space first, then parented by SetVehicled, so the character starts exactly
    // on the seat.
    if (Engine::GameObject* seat = vehicle->sitPoint.Get())
        GetTransform().SetPositionAndRotation(seat->GetTransform().Position(), seat->GetTransform().Rotation());
    if (const Util::AnimatorState* s = GetSittingState()) s->RunPrompt();
    SetVehicled(true, vehicle);
    // Without this entry SetVehicled(false) would not recognise him as the driver and would leave
    // the vehicle occupied.
    vehicle->driver = &Owner();
}

void AbstractVehicleDriver::ResetStates() {
    // The last vehicle is kept after an exit, so this also holds for a character on foot who has
    // ridden before. The release then runs again and AfterStop is raised once more; listeners must
    // accept that.
    const bool held = running || vehicleComponents;
    if (held) SetVehicled(false, vehicleComponents.Get());
    // A hero reset in his seat (respawned after dying or being arrested at the wheel) is back on foot:
    // the follow camera, the game panel, the seated controls gone.
    if (held && isPlayer) SwitchToPlayerCamera();
    onlyThrowOutDriver = false;
}

void AbstractVehicleDriver::OnMessage(std::string_view name, const Engine::MessageValue&) {
    if (name == "OnThrowOutDriver") OnThrowOutDriver();
}

IPanels* AbstractVehicleDriver::Panels() {
    if (!panelsManager) panelsManager = ServiceLocator::Get<IPanels>(false);
    return panelsManager.Get();
}

void AbstractVehicleDriver::SwitchToPlayerCamera() {
    if (ICameraSwitch* c = cameraManager.Get()) c->SetPlayerCamera();
    // The panel is compared first because the car driver calls this on each frame of the
    // door-closing state.
    if (IPanels* p = Panels(); p && !p->CompareActivePanel(GUI::PanelType::Game)) p->ShowPanel(GUI::PanelType::Game);
    ShowVehicleControls(false);
}

void AbstractVehicleDriver::ShowVehicleControls(bool seated) {
    Engine::TouchControls& kit = Engine::TouchControls::Of(GetWorld());
    // Only a change is written: a dormant pedal wakes the first time the hero sits at a wheel.
    auto show = [&](std::string_view name, bool visible) {
        if (kit.IsButtonVisible(name) != visible) kit.SetButtonVisible(name, visible);
    };
    show(Controls::VehicleForwardButton, seated);
    show(Controls::VehicleBackButton, seated);
    show(Controls::SteerLeftButton, seated);
    show(Controls::SteerRightButton, seated);
    show(Controls::AttackButton, !seated);
    show(Controls::Kick, !seated);
}

// Copies the vehicle's view settings into one request for the camera switch. Without a camera or a
// vehicle it returns before the panel and the buttons change, so the three stay in step.
void AbstractVehicleDriver::SwitchToVehicleCamera() {
    ICameraSwitch* c = cameraManager.Get();
    const Vehicles::VehicleComponents* v = vehicleComponents.Get();
    if (!c || !v) return;
    VehicleCameraSetup setup;
    setup.target = &v->Owner();
    setup.vehicleType = static_cast<int>(v->type);
    // A car's camera target is what a helicopter or a shop would look at; the car itself is followed by
    // the orbit view, which keeps the line of sight and the C-key points. Other kinds ride their mount.
    if (v->type != Vehicles::VehicleType::Car) setup.rotatedTarget = v->cameraTarget;
    setup.cameraViews = v->cameraViewSetting.cameraViews;
    setup.distance = v->cameraViewSetting.distance;
    setup.height = v->cameraViewSetting.height;
    setup.angle = v->cameraViewSetting.angle;
    c->SetVehicleCamera(setup);
    if (IPanels* p = Panels()) p->ShowPanel(GUI::PanelType::Vehicle);
    ShowVehicleControls(true);
}

}  // namespace App::Player
