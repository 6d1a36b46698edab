/*
 * Writes the player's money into up to two labels, on enable and after each save. OnCreate finds
 * the save, OnEnable subscribes to it and OnDisable unsubscribes, so saves do not reach a disabled
 * text.
 */
#include "game/gui/GlobalScoreText.h"

#include "game/core/ServiceLocator.h"
#include "game/economy/PlayerSaveEntity.h"
#include "game/economy/SaveEntities.h"
#include "game/gui/HudFormat.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphics.h"

namespace App::GUI {

void GlobalScoreText::OnCreate() {
    // This object's own label is looked up only when neither field is set.
    if (!uiLabel && !text) uiLabel.Set(GetComponent<Engine::Label>());
    if (auto* saves = ServiceLocator::Get<SaveSystem::SaveEntities>(false)) {
        savesOwner.Set(saves);
        playerSave = &saves->PlayerSave();
    }
}

// The owner's handle tells whether the raw pointer may still be used.
SaveSystem::PlayerSaveEntity* GlobalScoreText::PlayerSave() const { return savesOwner ? playerSave : nullptr; }

void GlobalScoreText::OnEnable() {
    if (SaveSystem::PlayerSaveEntity* save = PlayerSave())
        saved = save->OnSave.Connect([this](SaveSystem::AbstractSaveEntity&) { UpdateScore(); });
    // Saves made while disabled were missed, so the text is refreshed at once.
    UpdateScore();
}

void GlobalScoreText::OnDisable() { saved.Disconnect(); }

void GlobalScoreText::UpdateScore() {
    SaveSystem::PlayerSaveEntity* save = PlayerSave();
    if (!save) return;
    const std::string money = MoneyText(save->score);
    if (Engine::Label* l = uiLabel.Get()) l->SetText(money);
    if (Engine::Label* l = text.Get()) l->SetText(money);
}

}  // namespace App::GUI
