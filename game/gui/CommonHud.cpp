/*
 * Turns game events into short floating messages. OnCreate subscribes to the player's save and to
 * the hero model; each model switch drops the old hero's subscriptions and makes new ones through
 * AttachToModel. The handlers capture this object, so OnDestroy has to cut every connection.
 * lastMoney holds the amount last reported, which the next save is compared with.
 */
#include "game/gui/CommonHud.h"

#include "game/core/PlayerModel.h"
#include "game/core/ServiceLocator.h"
#include "game/economy/PlayerSaveEntity.h"
#include "game/economy/SaveEntities.h"
#include "game/player/GunLoad.h"
#include "game/player/IWeapon.h"
#include "game/player/ItemsCollector.h"
#include "game/player/WeaponInventory.h"

#include "engine/core/GameObject.h"
#include "engine/ui/FloatingText.h"

namespace App::GUI {

void CommonHud::OnCreate() {
    if (!hudText) hudText.Set(GetComponent<Engine::FloatingText>());
    if (auto* saves = ServiceLocator::Get<SaveSystem::SaveEntities>(false)) {
        // The handle guards the raw playerSave pointer: PlayerSave returns null once the owner is
        // gone.
        savesOwner.Set(saves);
        playerSave = &saves->PlayerSave();
    }
    if (SaveSystem::PlayerSaveEntity* save = PlayerSave()) {
        // Taken before subscribing, so money the player already owns is not reported as a gain.
        lastMoney = save->score;
        saved = save->OnSave.Connect([this](SaveSystem::AbstractSaveEntity&) { OnPlayerSaved(); });
    }
    player = ServiceLocator::GetPlayerModel();
    if (player) {
        switched = player->OnSwitch.Connect([this](App::Player::PlayerModel&) { AttachToModel(player.get()); });
        AttachToModel(player.get());
    }
}

void CommonHud::OnDestroy() {
    saved.Disconnect();
    switched.Disconnect();
    DetachFromModel();
}

SaveSystem::PlayerSaveEntity* CommonHud::PlayerSave() const { return savesOwner ? playerSave : nullptr; }

void CommonHud::Show(const HudMessage& message) {
    if (message.text.empty()) return;
    if (Engine::FloatingText* text = hudText.Get()) text->Add(message.text, message.color, MessageStayTime);
}

void CommonHud::OnPlayerSaved() {
    SaveSystem::PlayerSaveEntity* save = PlayerSave();
    if (!save) return;
    // From 100 to 150, the message is built from both amounts and 150 becomes the new base. An
    // empty message leaves the base unchanged.
    const HudMessage message = MoneyMessage(lastMoney, save->score);
    if (message.text.empty()) return;
    Show(message);
    lastMoney = save->score;
}

// Cuts the hero's pick-up events only; the save and switch connections last until OnDestroy.
void CommonHud::DetachFromModel() {
    healBox.Disconnect();
    armor.Disconnect();
    weapon.Disconnect();
    ammo.Disconnect();
}

void CommonHud::AttachToModel(App::Player::PlayerModel* model) {
    // The previous hero's collector and inventory are let go first; the model now points at the new one.
    DetachFromModel();
    // With no model the old connections are gone and none replace them.
    if (!model) return;
    if (auto* collector = model->ItemsCollector<App::Player::ItemsCollector>()) {
        healBox = collector->OnCollectHealBox.Connect([this](float amount) { Show(HealBoxMessage(amount)); });
        armor = collector->OnCollectArmor.Connect([this] { Show(ArmorMessage()); });
    }
    if (auto* inventory = model->WeaponInventory<App::Player::WeaponInventory>()) {
        weapon = inventory->OnCollectWeapon.Connect([this](const Weapons::GunLoad&, Weapons::IWeapon* gun) {
            if (gun) Show(WeaponMessage(gun->GetGunName()));
        });
        ammo = inventory->OnCollectAmmo.Connect([this](const Weapons::GunLoad& load, Weapons::IWeapon* gun) {
            if (gun) Show(AmmoMessage(load.GetTotalAmmo(), gun->GetGunName()));
        });
    }
}

}  // namespace App::GUI
