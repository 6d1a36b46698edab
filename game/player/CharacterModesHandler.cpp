/*
 * Derives the current mode from flags held by other components, storing no mode of its own, and
 * stops whatever is running. OnCreate has to fill the handles first; after that each one is tested
 * before use, so an absent component counts as idle. GetRunningMode returns at the first match,
 * whereas TryStopAll goes through all the modules, since several can be running at once.
 */
#include "game/player/CharacterModesHandler.h"

#include "game/core/CustomExtensions.h"
#include "game/player/ClimbController.h"
#include "game/player/FightController.h"
#include "game/player/FlyController.h"
#include "game/player/GrenadeThrowController.h"
#include "game/player/PlayerAnimatorHandler.h"
#include "game/player/PlayerController.h"
#include "game/player/RopeController.h"
#include "game/player/ShotController.h"
#include "game/player/drivers/BicycleDriver.h"
#include "game/player/drivers/BikeDriver.h"
#include "game/player/drivers/CarDriver.h"
#include "game/player/drivers/GyroboardDriver.h"
#include "game/player/drivers/HelicopterDriver.h"

#include "engine/core/GameObject.h"

namespace App::Player {

void CharacterModesHandler::OnCreate() {
    Engine::GameObject& o = Owner();
    playerController = o.GetComponent<PlayerController>();
    FindModules(o);
    animatorHandler = CustomExtensions::GetComponentSafe<Definition::PlayerAnimatorHandler>(o);
}

CharacterMode CharacterModesHandler::GetRunningMode() const {
    // Missing mandatory components were reported at creation; they count as not running.
    auto driving = [](const auto& h) { return h && h->running; };
    // Vehicles outrank everything else: with both carDriver and shotController running, the answer
    // is Car.
    if (driving(bikeDriver)) return CharacterMode::Bike;
    if (driving(carDriver)) return CharacterMode::Car;
    if (driving(bicycleDriver)) return CharacterMode::Bicycle;
    if (driving(gyroboardDriver)) return CharacterMode::Gyroboard;
    if (driving(helicopterDriver)) return CharacterMode::Helicopter;
    const Definition::PlayerAnimatorHandler* anim = animatorHandler.Get();
    // The fight and climb flags live in the animator handler, not in their controllers, so without
    // that handler neither mode can be reported.
    if (anim && anim->Fight()) return CharacterMode::Fight;
    if (shotController && shotController->Running()) return CharacterMode::Gun;
    if (grenadeThrowController && grenadeThrowController->ThrowActive()) return CharacterMode::Grenade;
    if (climbController && anim && anim->Climb()) return CharacterMode::Climb;
    if (ropeController && ropeController->Running()) return CharacterMode::Rope;
    if (flyController && flyController->Running()) return CharacterMode::Fly;
    // Nothing else runs, so the controlled flag decides between the last two modes; without a
    // PlayerController the answer is Default.
    const PlayerController* pc = playerController.Get();
    if (!pc) return CharacterMode::Default;
    return pc->controlled ? CharacterMode::Default : CharacterMode::Uncontrolled;
}

void CharacterModesHandler::TryStopAll() {
    for (AbstractVehicleDriver* d : Drivers())
        if (d && d->running) d->Stop();
    Definition::PlayerAnimatorHandler* anim = animatorHandler.Get();
    // Each condition is evaluated only when its turn comes, so a module already ended by an
    // earlier Stop is not stopped again. Unlike in GetRunningMode, fightController is required
    // here because it receives the call.
    if (fightController && anim && anim->Fight()) fightController->Stop();
    if (shotController && shotController->Running()) shotController->Stop();
    if (grenadeThrowController && grenadeThrowController->ThrowActive()) grenadeThrowController->HideGrenadeAndClear();
    if (climbController && anim && anim->Climb()) climbController->Stop();
    if (ropeController && ropeController->Running()) ropeController->Stop();
    if (flyController && flyController->Running()) flyController->Stop();
}

}  // namespace App::Player
