#pragma once
// One garage slot: whether a vehicle is parked and which catalogue template it is.
#include "game/economy/AbstractSaveEntity.h"

namespace App::SaveSystem {

class GarageSaveEntity : public AbstractSaveEntity {
public:
    GarageSaveEntity(std::string_view parentKey, std::string_view key,
                     Engine::PreferenceStore& store = Engine::PreferenceStore::Instance());

    void Delete() override;
    void Dump() const override;

    bool vehicleInside = false;
    std::string templateTid;  // stored as "prefabTid"

protected:
    void SaveData(bool includeChildren) override;
    void LoadData() override;
};

}  // namespace App::SaveSystem
