/*
 * Binds once, at start; without a hero nothing is bound and the inherited OnFrame has nothing to
 * show.
 */
#include "game/core/PlayerHealthBar.h"

#include "game/core/CustomExtensions.h"
#include "game/core/Health.h"
#include "game/core/ServiceLocator.h"
#include "game/core/Tags.h"

namespace App::Player {

void PlayerHealthBar::OnStart() {
    if (Engine::GameObject* hero = ServiceLocator::GetSceneObject(Tags::Player))
        Bind(CustomExtensions::GetComponentSafe<App::Util::Health>(*hero));
}

}  // namespace App::Player
