/*
 * Answers by reading the running flags of the hero's drivers on each call, so no answer is stored
 * and none can go stale. There is no handle for a helicopter driver, so a hero flying one counts
 * as having no vehicle here.
 */
#include "game/player/PlayerMonitor.h"

#include "game/core/CustomExtensions.h"
#include "game/player/PlayerAnimatorHandler.h"
#include "game/player/drivers/BicycleDriver.h"
#include "game/player/drivers/BikeDriver.h"
#include "game/player/drivers/CarDriver.h"
#include "game/player/drivers/GyroboardDriver.h"

#include "engine/core/GameObject.h"

namespace App::Player {

void PlayerMonitor::OnCreate() {
    Engine::GameObject& o = Owner();
    carDriver = CustomExtensions::GetComponentSafe<CarDriver>(o);
    bikeDriver = CustomExtensions::GetComponentSafe<BikeDriver>(o);
    bicycleDriver = CustomExtensions::GetComponentSafe<BicycleDriver>(o);
    gyroboardDriver = CustomExtensions::GetComponentSafe<GyroboardDriver>(o);
}

float PlayerMonitor::GetDistance(const Engine::Vec3& positionFrom) const {
    return glm::length(GetTransform().Position() - positionFrom);
}

bool PlayerMonitor::SittingInVehicle() const {
    const auto* anim = Owner().GetComponent<Definition::PlayerAnimatorHandler>();
    // Without the animation handler the answer is no, even with a driver running.
    if (!anim) return false;
    auto sitting = [](const AbstractVehicleDriver* d, const Util::AnimatorState& s) {
        // Both are needed: a driver that runs while its sitting animation does not is not counted
        // as sitting.
        return d && d->running && s.Running();
    };
    return sitting(carDriver.Get(), anim->SittingInCarState) || sitting(bikeDriver.Get(), anim->SittingOnBikeState) ||
           sitting(bicycleDriver.Get(), anim->SittingOnBicycleState) ||
           sitting(gyroboardDriver.Get(), anim->StandingOnGyroboardState);
}

AbstractVehicleDriver* PlayerMonitor::GetVehicleDriver() const {
    // The array order decides which driver is returned if more than one were running.
    AbstractVehicleDriver* drivers[] = {carDriver.Get(), bikeDriver.Get(), bicycleDriver.Get(), gyroboardDriver.Get()};
    for (AbstractVehicleDriver* d : drivers)
        if (d && d->running) return d;
    return nullptr;
}

Vehicles::VehicleComponents* PlayerMonitor::GetVehicle() const {
    AbstractVehicleDriver* d = GetVehicleDriver();
    return d ? d->Vehicle() : nullptr;
}

}  // namespace App::Player
