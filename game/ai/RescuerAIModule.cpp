/*
 * Sends a rescuer to bodies that can be healed, one after another, and back to his vehicle when
 * none is left. OnFrame takes him from running to healing, revives the body midway and then looks
 * for the next; RunTo ties each new target to its walk order. The target, the heal timer and the
 * search timer carry the state between frames, and while the module is off HasValidDeathTarget may
 * fill the target for OnEnable.
 */
#include "game/ai/RescuerAIModule.h"

#include "game/ai/CrewBoarding.h"
#include "game/ai/DeathEnemiesMonitor.h"
#include "game/ai/NavmeshWalker.h"
#include "game/core/CustomExtensions.h"
#include "game/core/Health.h"
#include "game/core/ServiceLocator.h"
#include "game/player/PlayerAnimatorHandler.h"
#include "game/player/drivers/CarDriver.h"
#include "game/player/drivers/VehicleHandleSensor.h"
#include "game/vehicles/VehicleComponents.h"

#include "engine/core/GameObject.h"

#include <glm/geometric.hpp>

namespace App::AI {

using Player::Definition::PlayerAnimatorHandler;

void RescuerAIModule::OnCreate() {
    Engine::GameObject& root = ComponentsRoot();
    animatorHandler = CustomExtensions::GetComponentSafe<PlayerAnimatorHandler>(root);
    carDriver = CustomExtensions::GetComponentSafe<Player::CarDriver>(root);
    vehicleHandleSensor = CustomExtensions::GetComponentSafe<Player::VehicleHandleSensor>(root);
    walker = CustomExtensions::GetComponentSafe<NavmeshWalker>(Owner());
    deathEnemiesMonitor = ServiceLocator::Get<DeathEnemiesMonitor>();
}

bool RescuerAIModule::HasOwnVehicle() const { return myVehicle.Get() != nullptr; }

// A rescue under way counts as a target, so it is not broken off when the body stops being a valid
// one. Though const, the call may search and store what it finds.
bool RescuerAIModule::HasValidDeathTarget() const {
    if (deathTarget.IsValid() || Rescuing()) return true;
    // The look-out of a rescuer on foot: the module itself searches while it runs.
    if (IsActiveAndEnabled() || myVehicle.Get() || checkDeathsTimer.InProgress()) return false;
    // Started even if the search then finds nothing, which keeps repeated questions cheap.
    checkDeathsTimer.Run(CheckDeathsInterval);
    DeathEnemiesMonitor* monitor = deathEnemiesMonitor.Get();
    if (!monitor) return false;
    deathTarget = monitor->FindHealthTarget(ComponentsRoot().GetTransform().Position(), SearchDistance);
    return deathTarget.IsValid();
}

// Sets target and walk order together so that they cannot disagree. OnEnable passes deathTarget
// itself, so the argument may be the very member being assigned.
void RescuerAIModule::RunTo(const AI::DeathTarget& target) {
    deathTarget = target;
    if (NavmeshWalker* w = walker.Get()) w->FollowTransform(this, deathTarget.WalkPoint(), NavmeshWalkerSpeed::Run);
}

void RescuerAIModule::OnEnable() {
    if (Vehicles::VehicleComponents* vehicle = myVehicle.Get()) {
        if (Player::VehicleHandleSensor* sensor = vehicleHandleSensor.Get())
            sensor->SetTargetHandle(vehicle->handleTrigger.Get());
        // The body the ambulance stopped for: the nearest in reach of where he got out.
        if (!deathTarget.IsValid())
            if (DeathEnemiesMonitor* monitor = deathEnemiesMonitor.Get())
                deathTarget = monitor->FindHealthTarget(ComponentsRoot().GetTransform().Position(), SearchDistance);
    }
    if (deathTarget.IsValid()) RunTo(deathTarget);
}

void RescuerAIModule::OnFrame() {
    const Engine::Vec3 here = ComponentsRoot().GetTransform().Position();
    PlayerAnimatorHandler* anim = animatorHandler.Get();
    // Without the Rescuing() test the heal timer would restart each frame he stands in reach and
    // never run out.
    if (deathTarget.IsValid() && !Rescuing()) {
        const Engine::GameObject* point = deathTarget.WalkPoint();
        if (point && glm::distance(here, point->GetTransform().Position()) <= RescueDistance) {
            if (anim) anim->SetRescue(true);
            if (NavmeshWalker* w = walker.Get()) w->Stop();
            healTimer.Run(HealTime);
        }
    }
    // Past half of the heal time the health is reset, while the rescue pose is still on. This
    // repeats each frame for as long as the target stays valid.
    if (deathTarget.IsValid() && healTimer.GetProgress() > 0.5f)
        if (Util::Health* health = deathTarget.Health.Get()) health->ResetHealth(ReviveHealth);
    if (healTimer.Done()) {
        healTimer.Stop();
        if (anim) anim->SetRescue(false);
        // Searches at once without asking checkDeathsTimer, so he goes from one body to the next
        // without the usual pause.
        if (DeathEnemiesMonitor* monitor = deathEnemiesMonitor.Get()) {
            AI::DeathTarget next = monitor->FindHealthTarget(here, SearchDistance);
            if (next.IsValid()) RunTo(next);
        }
    }
    // HasHealth tells a target that was once set from an empty one; it is cleared only when no
    // rescue is running.
    if (deathTarget.HasHealth && !deathTarget.IsValid() && !Rescuing()) deathTarget = {};
    if (!deathTarget.IsValid() && !Rescuing() && !checkDeathsTimer.InProgress()) {
        checkDeathsTimer.Run(CheckDeathsInterval);
        if (DeathEnemiesMonitor* monitor = deathEnemiesMonitor.Get()) {
            AI::DeathTarget found = monitor->FindHealthTarget(here, SearchDistance);
            if (found.IsValid()) RunTo(found);
        }
    }
    // He stays until the rescue is over, even if the body has already ceased to be a target.
    if (deathTarget.IsValid() || Rescuing()) return;
    GoBackToVehicle();
}

void RescuerAIModule::GoBackToVehicle() {
    if (Vehicles::VehicleComponents* vehicle = myVehicle.Get())
        WalkBackAndBoard(*this, walker.Get(), *vehicle, carDriver.Get(), openDoorsTimer, OpenDoorsDelay);
}

// Shared by OnDisable and ResetStates; the walker and the vehicle are left to them.
void RescuerAIModule::StopAll() {
    if (PlayerAnimatorHandler* anim = animatorHandler.Get()) anim->SetRescue(false);
    deathTarget = {};
    healTimer.Stop();
    openDoorsTimer.Stop();
    checkDeathsTimer.Stop();
}

// The vehicle is kept, so he can still return to it when enabled again.
void RescuerAIModule::OnDisable() {
    if (NavmeshWalker* w = walker.Get()) w->Stop();
    StopAll();
}

void RescuerAIModule::ResetStates() {
    StopAll();
    myVehicle = nullptr;
}

}  // namespace App::AI
