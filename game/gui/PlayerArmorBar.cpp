/*
 * Finds the slider and the hero's armour once at creation, unless they are already set, and copies
 * the value across each frame.
 */
#include "game/gui/PlayerArmorBar.h"

#include "game/core/ServiceLocator.h"
#include "game/core/Tags.h"
#include "game/economy/Armor.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"

namespace App::GUI::Player {

void PlayerArmorBar::OnCreate() {
    if (!slider) slider.Set(GetComponent<Engine::Slider>());
    if (!armor)
        if (Engine::GameObject* hero = ServiceLocator::GetSceneObject(Tags::Player, false))
            armor.Set(hero->GetComponentInChildren<App::Player::Armor>(true));
}

void PlayerArmorBar::OnFrame() {
    const App::Player::Armor* a = armor.Get();
    Engine::Slider* s = slider.Get();
    // Written without notifying, so listeners do not take the update for a change by the player.
    if (a && s) s->SetValueWithoutNotify(a->CurrentArmor());
}

}  // namespace App::GUI::Player
