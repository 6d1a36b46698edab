/*
 * Supplies the helicopter's sitting state and its use parameter to the shared driver cycle through
 * the animator handler, with null or false when there is no handler. A throw-out has no state
 * here.
 */
#include "game/player/drivers/HelicopterDriver.h"

#include "game/player/PlayerAnimatorHandler.h"

#include "engine/core/Log.h"

namespace App::Player {

const Util::AnimatorState* HelicopterDriver::GetSittingState() const {
    const Definition::PlayerAnimatorHandler* h = animatorHandler.Get();
    return h ? &h->SittingInHelicopterState : nullptr;
}

const Util::AnimatorState* HelicopterDriver::GetThrowOutDriverState() const {
    // The helicopter is left by landing, never by a throw-out.
    Engine::Log::Error("HelicopterDriver: the throw-out state is not implemented for the helicopter.");
    // Null comes back even with a valid handler, and each call logs an error, so a caller must
    // test the result.
    return nullptr;
}

bool HelicopterDriver::GetUseVehicleParameter() const {
    const Definition::PlayerAnimatorHandler* h = animatorHandler.Get();
    return h && h->UseHelicopter();
}

void HelicopterDriver::SetUseVehicleParameter(bool useVehicle) {
    if (Definition::PlayerAnimatorHandler* h = animatorHandler.Get()) h->SetUseHelicopter(useVehicle);
}

}  // namespace App::Player
