/*
 * Plays a car ride step by step, with the animator state choosing what moves in each frame.
 * OnFrame slides the character to the handle, turns the use parameter on, and then follows the
 * states for opening, getting in, sitting and getting out, turning the door and moving the body at
 * set shares of each clip. Animation events arrive through OnMessage and add the door sounds. The
 * ride ends in SetVehicled(false) once no car state plays and the use parameter is off.
 */
#include "game/player/drivers/CarDriver.h"

#include "game/core/AnimatorState.h"
#include "game/player/PlayerAnimatorHandler.h"
#include "game/vehicles/AIVehicle.h"
#include "game/vehicles/CarSounds.h"
#include "game/vehicles/DoorReservator.h"
#include "game/vehicles/VehicleComponents.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <cmath>

namespace App::Player {

namespace {

// Progress through the current state of layer 0, where 0.6 means 60 percent of the clip. A missing
// animator gives 0, so the door turns below never start.
float NormalizedTime(const Engine::Animator* a) {
    if (!a) return 0.0f;
    return a->GetCurrentAnimatorStateInfo(0).normalizedTime;
}

}  // namespace

const Util::AnimatorState* CarDriver::GetSittingState() const {
    const Definition::PlayerAnimatorHandler* h = animatorHandler.Get();
    return h ? &h->SittingInCarState : nullptr;
}

const Util::AnimatorState* CarDriver::GetThrowOutDriverState() const {
    const Definition::PlayerAnimatorHandler* h = animatorHandler.Get();
    return h ? &h->ThrowOutDriverState : nullptr;
}

bool CarDriver::GetUseVehicleParameter() const {
    const Definition::PlayerAnimatorHandler* h = animatorHandler.Get();
    return h && h->UseCar();
}

void CarDriver::SetUseVehicleParameter(bool useVehicle) {
    if (Definition::PlayerAnimatorHandler* h = animatorHandler.Get()) h->SetUseCar(useVehicle);
}

void CarDriver::ClearBeforeRun() {
    // The base call must stay: it clears the throw-out flag, while the line after it clears the
    // door flags.
    AbstractVehicleDriver::ClearBeforeRun();
    doorEventBugFix.Clear();
}

bool CarDriver::SamePlacement(const Engine::Vec3& a, const Engine::Quat& qa, const Engine::Vec3& b,
                              const Engine::Quat& qb) {
    const double dx = double(a.x) - double(b.x), dy = double(a.y) - double(b.y), dz = double(a.z) - double(b.z);
    // A few float steps at this distance from the origin: what a parented transform's round trip loses.
    const double reach = std::max({std::fabs(double(b.x)), std::fabs(double(b.y)), std::fabs(double(b.z)), 1.0});
    // At 1000 units from the origin the tolerance is about 0.00095; within roughly 10 units the
    // floor of 0.00001 applies. A fixed small value could never be met far out, and the slide
    // would not end.
    const double tolerance = std::max(1e-5, reach * 8.0 * 1.1920929e-7);
    if (dx * dx + dy * dy + dz * dz > tolerance * tolerance) return false;
    const double dot = double(qa.w) * qb.w + double(qa.x) * qb.x + double(qa.y) * qb.y + double(qa.z) * qb.z;
    // The absolute value is taken because q and -q are the same rotation. The limit allows a
    // difference of about 0.16 degrees.
    return std::fabs(dot) > 0.999999;
}

// True once position and rotation have both arrived, even within this same step. The goal is read
// again on each call, so a moving vehicle is followed.
bool CarDriver::SlideTo(const Engine::GameObject& target, float dt) {
    Engine::Transform& t = GetTransform();
    const Engine::Vec3 goal = target.GetTransform().Position();
    const Engine::Quat goalRotation = target.GetTransform().Rotation();
    if (SamePlacement(t.Position(), t.Rotation(), goal, goalRotation)) return true;
    const Engine::Vec3 p = Engine::MoveTowards(t.Position(), goal, SlideSpeed * dt);
    const Engine::Quat q = Engine::RotateTowards(t.Rotation(), goalRotation, SlideTurnSpeed * dt);
    t.SetPositionAndRotation(p, q);
    return SamePlacement(t.Position(), t.Rotation(), goal, goalRotation);
}

// The angle is absolute, measured from the closed door at 0, so repeated calls settle there
// without overshooting. At 300 degrees per second a frame of 0.02 s turns it by 6 degrees.
void CarDriver::TurnDoor(float angle, float degreesPerSecond, float dt) {
    Engine::GameObject* d = DoorOfSeat();
    if (!d) return;
    const Engine::Quat target = Engine::EulerToQuat({0.0f, angle, 0.0f});
    d->GetTransform().SetLocalRotation(
        Engine::RotateTowards(d->GetTransform().LocalRotation(), target, degreesPerSecond * dt));
}

// Runs on each frame of the sitting state, so its steps must bear repeating: the engine sound
// starts only when silent and the name is written only when it differs. A passenger just takes his
// seat and frees the door, without touching engine, status or camera.
void CarDriver::SeatBookkeeping() {
    Vehicles::VehicleComponents* v = vehicleComponents.Get();
    if (!v) return;
    if (isPassenger) {
        v->passenger = &Owner();
        if (Vehicles::DoorReservator* d = v->passengerDoorReservator.Get()) d->ReleaseReservation(&Owner());
        return;
    }
    Vehicles::AIVehicle* ai = v->aiVehicle.Get();
    if (ai && ai->Occupied()) return;
    if (ai) ai->vehicleStatus = isPlayer ? VehicleStatus::Player : VehicleStatus::AI;
    v->driver = &Owner();
    // The engine runs while somebody drives.
    if (const Vehicles::Car::CarSounds* s = v->carSounds.Get())
        if (Engine::AudioSource* a = s->idleEngine.Get(); a && a->IsActiveAndEnabled() && !a->IsPlaying()) a->Play();
    if (isPlayer) SwitchToVehicleCamera();
    if (v->Owner().Name() != "stolen") v->Owner().SetName("stolen");
    if (Vehicles::DoorReservator* d = v->doorReservator.Get()) d->ReleaseReservation(&Owner());
}

void CarDriver::OnFrame() {
    if (!running) return;
    Definition::PlayerAnimatorHandler* h = animatorHandler.Get();
    if (!h) return;
    const float dt = GetWorld().GetTime().DeltaTime();
    const float t = NormalizedTime(animator.Get());
    // The passenger door swings the opposite way, hence the negated angle.
    const float openAngle = isPassenger ? -DoorOpenAngle : DoorOpenAngle;
    Engine::GameObject* seat = Seat();
    Engine::GameObject* handle = HandleOfSeat();

    if (moveTowardVehicleHandle) {
        // A vehicle without a handle counts as reached, so the approach cannot hang.
        if (!handle || SlideTo(*handle, dt)) {
            moveTowardVehicleHandle = false;
            SetUseVehicleParameter(true);
        }
    } else if (h->OpenCarDoorState.Running()) {
        if (t > 0.6f) TurnDoor(openAngle, 300.0f, dt);
    } else if (h->ThrowOutDriverState.Running()) {
        // Stop accepts the throw-out state and clears the use parameter, so the character empties
        // the car without asking to get in.
        if (onlyThrowOutDriver) Stop();
    } else if (h->GetInCarState.Running()) {
        // The first 30 percent only turns the character to the seat's direction, which is the
        // identity because the seat is his parent; after that he slides onto it.
        if (t <= 0.3f) {
            Engine::Transform& tr = GetTransform();
            tr.SetLocalRotation(Engine::RotateTowards(tr.LocalRotation(), Engine::QuatIdentity(), 500.0f * dt));
        } else if (seat) {
            SlideTo(*seat, dt);
        }
    } else if (h->CloseCarDoorFromInsideState.Running()) {
        if (t > 0.5f) TurnDoor(0.0f, 250.0f, dt);
    } else if (h->SittingInCarState.Running()) {
        SeatBookkeeping();
    } else if (h->GetOutOffCarState.Running()) {
        // The door gets the time from 0.1 to 0.3 to open before the body starts moving out through
        // it.
        if (t > 0.1f && t <= 0.3f) TurnDoor(openAngle, 250.0f, dt);
        if (t > 0.3f && handle) SlideTo(*handle, dt);
    } else if (h->CloseCarDoorState.Running()) {
        if (t > 0.2f) TurnDoor(0.0f, 250.0f, dt);
        if (isPlayer) SwitchToPlayerCamera();
    } else if (!GetUseVehicleParameter()) {
        SetVehicled(false, vehicleComponents.Get());
    }
}

void CarDriver::OnOpenDoor() {
    // Opening uses slot 2, closing from inside 0 and from outside 1, so one door event does not
    // use up the flag of another.
    if (!doorEventBugFix.SetFiredAndTest(2)) return;
    const Vehicles::VehicleComponents* v = vehicleComponents.Get();
    const Vehicles::Car::CarSounds* s = v ? v->carSounds.Get() : nullptr;
    if (Engine::AudioSource* a = s ? s->openDoor.Get() : nullptr; a && a->IsActiveAndEnabled()) a->Play();
}

void CarDriver::OnCloseDoor() {
    const Definition::PlayerAnimatorHandler* h = animatorHandler.Get();
    const bool outside = h && h->CloseCarDoorState.Running();
    if (!doorEventBugFix.SetFiredAndTest(outside ? 1 : 0)) return;
    const Vehicles::VehicleComponents* v = vehicleComponents.Get();
    const Vehicles::Car::CarSounds* s = v ? v->carSounds.Get() : nullptr;
    if (Engine::AudioSource* a = s ? s->closeDoor.Get() : nullptr; a && a->IsActiveAndEnabled()) a->Play();
    // Closing from outside ends the ride's door movement, so any angle TurnDoor has left is
    // dropped and the door sits exactly shut.
    if (outside)
        if (Engine::GameObject* d = DoorOfSeat()) d->GetTransform().SetLocalRotation(Engine::QuatIdentity());
}

// Other names must reach the base class, which handles the throw-out event.
void CarDriver::OnMessage(std::string_view name, const Engine::MessageValue& value) {
    if (name == "OnOpenDoor") OnOpenDoor();
    else if (name == "OnCloseDoor") OnCloseDoor();
    else AbstractVehicleDriver::OnMessage(name, value);
}

}  // namespace App::Player
