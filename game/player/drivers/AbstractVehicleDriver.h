#pragma once
// The shared cycle of the drivers a character carries, one component per vehicle kind:
//   Idle -> Approaching (parented to the seat, sliding onto the handle) -> Entering (the kind's entry
//   animations) -> Seated -> Leaving (after Stop) -> Idle (SetVehicled(false), AfterStop).
// Thrown out by somebody else (HandleKickOutOffVehicle) goes straight to Idle, ragdolled; ResetStates
// goes straight to Idle. The concrete drivers read the animation state each frame to move between the
// middle states; this base owns reservation, seating, the throw-out and leaving the vehicle.
//
// Camera and panels are touched only on the hero's drivers (isPlayer), through the camera switch and the
// panels service found in the registry.
#include "game/core/AnimatorEventBugFix.h"
#include "game/core/IResetable.h"
#include "game/vehicles/IVehicleDriver.h"
#include "game/vehicles/VehicleType.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace Engine {
class Animator;
class Collider;
class GameObject;
class NavMeshObstacle;
class Rigidbody;
}  // namespace Engine

namespace App {
class ICameraSwitch;
class IPanels;
namespace Vehicles {
class DoorReservator;
class VehicleComponents;
}  // namespace Vehicles
namespace Util {
class AnimatorState;
}
}  // namespace App

class hideDistance;

namespace App::Player {

namespace Definition {
class PlayerAnimatorHandler;
}
class CharacterControl;
class RagdollHelper;
class VehicleHandleSensor;

class AbstractVehicleDriver : public Engine::Component, public Spawn::IResetable, public Vehicles::IVehicleDriver {
public:
    bool isPlayer = false;  // true on the hero's drivers only
    Engine::Handle<Definition::PlayerAnimatorHandler> animatorHandler;
    Engine::Handle<Engine::Animator> animator;
    Engine::Handle<Engine::Rigidbody> body;
    Engine::Handle<Engine::Collider> mainCollider;
    Engine::Handle<Engine::NavMeshObstacle> obstacle;
    Engine::Handle<CharacterControl> characterControl;
    Engine::Handle<RagdollHelper> ragdollHelper;
    Engine::Handle<VehicleHandleSensor> vehicleHandleSensor;
    Engine::Handle<::hideDistance> characterHider;
    Engine::Handle<ICameraSwitch> cameraManager;
    Engine::Handle<IPanels> panelsManager;
    Engine::Handle<Vehicles::VehicleComponents> vehicleComponents;  // kept after exit: the last vehicle
    bool running = false;
    bool moveTowardVehicleHandle = false;
    bool onlyThrowOutDriver = false;
    bool isPassenger = false;
    Util::AnimatorEventBugFix eventBugFix{1};

    Engine::Event<> BeforeRun;
    Engine::Event<> AfterStop;
    Engine::Event<> OnKickOutDriver;
    Engine::Event<> OnKickedOutOffVehicle;

    void ResetStates() override;
    Vehicles::VehicleType GetVehicleType() const override = 0;
    virtual const Util::AnimatorState* GetSittingState() const = 0;
    // Null for a kind without one (asking the helicopter logs an error).
    virtual const Util::AnimatorState* GetThrowOutDriverState() const = 0;
    virtual bool GetUseVehicleParameter() const = 0;
    virtual void SetUseVehicleParameter(bool useVehicle) = 0;
    virtual void ClearBeforeRun() { eventBugFix.Clear(); }
    void Stop() override;
    void OnCreate() override;
    // The shared end of a cycle: once the use parameter is false and no state of the kind plays any more
    // (an approach cancelled by Stop, a way out that has played), the character leaves the vehicle. The
    // car driver replaces it with its door-and-seat sequence.
    void OnFrame() override;
    virtual void SetVehicled(bool vehicled, Vehicles::VehicleComponents* vehicle);

    bool SittingInVehicle() const;
    Vehicles::VehicleComponents* Vehicle() const;
    bool Running() const { return running; }
    // Not running, a handle in reach (the target handle with useTargetTrigger), and grounded.
    bool Runnable(bool useTargetTrigger) const;
    void Run(bool onlyThrowOutDriver, bool useTargetTrigger, bool isPassenger);
    // Seats the character at once as driver, without approach or doors (spawning).
    void RunDirectlySitting(Vehicles::VehicleComponents* vehicle);
    void HandleKickOutOffVehicle(bool relocateCharacter) override;
    // The throw-out animation's event.
    void OnThrowOutDriver();
    void OnMessage(std::string_view name, const Engine::MessageValue& value) override;

    // The seat, handle, door and door reservator of this entry (passenger or driver side).
    Engine::GameObject* Seat() const;
    Engine::GameObject* HandleOfSeat() const;
    Engine::GameObject* DoorOfSeat() const;
    Vehicles::DoorReservator* ReservatorOfSeat() const;

protected:
    void TryInvokeAfterStop() { AfterStop(); }
    // Back to the follow camera (and the game panel) for the hero.
    void SwitchToPlayerCamera();
    void SwitchToVehicleCamera();
    // The hero's on-screen controls: the car's pedals while seated, the fighting buttons on foot.
    void ShowVehicleControls(bool seated);
    IPanels* Panels();
};

}  // namespace App::Player
