#include "game/economy/SaveEntities.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/ServiceLocator.h"
#include "game/economy/ConfigContainer.h"

namespace App::SaveSystem {

std::string SaveEntities::PlayerRootKey(GameTitle title) {
    switch (title) {
        case GameTitle::Brassik: return "SaveRootBrassik";
        case GameTitle::Tallow: return "SaveRootTallow";
        default: return "SaveRoot";
    }
}

void SaveEntities::OnCreate() {
    if (!initialized) Init();
}

void SaveEntities::Init() {
    // Users hold references to the entities for the life of the scene, so the tree is built only once.
    if (playerSave) return;
    initialized = true;
    GameTitle title = GameTitle::Unspecified;
    // A missing configuration is reported (by the registry or the container) rather than silently
    // falling back: the plain root is then used, which is a different save for the suffixed editions.
    if (auto* config = ServiceLocator::Get<ConfigContainer>()) {
        if (const GameConfigAsset* asset = config->GameConfig()) title = asset->title;
    }
    Engine::PreferenceStore& s = store ? *store : Engine::PreferenceStore::Instance();
    playerSave = std::make_unique<PlayerSaveEntity>(PlayerRootKey(title), "playerSave", s);
    playerSave->Load();
    settingsSave = std::make_unique<SettingsSaveEntity>("SaveRoot", "settingsSave", s);
    settingsSave->Load();
}

PlayerSaveEntity& SaveEntities::PlayerSave() {
    if (!initialized) Init();
    return *playerSave;
}

SettingsSaveEntity& SaveEntities::SettingsSave() {
    if (!initialized) Init();
    return *settingsSave;
}

void SaveEntities::Dump() {
    PlayerSave().Dump();
    SettingsSave().Dump();
}

}  // namespace App::SaveSystem
