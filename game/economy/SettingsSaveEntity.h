#pragma once
// The touch-look sensitivities, shared by every edition (no title suffix).
#include "game/economy/AbstractSaveEntity.h"

namespace App::SaveSystem {

class SettingsSaveEntity : public AbstractSaveEntity {
public:
    static constexpr float DefaultSensitivity = 0.38f;

    SettingsSaveEntity(std::string_view parentKey, std::string_view key,
                       Engine::PreferenceStore& store = Engine::PreferenceStore::Instance());

    float screenSensitivyX = DefaultSensitivity;
    float screenSensitivyY = DefaultSensitivity;
};

}  // namespace App::SaveSystem
