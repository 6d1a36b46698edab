/*
 * Builds the slot's key, then registers its two members so that the base class can load and save
 * them.
 */
#include "game/economy/GarageSaveEntity.h"

namespace App::SaveSystem {

GarageSaveEntity::GarageSaveEntity(std::string_view parentKey, std::string_view key,
                                   Engine::PreferenceStore& preferences)
    : AbstractSaveEntity(preferences) {
    GenerateEntityKey(parentKey, key);
    Field("vehicleInside", vehicleInside, false);
    Field("prefabTid", templateTid);
}

}  // namespace App::SaveSystem
