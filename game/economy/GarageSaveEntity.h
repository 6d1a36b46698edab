#pragma once
// One garage slot: whether a vehicle is parked and which catalogue template it is.
#include "game/economy/AbstractSaveEntity.h"

namespace App::SaveSystem {

class GarageSaveEntity : public AbstractSaveEntity {
public:
    GarageSaveEntity(std::string_view parentKey, std::string_view key,
                     Engine::PreferenceStore& store = Engine::PreferenceStore::Instance());

    bool vehicleInside = false;
    std::string templateTid;  // stored as "prefabTid"
};

}  // namespace App::SaveSystem
