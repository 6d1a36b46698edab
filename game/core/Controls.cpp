/*
 * Holds the control names in two compile-time arrays and serves them as spans, as exact-match
 * tests and as the declaration handed to the touch kit.
 */
#include "game/core/Controls.h"

#include "engine/input/TouchControls.h"

#include <algorithm>
#include <array>

namespace App::Controls {
namespace {

// A constant added to the header must also be listed here or in AxisTable; otherwise IsButton and
// IsAxis deny it and DeclareAll does not pass it on.
constexpr std::array ButtonTable = {
    AttackButton,       JumpButton,          VehicleButton,    Kick,
    GrenadeButton,      SwitchGrenadeButton, RopeButton,       FlyButton,
    FlyUpButton,        FlyDownButton,       LaserEyes,        StartShoppingButton,
    GarageDoorsButton,  SteerLeftButton,     SteerRightButton, VehicleForwardButton,
    VehicleBackButton,  WaterShootButton,    MiniGunButton,    CameraPad,
    SwitchWeaponButton,
};
constexpr std::array AxisTable = {HorizontalJoystick, VerticalJoystick, Horizontal, Vertical};

}  // namespace

// The span views an array of static storage, so callers may keep it.
std::span<const std::string_view> Buttons() { return ButtonTable; }
std::span<const std::string_view> Axes() { return AxisTable; }
bool IsButton(std::string_view name) {
    return std::find(ButtonTable.begin(), ButtonTable.end(), name) != ButtonTable.end();
}
bool IsAxis(std::string_view name) { return std::find(AxisTable.begin(), AxisTable.end(), name) != AxisTable.end(); }

void DeclareAll(Engine::TouchControls& kit) { kit.DeclareControls(Buttons(), Axes()); }

}  // namespace App::Controls
