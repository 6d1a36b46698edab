/*
 * Assembles the player's save record: its own fields, the garage slots and one entry per gun and
 * grenade type. The entity owns these children and registers them with the base class, which then
 * loads and saves them along with the record.
 */
#include "game/economy/PlayerSaveEntity.h"

#include "engine/core/Log.h"

#include <string>

namespace App::SaveSystem {

PlayerSaveEntity::PlayerSaveEntity(std::string_view parentKey, std::string_view key,
                                   Engine::PreferenceStore& preferences)
    : AbstractSaveEntity(preferences) {
    // Has to come before the children are built, since they take entityKey as the prefix of their
    // own keys.
    GenerateEntityKey(parentKey, key);
    Field("score", score);
    Field("characterIndex", characterIndex);
    Field("colorIndex", colorIndex);
    Field("armor", armor, 0.0f);
    Field("buyedClothes", buyedClothes);
    Field("wearedClothes", wearedClothes);
    // Slot 0 gets the key "garage0" below the player's key; changing the numbering would detach
    // slots from their stored values.
    for (int i = 0; i < GarageCount; ++i)
        garages[static_cast<size_t>(i)] =
            std::make_unique<GarageSaveEntity>(entityKey, "garage" + std::to_string(i), preferences);
    auto addGun = [&](App::GunType t, bool isGrenade) {
        guns.emplace_back(t, std::make_unique<GunSaveEntity>(entityKey, "Gun@" + std::string(GunTypeName(t)), t,
                                                             isGrenade, preferences));
    };
    for (App::GunType t : GunTypes) addGun(t, false);
    for (App::GunType t : GrenadeTypes) addGun(t, true);
    // Registers pointers to the heap objects, which stay put even if the guns vector reallocates.
    for (auto& g : garages) Child(*g);
    for (auto& [t, gun] : guns) Child(*gun);
}

// The returned pointer belongs to this entity. A type outside both lists gives nullptr and an
// error, which shows the number when the type has no name.
GunSaveEntity* PlayerSaveEntity::GetGunSave(App::GunType gunType) const {
    for (const auto& [t, gun] : guns)
        if (t == gunType) return gun.get();
    Engine::Log::Error("Gun type '{}' is unsupported.", GunTypeName(gunType).empty()
                                                            ? std::to_string(static_cast<int>(gunType))
                                                            : std::string(GunTypeName(gunType)));
    return nullptr;
}

}  // namespace App::SaveSystem
