#pragma once
// The on-screen control names of the scene contract: every button and axis the game reads or the
// layouts and bindings write. Game code names controls only through these constants, so a misspelt
// name does not compile; DeclareAll gives the same table to the kit, which then refuses (and logs once)
// any other name a layout, a bindings file or a script tries to use.
#include <span>
#include <string_view>

namespace Engine {
class TouchControls;
}

namespace App::Controls {

// Buttons (pressed this frame, held).
inline constexpr std::string_view AttackButton = "AttackButton";
inline constexpr std::string_view JumpButton = "JumpButton";
inline constexpr std::string_view VehicleButton = "VehicleButton";
inline constexpr std::string_view Kick = "kick";
inline constexpr std::string_view GrenadeButton = "GrenadeButton";
inline constexpr std::string_view SwitchGrenadeButton = "SwitchGrenadeButton";
inline constexpr std::string_view SwitchWeaponButton = "SwitchWeaponButton";
inline constexpr std::string_view RopeButton = "RopeButton";
inline constexpr std::string_view FlyButton = "FlyButton";
inline constexpr std::string_view FlyUpButton = "FlyUpButton";
inline constexpr std::string_view FlyDownButton = "FlyDownButton";
inline constexpr std::string_view LaserEyes = "oci";
inline constexpr std::string_view StartShoppingButton = "StartShoppingButton";
inline constexpr std::string_view GarageDoorsButton = "GarageDoorsButton";
inline constexpr std::string_view SteerLeftButton = "SteerLeftButton";
inline constexpr std::string_view SteerRightButton = "SteerRightButton";
inline constexpr std::string_view VehicleForwardButton = "VehicleForwardButton";
inline constexpr std::string_view VehicleBackButton = "VehicleBackButton";
inline constexpr std::string_view WaterShootButton = "WaterShootButton";
inline constexpr std::string_view MiniGunButton = "MiniGunButton";
inline constexpr std::string_view CameraPad = "CameraPad";

// Axes (-1..1).
inline constexpr std::string_view HorizontalJoystick = "HorizontalJoystick";  // move, right positive
inline constexpr std::string_view VerticalJoystick = "VerticalJoystick";      // move, forward positive
inline constexpr std::string_view Horizontal = "Horizontal";                  // view turn
inline constexpr std::string_view Vertical = "Vertical";                      // view pitch

std::span<const std::string_view> Buttons();
std::span<const std::string_view> Axes();
bool IsButton(std::string_view name);
bool IsAxis(std::string_view name);

// Gives the kit the table: from then on it answers only these names.
void DeclareAll(Engine::TouchControls& kit);

}  // namespace App::Controls
