#pragma once
// Scene service that builds the save tree once, loads it from the preference store and hands the player
// and settings entities to everyone else. After Init the in-memory fields are the truth; users change
// them in place and save right after. The player's root key depends on the edition in the game
// configuration: "SaveRoot" + "Tallow" / "Brassik" for those titles, plain "SaveRoot" otherwise.
#include "engine/core/Component.h"
#include "engine/platform/PreferenceStore.h"
#include "game/economy/GameTitle.h"
#include "game/economy/PlayerSaveEntity.h"
#include "game/economy/SettingsSaveEntity.h"

#include <memory>
#include <string>

namespace App::SaveSystem {

class SaveEntities : public Engine::Component {
public:
    static std::string PlayerRootKey(GameTitle title);

    void OnCreate() override;

    // Both run Init first if it has not run (a request may come before this component's creation).
    PlayerSaveEntity& PlayerSave();
    SettingsSaveEntity& SettingsSave();

    void Init();
    void Dump();

    // The store the tree reads and writes; the process store unless a scene or test sets another.
    Engine::PreferenceStore* store = &Engine::PreferenceStore::Instance();
    bool initialized = false;

private:
    std::unique_ptr<PlayerSaveEntity> playerSave;
    std::unique_ptr<SettingsSaveEntity> settingsSave;
};

}  // namespace App::SaveSystem
