#include "game/economy/SettingsSaveEntity.h"

#include "engine/core/Log.h"

namespace App::SaveSystem {

SettingsSaveEntity::SettingsSaveEntity(std::string_view parentKey, std::string_view key, Engine::PreferenceStore& store)
    : AbstractSaveEntity(store) {
    GenerateEntityKey(parentKey, key);
}

void SettingsSaveEntity::LoadData() {
    screenSensitivyX = GetFloat("screenSensitivyX", DefaultSensitivity);
    screenSensitivyY = GetFloat("screenSensitivyY", DefaultSensitivity);
}

void SettingsSaveEntity::SaveData(bool) {
    SaveParam("screenSensitivyX", screenSensitivyX);
    SaveParam("screenSensitivyY", screenSensitivyY);
}

void SettingsSaveEntity::Delete() {
    DeleteParam("screenSensitivyX");
    DeleteParam("screenSensitivyY");
}

void SettingsSaveEntity::Dump() const {
    Engine::Log::Info("{} screenSensitivyX: {}, screenSensitivyY: {}", entityKey, screenSensitivyX, screenSensitivyY);
}

}  // namespace App::SaveSystem
