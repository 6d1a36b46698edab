/*
 * Holds the guns and the throwables as two constant tables. Each accessor returns a reference to
 * its own function-local static vector, built on the first call and kept until the program ends,
 * so callers can hold on to the reference without copying the strings.
 */
#include "content/weapons/GunDef.h"

namespace Content::Weapons {

using App::GunType;

// Rows are filled by position, so the order of the values matters and swapping two numbers of the
// same type would still compile. The Qk47, Rpg and Flamethrower rows end with a colour; the others
// stop after the size.
const std::vector<GunDef>& GunDefs() {
    // Magazines and reserves are the shop's full gun and its starting spares; rates in seconds.
    static const std::vector<GunDef> defs = {
        {GunType::Pistol, "Weapons/Pistol", "Pickups/PistolLoad", "Pistol", false, 0.15f, 12, 48, 1.0f,
         {0.04f, 0.12f, 0.2f}},
        {GunType::Revolver, "Weapons/Revolver", "Pickups/RevolverLoad", "Revolver", false, 0.3f, 6, 24, 1.5f,
         {0.05f, 0.13f, 0.26f}},
        {GunType::Cq16, "Weapons/Cq16", "Pickups/Cq16Load", "CQ16", true, 0.05f, 30, 90, 1.8f, {0.06f, 0.16f, 0.7f}},
        {GunType::Qk47, "Weapons/Qk47", "Pickups/Qk47Load", "QK47", true, 0.06f, 30, 90, 2.0f, {0.06f, 0.17f, 0.75f},
         {0.3f, 0.2f, 0.1f, 1.0f}},
        {GunType::Carbine, "Weapons/Carbine", "Pickups/CarbineLoad", "Carbine", false, 0.2f, 10, 40, 1.6f,
         {0.05f, 0.12f, 0.85f}},
        {GunType::Shotgun, "Weapons/Shotgun", "Pickups/ShotgunLoad", "Shotgun", false, 0.45f, 8, 24, 2.2f,
         {0.06f, 0.12f, 0.8f}},
        {GunType::Minigun, "Weapons/Minigun", "Pickups/MinigunLoad", "Minigun", true, 0.025f, 200, 400, 3.0f,
         {0.18f, 0.18f, 0.9f}},
        {GunType::Rpg, "Weapons/Rpg", "Pickups/RpgLoad", "RPG", false, 0.6f, 1, 5, 2.5f, {0.12f, 0.12f, 1.0f},
         {0.25f, 0.3f, 0.2f, 1.0f}},
        {GunType::Flamethrower, "Weapons/Flamethrower", "Pickups/FlamethrowerLoad", "Flamethrower", true, 0.05f, 100, 200,
         2.5f, {0.14f, 0.2f, 0.8f}, {0.55f, 0.1f, 0.08f, 1.0f}},
    };
    return defs;
}

const std::vector<ThrowableDef>& ThrowableDefs() {
    // Values follow ThrowableDef's member order: gun type, path, icon, mass, radius, colour.
    // BuildThrowable would draw the second entry 0.14 across, twice its radius.
    static const std::vector<ThrowableDef> defs = {
        {GunType::Grenade, "Weapons/Grenade", "ui/icons/grenade.png", 0.4f, 0.06f, {0.25f, 0.35f, 0.2f, 1.0f}},
        {GunType::Molotov, "Weapons/Molotov", "ui/icons/molotov.png", 0.6f, 0.07f, {0.45f, 0.7f, 0.3f, 1.0f}},
    };
    return defs;
}

}  // namespace Content::Weapons
