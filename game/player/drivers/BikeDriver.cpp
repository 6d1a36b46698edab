/*
 * Connects the shared driver cycle to the bike's animator states and use flag, which are kept
 * apart from those of the other vehicle kinds.
 */
#include "game/player/drivers/BikeDriver.h"

#include "game/player/PlayerAnimatorHandler.h"

#include "engine/core/Log.h"

namespace App::Player {

// The pointer leads into the handler itself, so it is fetched anew for each query and not stored.
const Util::AnimatorState* BikeDriver::GetSittingState() const {
    const Definition::PlayerAnimatorHandler* h = animatorHandler.Get();
    return h ? &h->SittingOnBikeState : nullptr;
}

const Util::AnimatorState* BikeDriver::GetThrowOutDriverState() const {
    const Definition::PlayerAnimatorHandler* h = animatorHandler.Get();
    return h ? &h->ThrowOutBikeDriverState : nullptr;
}

bool BikeDriver::GetUseVehicleParameter() const {
    const Definition::PlayerAnimatorHandler* h = animatorHandler.Get();
    return h && h->UseBike();
}

// Does nothing without a handler; the getter then keeps answering false.
void BikeDriver::SetUseVehicleParameter(bool useVehicle) {
    if (Definition::PlayerAnimatorHandler* h = animatorHandler.Get()) h->SetUseBike(useVehicle);
}

}  // namespace App::Player
