#include "game/player/FightController.h"

#include "game/player/PlayerAnimatorHandler.h"

#include "engine/core/GameObject.h"

namespace App::Player {

void FightController::OnCreate() { animatorHandler = Owner().GetComponent<Definition::PlayerAnimatorHandler>(); }

bool FightController::Running() const {
    auto* h = animatorHandler.Get();
    return h && h->Fight();
}

void FightController::Stop() {
    if (auto* h = animatorHandler.Get()) h->SetFight(false);
}

}  // namespace App::Player
