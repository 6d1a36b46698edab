/*
 * Looks up the mode components of one object and keeps handles to them, so that a deriving class
 * can share the lookup. FindModules has to run before the two accessors are of use. They resolve
 * the handles afresh at each call, so their pointers are best used at once and not stored.
 */
#include "game/player/CharacterModules.h"

#include "game/core/CustomExtensions.h"
#include "game/player/ClimbController.h"
#include "game/player/FightController.h"
#include "game/player/FlyController.h"
#include "game/player/GrenadeThrowController.h"
#include "game/player/RopeController.h"
#include "game/player/ShotController.h"
#include "game/player/drivers/BicycleDriver.h"
#include "game/player/drivers/BikeDriver.h"
#include "game/player/drivers/CarDriver.h"
#include "game/player/drivers/GyroboardDriver.h"
#include "game/player/drivers/HelicopterDriver.h"

#include "engine/core/GameObject.h"

namespace App::Player {

void CharacterModules::FindModules(Engine::GameObject& o) {
    bikeDriver = CustomExtensions::GetComponentSafe<BikeDriver>(o);
    carDriver = CustomExtensions::GetComponentSafe<CarDriver>(o);
    bicycleDriver = CustomExtensions::GetComponentSafe<BicycleDriver>(o);
    gyroboardDriver = CustomExtensions::GetComponentSafe<GyroboardDriver>(o);
    helicopterDriver = CustomExtensions::GetComponentSafe<HelicopterDriver>(o);
    fightController = CustomExtensions::GetComponentSafe<FightController>(o);
    shotController = CustomExtensions::GetComponentSafe<ShotController>(o);
    grenadeThrowController = CustomExtensions::GetComponentSafe<GrenadeThrowController>(o);
    // These three may be absent, so they are fetched directly, without the helper used for the
    // components above.
    climbController = o.GetComponent<ClimbController>();
    ropeController = o.GetComponent<RopeController>();
    flyController = o.GetComponent<FlyController>();
}

std::array<AbstractVehicleDriver*, 5> CharacterModules::Drivers() const {
    // The order matches the vehicle tests in GetRunningMode. Entries can be null and must be
    // checked; a new driver needs a larger array size here and a case in DriverOf.
    return {bikeDriver.Get(), carDriver.Get(), bicycleDriver.Get(), gyroboardDriver.Get(), helicopterDriver.Get()};
}

AbstractVehicleDriver* CharacterModules::DriverOf(CharacterMode mode) const {
    switch (mode) {
        case CharacterMode::Car: return carDriver.Get();
        case CharacterMode::Bike: return bikeDriver.Get();
        case CharacterMode::Bicycle: return bicycleDriver.Get();
        case CharacterMode::Gyroboard: return gyroboardDriver.Get();
        case CharacterMode::Helicopter: return helicopterDriver.Get();
        // Modes without a vehicle, such as Climb, give null, and so does a vehicle mode whose
        // driver is absent; callers cannot tell the two apart.
        default: return nullptr;
    }
}

}  // namespace App::Player
