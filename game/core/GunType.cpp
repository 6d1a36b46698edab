/*
 * Converts between gun kinds and their names through one table, which GunTypeName indexes and
 * ParseGunType searches.
 */
#include "game/core/GunType.h"

#include <array>

namespace App {
namespace {

// Indexed by the enum's value, so the order must match GunType: entry 3 is "Rpg". A list that is
// too short still compiles and leaves empty names at the end.
constexpr std::array<std::string_view, GunTypeCount> Names = {"Unknown",  "Pistol",  "Cq16",    "Rpg",
                                                              "Revolver", "Carbine", "Qk47",    "Minigun",
                                                              "Shotgun",  "Grenade", "Molotov", "Flamethrower"};

}  // namespace

std::string_view GunTypeName(GunType type) {
    const int v = static_cast<int>(type);
    if (v < 0 || v >= GunTypeCount) return {};
    return Names[static_cast<size_t>(v)];
}

std::optional<GunType> ParseGunType(std::string_view name) {
    for (int i = 0; i < GunTypeCount; ++i)
        if (Names[static_cast<size_t>(i)] == name) return static_cast<GunType>(i);
    // Distinct from the text "Unknown", which parses to GunType::Unknown.
    return std::nullopt;
}

bool IsGrenadeKind(GunType type) { return type == GunType::Grenade || type == GunType::Molotov; }

}  // namespace App
