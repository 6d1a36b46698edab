/*
 * Keeps the switch button, its picture and its count in step with the throwable the hero holds.
 * Creation gathers the controller, inventory, saves and icons; each frame then handles a press,
 * looks up the save entry and refreshes only what differs from the last values written. Type and
 * ammunition are compared separately, since either can change alone.
 */
#include "game/gui/PlayerGrenadeBar.h"

#include "game/core/Controls.h"
#include "game/core/PlayerModel.h"
#include "game/core/ServiceLocator.h"
#include "game/economy/GunSaveEntity.h"
#include "game/economy/GunTemplatesAsset.h"
#include "game/economy/PlayerSaveEntity.h"
#include "game/economy/SaveEntities.h"
#include "game/economy/TemplatesContainer.h"
#include "game/player/GrenadeThrowController.h"
#include "game/player/WeaponInventory.h"

#include "engine/input/TouchControls.h"
#include "engine/ui/Graphics.h"

namespace App::GUI::Player {

PlayerGrenadeBar::PlayerGrenadeBar()
    : button(App::Controls::SwitchGrenadeButton), throwGrenadeButton(App::Controls::GrenadeButton) {}

void PlayerGrenadeBar::OnCreate() {
    kit = &Engine::TouchControls::Of(GetWorld());
    if (auto model = ServiceLocator::GetPlayerModel()) {
        // References already set are kept; the player model only fills the empty ones.
        if (!grenadeThrowController)
            grenadeThrowController.Set(model->GrenadeThrowController<App::Player::GrenadeThrowController>());
        if (!weaponInventory) weaponInventory.Set(model->WeaponInventory<App::Player::WeaponInventory>());
    }
    saves.Set(ServiceLocator::Get<SaveSystem::SaveEntities>(false));
    // Icons supplied beforehand win: the catalogue is read only when the map is empty.
    if (grenadeInfos.empty())
        if (auto* container = ServiceLocator::Get<TemplatesContainer>(false))
            if (const GunTemplatesAsset* guns = container->GunTemplates())
                for (const auto& [type, entry] : guns->GetSortedGrenadeTemplates()) grenadeInfos[type] = entry.icon;
}

SaveSystem::GunSaveEntity* PlayerGrenadeBar::GetGrenadeSave() const {
    const App::Player::GrenadeThrowController* grenades = grenadeThrowController.Get();
    SaveSystem::SaveEntities* s = saves.Get();
    // A type that is not a grenade kind also yields null, which hides the button.
    if (!grenades || !s || !IsGrenadeKind(grenades->gunType)) return nullptr;
    return s->PlayerSave().GetGunSave(grenades->gunType);
}

void PlayerGrenadeBar::OnFrame() {
    // The press is handled before the entry is read and before the early return, so it reaches the
    // inventory even while no throwable is held.
    if (kit && kit->GetButtonDown(button))
        if (App::Player::WeaponInventory* inventory = weaponInventory.Get()) inventory->SwitchGrenade();

    SaveSystem::GunSaveEntity* entry = GetGrenadeSave();
    if (!entry) {
        if (kit && kit->IsButtonVisible(button)) kit->SetButtonVisible(button, false);
        return;
    }
    if (kit && !kit->IsButtonVisible(button)) kit->SetButtonVisible(button, true);
    if (entry->GunType != lastGrenadeType) {
        lastGrenadeType = entry->GunType;
        // A type without an icon leaves both pictures as they are.
        if (auto it = grenadeInfos.find(lastGrenadeType); it != grenadeInfos.end()) {
            // The kit's buttons are drawn by the layout; the picture on each is its icon image.
            const Engine::Sprite icon{it->second};
            if (Engine::Image* i = image.Get()) i->sprite = icon;
            if (Engine::Image* i = throwGrenadeImage.Get()) i->sprite = icon;
        }
    }
    // The remembered count starts at -1, so a first count of 0 is still written.
    if (entry->ammo != lastAmmo) {
        lastAmmo = entry->ammo;
        if (Engine::Label* l = label.Get()) l->SetText(std::to_string(lastAmmo));
    }
}

}  // namespace App::GUI::Player
