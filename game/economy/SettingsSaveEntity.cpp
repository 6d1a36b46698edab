/*
 * Sets up the settings entity: its key is generated first, then both sensitivities are declared as
 * fields with the same default, 0.38.
 */
#include "game/economy/SettingsSaveEntity.h"

namespace App::SaveSystem {

SettingsSaveEntity::SettingsSaveEntity(std::string_view parentKey, std::string_view key,
                                       Engine::PreferenceStore& preferences)
    : AbstractSaveEntity(preferences) {
    GenerateEntityKey(parentKey, key);
    Field("screenSensitivyX", screenSensitivyX, DefaultSensitivity);
    Field("screenSensitivyY", screenSensitivyY, DefaultSensitivity);
}

}  // namespace App::SaveSystem
