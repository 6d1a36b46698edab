/*
 * Plugs the gyroboard into the shared driver cycle by handing out its animator states and reading
 * or writing its parameter. Everything goes through the character's animator handler, fetched anew
 * on each call; without one the states are null, the parameter reads false and writes are dropped.
 */
#include "game/player/drivers/GyroboardDriver.h"

#include "game/player/PlayerAnimatorHandler.h"

#include "engine/core/Log.h"

namespace App::Player {

const Util::AnimatorState* GyroboardDriver::GetSittingState() const {
    const Definition::PlayerAnimatorHandler* h = animatorHandler.Get();
    // Points at a member of the handler, so the result must not outlive it.
    return h ? &h->StandingOnGyroboardState : nullptr;
}

const Util::AnimatorState* GyroboardDriver::GetThrowOutDriverState() const {
    const Definition::PlayerAnimatorHandler* h = animatorHandler.Get();
    return h ? &h->ThrowOutGyroboardDriverState : nullptr;
}

bool GyroboardDriver::GetUseVehicleParameter() const {
    const Definition::PlayerAnimatorHandler* h = animatorHandler.Get();
    return h && h->UseGyroboard();
}

void GyroboardDriver::SetUseVehicleParameter(bool useVehicle) {
    if (Definition::PlayerAnimatorHandler* h = animatorHandler.Get()) h->SetUseGyroboard(useVehicle);
}

}  // namespace App::Player
