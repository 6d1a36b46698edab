/*
 * Gives the shared driver cycle the bicycle's sitting and throw-out states and its use flag, all
 * read from the animator handler.
 */
#include "game/player/drivers/BicycleDriver.h"

#include "game/player/PlayerAnimatorHandler.h"

#include "engine/core/Log.h"

namespace App::Player {

// Null without a handler, which the base class reads as not seated.
const Util::AnimatorState* BicycleDriver::GetSittingState() const {
    const Definition::PlayerAnimatorHandler* h = animatorHandler.Get();
    return h ? &h->SittingOnBicycleState : nullptr;
}

const Util::AnimatorState* BicycleDriver::GetThrowOutDriverState() const {
    const Definition::PlayerAnimatorHandler* h = animatorHandler.Get();
    return h ? &h->ThrowOutBicycleDriverState : nullptr;
}

// A missing handler reads as false, so Stop refuses a seated exit and a ride cannot look active.
bool BicycleDriver::GetUseVehicleParameter() const {
    const Definition::PlayerAnimatorHandler* h = animatorHandler.Get();
    return h && h->UseBicycle();
}

void BicycleDriver::SetUseVehicleParameter(bool useVehicle) {
    if (Definition::PlayerAnimatorHandler* h = animatorHandler.Get()) h->SetUseBicycle(useVehicle);
}

}  // namespace App::Player
