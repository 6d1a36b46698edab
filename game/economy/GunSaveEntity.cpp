/*
 * Builds the gun's key and registers its three fields; IsGrenade serves as the default of buyed,
 * so a stored value overrides it.
 */
#include "game/economy/GunSaveEntity.h"

namespace App::SaveSystem {

GunSaveEntity::GunSaveEntity(std::string_view parentKey, std::string_view key, App::GunType gunType, bool isGrenade,
                             Engine::PreferenceStore& preferences)
    : AbstractSaveEntity(preferences), GunType(gunType), IsGrenade(isGrenade) {
    GenerateEntityKey(parentKey, key);
    Field("buyed", buyed, IsGrenade);
    Field("ammo", ammo);
    Field("ammoReserve", ammoReserve);
}

}  // namespace App::SaveSystem
