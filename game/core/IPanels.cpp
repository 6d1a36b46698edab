/*
 * Translates panel and shared element types to names by indexing tables with the enum value, and
 * panel text back to a type by searching the same table.
 */
#include "game/core/IPanels.h"

#include <array>
#include <charconv>

namespace App::GUI {
namespace {

// Entries must stay in the enum's numeric order. One name too few still compiles and leaves a
// nullptr at the end, which ParsePanelType cannot compare.
constexpr std::array<const char*, PanelTypeCount> PanelNames = {
    "Unknown",  "Game",       "Vehicle", "ClothesShop", "GunShop",           "Pause", "Dead", "Busted", "Map",
    "MainMenu", "Helicopter", "Bicycle", "Options",     "CharacterSelector", "Flying"};
constexpr std::array<const char*, SharedGuiTypeCount> SharedNames = {
    "VehicleButton", "MiniMap",   "PauseButton",         "WeaponInfo",    "LeftJoystick", "Crosshair",
    "MissionText",   "FlyButton", "SwitchGrenadeButton", "GrenadeButton", "LaserButton"};

}  // namespace

const char* PanelTypeName(PanelType type) {
    const auto i = static_cast<int32_t>(type);
    return i >= 0 && i < PanelTypeCount ? PanelNames[static_cast<size_t>(i)] : "";
}

const char* SharedGuiTypeName(SharedGuiType type) {
    const auto i = static_cast<int32_t>(type);
    return i >= 0 && i < SharedGuiTypeCount ? SharedNames[static_cast<size_t>(i)] : "";
}

bool ParsePanelType(std::string_view text, PanelType& out) {
    for (size_t i = 0; i < PanelNames.size(); ++i)
        if (text == PanelNames[i]) {
            out = static_cast<PanelType>(i);
            return true;
        }
    // The number must fill the whole text: "12" gives Options, while "12a", "15" and "" return
    // false and leave out untouched.
    int n = -1;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size() || n < 0 || n >= PanelTypeCount) return false;
    out = static_cast<PanelType>(n);
    return true;
}

}  // namespace App::GUI
