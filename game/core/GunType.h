#pragma once
// Kinds of guns and throwables. The names are stored: each gun entry of the save is keyed by its name,
// so names and values never change.
#include <optional>
#include <string_view>

namespace App {

enum class GunType : int {
    Unknown = 0,  // bare hands
    Pistol = 1,
    Cq16 = 2,
    Rpg = 3,
    Revolver = 4,
    Carbine = 5,
    Qk47 = 6,
    Minigun = 7,
    Shotgun = 8,
    Grenade = 9,   // thrown
    Molotov = 10,  // thrown
    Flamethrower = 11,
};

inline constexpr int GunTypeCount = 12;

// "Pistol"; "" for a value outside the enumeration.
std::string_view GunTypeName(GunType type);
// The value whose name is exactly `name` (case-sensitive), or nullopt.
std::optional<GunType> ParseGunType(std::string_view name);
bool IsGrenadeKind(GunType type);

}  // namespace App
