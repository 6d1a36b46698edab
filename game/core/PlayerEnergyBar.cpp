/*
 * Looks the hero up once, at start; if none is found then, the bar stays unbound until Bind is
 * called.
 */
#include "game/core/PlayerEnergyBar.h"

#include "game/core/CustomExtensions.h"
#include "game/core/EnergyScript.h"
#include "game/core/ServiceLocator.h"
#include "game/core/Tags.h"

namespace App::Player {

void PlayerEnergyBar::OnStart() {
    if (Engine::GameObject* hero = ServiceLocator::GetSceneObject(Tags::Player))
        Bind(CustomExtensions::GetComponentSafe<App::Util::EnergyScript>(*hero));
}

}  // namespace App::Player
