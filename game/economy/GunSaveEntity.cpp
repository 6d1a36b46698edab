#include "game/economy/GunSaveEntity.h"

#include "engine/core/Log.h"

namespace App::SaveSystem {

GunSaveEntity::GunSaveEntity(std::string_view parentKey, std::string_view key, App::GunType gunType, bool isGrenade,
                             Engine::PreferenceStore& store)
    : AbstractSaveEntity(store), GunType(gunType), IsGrenade(isGrenade) {
    GenerateEntityKey(parentKey, key);
}

void GunSaveEntity::LoadData() {
    buyed = GetBool("buyed", IsGrenade);
    ammo = GetInt("ammo");
    ammoReserve = GetInt("ammoReserve");
}

void GunSaveEntity::SaveData(bool) {
    SaveParam("buyed", buyed);
    SaveParam("ammo", ammo);
    SaveParam("ammoReserve", ammoReserve);
}

void GunSaveEntity::Delete() {
    DeleteParam("buyed");
    DeleteParam("ammo");
    DeleteParam("ammoReserve");
}

void GunSaveEntity::Dump() const {
    Engine::Log::Info("{} buyed: {}, ammo: {}, ammoReserve: {}", entityKey, buyed, ammo, ammoReserve);
}

}  // namespace App::SaveSystem
