#include "game/player/PlayerNavigator.h"

#include "game/core/CustomExtensions.h"
#include "game/core/NavmeshWalkerTypes.h"
#include "game/player/drivers/VehicleHandleSensor.h"
#include "game/vehicles/VehicleComponents.h"
#include "game/vehicles/VehicleSensor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"

#include <vector>

namespace App::Player {

void PlayerNavigator::OnCreate() {
    Engine::GameObject& o = Owner();
    agent = o.GetComponent<Engine::NavMeshAgent>();
    obstacle = o.GetComponent<Engine::NavMeshObstacle>();
    vehicleHandleSensor = o.GetComponent<VehicleHandleSensor>();
    for (Engine::GameObject* child : o.Children()) {
        std::vector<AI::INavmeshWalker*> found;
        child->GetComponentsInChildren(found, true);
        if (!found.empty()) {
            walker = found.front();
            walkerComponent = &walker->WalkerComponent();
            break;
        }
    }
}

void PlayerNavigator::NavigateToVehicle() {
    if (!playerCarSensor) playerCarSensor = Owner().GetComponentInChildren<Vehicles::VehicleSensor>();
    const Vehicles::VehicleSensor* sensor = playerCarSensor.Get();
    Vehicles::VehicleComponents* vehicle = sensor ? sensor->Components() : nullptr;
    if (!vehicle || !vehicle->handleTrigger) return;
    NavigateTo(vehicle->handleTrigger.Get());
}

void PlayerNavigator::NavigateTo(Engine::GameObject* handle) {
    AI::INavmeshWalker* w = Walker();
    if (!w) {
        Engine::Log::Error("Component 'NavmeshWalker' not found in children of game object with name '{}'.",
                           Owner().Name());
        return;
    }
    if (!handle) return;
    target = handle;
    navigating = true;
    if (VehicleHandleSensor* sensor = vehicleHandleSensor.Get()) sensor->SetTargetHandle(handle);
    w->WalkerComponent().SetEnabled(true);
    if (Engine::NavMeshAgent* a = agent.Get()) a->SetEnabled(true);
    if (Engine::NavMeshObstacle* ob = obstacle.Get()) ob->SetEnabled(false);
    SetEnabled(true);
    // Given once the agent is on (it was off while the hero walked by himself); the walker hands the
    // goal to the agent as soon as the agent stands on the mesh.
    w->FollowTransform(this, handle, AI::NavmeshWalkerSpeed::RunFast);
    preventInterruptTimer.Run(PreventInterruptTime);
    interruptTimer.Run(GiveUpTime);
}

void PlayerNavigator::OnFrame() {
    if (!navigating) return;
    // Walk on while there is time, the target still exists and its handle is not yet touched. (A gone
    // target ends the walk: walking on for up to 20 s towards nothing helps nobody.)
    const VehicleHandleSensor* sensor = vehicleHandleSensor.Get();
    const bool touched = sensor && sensor->TargetTriggered();
    if (interruptTimer.InProgress() && target.Get() && !touched) return;
    Interrupt(true);
    OnReachTargetHandle();
}

void PlayerNavigator::Interrupt(bool force) {
    if (!navigating) return;
    if (!force && preventInterruptTimer.InProgress()) return;
    interruptTimer.Stop();
    target = nullptr;
    navigating = false;
    if (AI::INavmeshWalker* w = Walker()) {
        w->Stop();
        w->WalkerComponent().SetEnabled(false);
    }
    if (Engine::NavMeshAgent* a = agent.Get()) a->SetEnabled(false);
    if (Engine::NavMeshObstacle* ob = obstacle.Get()) ob->SetEnabled(true);
    SetEnabled(false);
}

}  // namespace App::Player
