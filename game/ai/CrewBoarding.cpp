/*
 * Runs one step of the walk and boarding on each call; progress between calls lives in the
 * walker's target and the caller's timer.
 */
#include "game/ai/CrewBoarding.h"

#include "game/ai/NavmeshWalker.h"
#include "game/core/DurationTimer.h"
#include "game/player/drivers/AbstractVehicleDriver.h"
#include "game/vehicles/VehicleComponents.h"

#include "engine/core/GameObject.h"

namespace App::AI {

void WalkBackAndBoard(Engine::Component& module, NavmeshWalker* walker, Vehicles::VehicleComponents& vehicle,
                      Player::AbstractVehicleDriver* driver, DurationTimer& openDoorsTimer, float openDelay) {
    Engine::GameObject* handle = vehicle.handleTrigger.Get();
    // The order is given only when the target differs, so repeated calls don't restart the walk.
    if (walker && handle && walker->TargetTransform() != handle)
        walker->FollowTransform(&module, handle, NavmeshWalkerSpeed::Walk);
    if (!driver || !driver->Runnable(true) || !vehicle.OpenableVelocity()) {
        openDoorsTimer.Stop();
        return;
    }
    if (openDoorsTimer.Done()) {
        if (walker) walker->Stop();
        driver->Run(true, true, false);
        // Stopping the timer makes another attempt wait the full delay again.
        openDoorsTimer.Stop();
    } else if (!openDoorsTimer.Running()) {
        openDoorsTimer.Run(openDelay);
    }
}

}  // namespace App::AI
