#pragma once
// The player's saved state: money, chosen character and colour, armour, clothes, four garages and eleven
// gun entries (the nine guns of GunTypes in order, then Grenade, then Molotov). Loading, saving, deleting
// and dumping walk the children in that order. Save(true) writes 6 + 4*2 + 11*3 = 47 params.
#include "game/core/GunType.h"
#include "game/economy/AbstractSaveEntity.h"
#include "game/economy/GarageSaveEntity.h"
#include "game/economy/GunSaveEntity.h"

#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace App::SaveSystem {

class PlayerSaveEntity : public AbstractSaveEntity {
public:
    static constexpr std::array<App::GunType, 9> GunTypes = {
        App::GunType::Pistol,  App::GunType::Revolver, App::GunType::Cq16,
        App::GunType::Qk47,    App::GunType::Carbine,  App::GunType::Shotgun,
        App::GunType::Minigun, App::GunType::Rpg,      App::GunType::Flamethrower};
    static constexpr std::array<App::GunType, 2> GrenadeTypes = {App::GunType::Grenade, App::GunType::Molotov};
    static constexpr int GarageCount = 4;

    PlayerSaveEntity(std::string_view parentKey, std::string_view key,
                     Engine::PreferenceStore& store = Engine::PreferenceStore::Instance());

    // nullptr and an error for a type without an entry (Unknown).
    GunSaveEntity* GetGunSave(App::GunType gunType) const;
    // The gun entries in enumeration order.
    const std::vector<std::pair<App::GunType, std::unique_ptr<GunSaveEntity>>>& Guns() const { return guns; }
    GarageSaveEntity& Garage(int index) const { return *garages[static_cast<size_t>(index)]; }

    int score = 0;  // money, whole dollars
    int characterIndex = 0;
    int colorIndex = 0;
    float armor = 0.0f;  // 0..1, 1 = a full vest
    OrderedStringSet buyedClothes;
    OrderedStringSet wearedClothes;

private:
    std::vector<std::pair<App::GunType, std::unique_ptr<GunSaveEntity>>> guns;
    std::array<std::unique_ptr<GarageSaveEntity>, GarageCount> garages;
};

}  // namespace App::SaveSystem
