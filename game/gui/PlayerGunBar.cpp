/*
 * Builds the weapon text anew each frame from the hero's shot controller and puts it on the label.
 * References not already set are looked up once at creation.
 */
#include "game/gui/PlayerGunBar.h"

#include "game/core/GunType.h"
#include "game/core/PlayerModel.h"
#include "game/core/ServiceLocator.h"
#include "game/gui/HudFormat.h"
#include "game/player/IWeapon.h"
#include "game/player/ShotController.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphics.h"

namespace App::GUI::Player {

void PlayerGunBar::OnCreate() {
    if (!label) label.Set(GetComponent<Engine::Label>());
    if (!shotController)
        if (auto model = ServiceLocator::GetPlayerModel())
            shotController.Set(model->ShotController<App::Player::ShotController>());
}

std::string PlayerGunBar::TextFor(const App::Player::ShotController* controller) {
    Weapons::IWeapon* weapon = controller ? controller->GetWeapon() : nullptr;
    // A null controller gives a null weapon, so the first test also guards the call to Running. A
    // weapon whose controller is not running reads as bare hands too.
    if (!weapon || !controller->Running()) return BareHandsText;
    return GunBarText(weapon->GetGunName(), weapon->GetAmmo(), weapon->GetAmmoReserve(),
                      weapon->GetGunType() == GunType::Flamethrower);
}

void PlayerGunBar::OnFrame() {
    if (Engine::Label* l = label.Get()) l->SetText(TextFor(shotController.Get()));
}

}  // namespace App::GUI::Player
