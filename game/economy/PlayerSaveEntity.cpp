#include "game/economy/PlayerSaveEntity.h"

#include "engine/core/Log.h"

#include <string>

namespace App::SaveSystem {

PlayerSaveEntity::PlayerSaveEntity(std::string_view parentKey, std::string_view key, Engine::PreferenceStore& store)
    : AbstractSaveEntity(store) {
    GenerateEntityKey(parentKey, key);
    for (int i = 0; i < GarageCount; ++i)
        garages[static_cast<size_t>(i)] =
            std::make_unique<GarageSaveEntity>(entityKey, "garage" + std::to_string(i), store);
    auto addGun = [&](App::GunType t, bool isGrenade) {
        guns.emplace_back(t, std::make_unique<GunSaveEntity>(entityKey, "Gun@" + std::string(GunTypeName(t)), t,
                                                             isGrenade, store));
    };
    for (App::GunType t : GunTypes) addGun(t, false);
    for (App::GunType t : GrenadeTypes) addGun(t, true);
}

GunSaveEntity* PlayerSaveEntity::GetGunSave(App::GunType gunType) const {
    for (const auto& [t, gun] : guns)
        if (t == gunType) return gun.get();
    Engine::Log::Error("Gun type '{}' is unsupported.", GunTypeName(gunType).empty()
                                                            ? std::to_string(static_cast<int>(gunType))
                                                            : std::string(GunTypeName(gunType)));
    return nullptr;
}

void PlayerSaveEntity::LoadData() {
    score = GetInt("score");
    characterIndex = GetInt("characterIndex");
    colorIndex = GetInt("colorIndex");
    armor = GetFloat("armor", 0.0f);
    buyedClothes = GetStringHashSet("buyedClothes");
    wearedClothes = GetStringHashSet("wearedClothes");
    for (auto& g : garages) g->Load();
    for (auto& [t, gun] : guns) gun->Load();
}

void PlayerSaveEntity::SaveData(bool includeChildren) {
    SaveParam("score", score);
    SaveParam("characterIndex", characterIndex);
    SaveParam("colorIndex", colorIndex);
    SaveParam("armor", armor);
    SaveParam("buyedClothes", buyedClothes);
    SaveParam("wearedClothes", wearedClothes);
    if (!includeChildren) return;
    for (auto& g : garages) g->Save(true);
    for (auto& [t, gun] : guns) gun->Save(true);
}

void PlayerSaveEntity::Delete() {
    for (const char* p : {"score", "characterIndex", "colorIndex", "armor", "buyedClothes", "wearedClothes"})
        DeleteParam(p);
    for (auto& g : garages) g->Delete();
    for (auto& [t, gun] : guns) gun->Delete();
}

void PlayerSaveEntity::Dump() const {
    Engine::Log::Info(
        "{} score: {}, characterIndex: {}, colorIndex: {}, armor: {}, buyedClothes(Count): {}, wearedClothes(Count): {}",
        entityKey, score, characterIndex, colorIndex, armor, buyedClothes.Count(), wearedClothes.Count());
    for (auto& g : garages) g->Dump();
    for (auto& [t, gun] : guns) gun->Dump();
}

}  // namespace App::SaveSystem
