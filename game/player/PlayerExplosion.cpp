/*
 * Toggles the active flags of two models held by handle, in one direction only: nothing here
 * brings the normal model back.
 */
#include "game/player/PlayerExplosion.h"

#include "engine/core/GameObject.h"

namespace App::Player {

void PlayerExplosion::Explode() {
    if (Engine::GameObject* normal = notBurnedGO.Get()) normal->SetActive(false);
    if (Engine::GameObject* burned = burnedGO.Get()) burned->SetActive(true);
}

void PlayerExplosion::OnMessage(std::string_view name, const Engine::MessageValue&) {
    if (name == "Explode") Explode();
}

}  // namespace App::Player
