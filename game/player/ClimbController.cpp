#include "game/player/ClimbController.h"

#include "game/player/PlayerAnimatorHandler.h"

#include "engine/core/GameObject.h"

namespace App::Player {

void ClimbController::OnCreate() { animatorHandler = Owner().GetComponent<Definition::PlayerAnimatorHandler>(); }

bool ClimbController::Running() const {
    auto* h = animatorHandler.Get();
    return h && h->Climb();
}

void ClimbController::Stop() {
    if (auto* h = animatorHandler.Get()) h->SetClimb(false);
}

}  // namespace App::Player
