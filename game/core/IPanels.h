#pragma once
// The panel switch as gameplay sees it. The GUI's PanelsManager implements it; gameplay (drivers, the
// respawner, the crime manager, flight) never includes GUI headers and asks the service registry instead:
//
//   if (auto* panels = App::ServiceLocator::Get<App::IPanels>(false)) panels->ShowPanel(App::GUI::PanelType::Vehicle);
#include "engine/core/Component.h"

#include <cstdint>
#include <string_view>

namespace App::GUI {

enum class PanelType : int32_t {
    Unknown = 0,
    Game = 1,
    Vehicle = 2,
    ClothesShop = 3,
    GunShop = 4,
    Pause = 5,
    Dead = 6,
    Busted = 7,
    Map = 8,
    MainMenu = 9,
    Helicopter = 10,
    Bicycle = 11,
    Options = 12,
    CharacterSelector = 13,
    Flying = 14,
};
inline constexpr int PanelTypeCount = 15;

// One value per shared element of the panels.
enum class SharedGuiType : int32_t {
    VehicleButton = 0,
    MiniMap = 1,
    PauseButton = 2,
    WeaponInfo = 3,
    LeftJoystick = 4,
    Crosshair = 5,
    MissionText = 6,
    FlyButton = 7,
    SwitchGrenadeButton = 8,
    GrenadeButton = 9,
    LaserButton = 10,
};
inline constexpr int SharedGuiTypeCount = 11;

// "Game", "Vehicle", ...; "" for a value outside the enumeration.
const char* PanelTypeName(PanelType type);
const char* SharedGuiTypeName(SharedGuiType type);
// By name (case-sensitive) or by number; false for anything else.
bool ParsePanelType(std::string_view text, PanelType& out);

}  // namespace App::GUI

namespace App {

class IPanels : public Engine::Component {
public:
    virtual void ShowPanel(GUI::PanelType type) = 0;
    // Whether any panel of the scene has that type.
    virtual bool HasPanel(GUI::PanelType type) const = 0;
    // True when a panel is active and has that type.
    virtual bool CompareActivePanel(GUI::PanelType type) const = 0;
    // The active panel's type; Unknown when none is active.
    virtual GUI::PanelType ActivePanelType() const = 0;
};

}  // namespace App
