#pragma once
// One gun or throwable of the player's inventory, keyed "Gun@{GunType name}".
#include "game/core/GunType.h"
#include "game/economy/AbstractSaveEntity.h"

namespace App::SaveSystem {

class GunSaveEntity : public AbstractSaveEntity {
public:
    GunSaveEntity(std::string_view parentKey, std::string_view key, App::GunType gunType, bool isGrenade,
                  Engine::PreferenceStore& store = Engine::PreferenceStore::Instance());

    const App::GunType GunType;
    const bool IsGrenade;
    bool buyed = false;   // owned; throwables count as owned on a fresh store
    int ammo = 0;         // cartridges in the weapon; for a throwable, the number carried
    int ammoReserve = 0;  // spare cartridges
};

}  // namespace App::SaveSystem
