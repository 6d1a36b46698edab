#include "game/economy/GarageSaveEntity.h"

#include "engine/core/Log.h"

namespace App::SaveSystem {

GarageSaveEntity::GarageSaveEntity(std::string_view parentKey, std::string_view key, Engine::PreferenceStore& store)
    : AbstractSaveEntity(store) {
    GenerateEntityKey(parentKey, key);
}

void GarageSaveEntity::LoadData() {
    vehicleInside = GetBool("vehicleInside", false);
    templateTid = GetString("prefabTid");
}

void GarageSaveEntity::SaveData(bool) {
    SaveParam("vehicleInside", vehicleInside);
    SaveParam("prefabTid", std::string_view(templateTid));
}

void GarageSaveEntity::Delete() {
    DeleteParam("vehicleInside");
    DeleteParam("prefabTid");
}

void GarageSaveEntity::Dump() const {
    Engine::Log::Info("{} vehicleInside: {}, prefabTid: {}", entityKey, vehicleInside, templateTid);
}

}  // namespace App::SaveSystem
