#pragma once
// The auto-walk that leads the hero to a vehicle door: the navigation walker runs him to the handle
// trigger at full speed with the navigation agent (his obstacle off meanwhile). Enabled only while it
// leads him; while enabled the controller feeds no joystick movement to the locomotion. The walk ends
// when the handle sensor touches the target handle, when the target is gone, or after 20 s; then
// OnReachTargetHandle is raised (the controller tries to get in). Input cannot cancel it during its
// first 0.5 s.
#include "game/core/DurationTimer.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace Engine {
class NavMeshAgent;
class NavMeshObstacle;
}  // namespace Engine

namespace App::AI {
class INavmeshWalker;
}

namespace App::Vehicles {
class VehicleSensor;
}

namespace App::Player {

class VehicleHandleSensor;

class PlayerNavigator : public Engine::Component {
public:
    static constexpr float PreventInterruptTime = 0.5f;  // s
    static constexpr float GiveUpTime = 20.0f;           // s

    Engine::Handle<Engine::NavMeshAgent> agent;
    Engine::Handle<Engine::NavMeshObstacle> obstacle;
    AI::INavmeshWalker* walker = nullptr;  // on a child of the hero, found at creation; owned by it
    Engine::Handle<Engine::Component> walkerComponent;
    Engine::Handle<VehicleHandleSensor> vehicleHandleSensor;
    Engine::Handle<Vehicles::VehicleSensor> playerCarSensor;  // among the hero's children
    Engine::Handle<Engine::GameObject> target;
    DurationTimer preventInterruptTimer;
    DurationTimer interruptTimer;

    PlayerNavigator() { SetEnabled(false); }

    bool Navigating() const { return navigating; }
    // Walks to the door handle of the vehicle the hero's vehicle sensor sees. The sensor comes with the
    // vehicles the hero can enter; until one is seen this does nothing.
    void NavigateToVehicle();
    // Walks to `handle` (its trigger); nothing without a walker (logged).
    void NavigateTo(Engine::GameObject* handle);
    // Ends the walk; an unforced interrupt is ignored during the first PreventInterruptTime.
    void Interrupt(bool force = false);

    // Reached the door handle it walked to, or gave up.
    Engine::Event<> OnReachTargetHandle;

    void OnCreate() override;
    void OnFrame() override;

private:
    AI::INavmeshWalker* Walker() const { return walkerComponent.Get() ? walker : nullptr; }
    bool navigating = false;
};

}  // namespace App::Player
