#pragma once
// The panels: one screen's worth of controls each, switched by PanelsManager. A panel keeps a list of the
// shared elements (SharedGui) it lets stay visible and shows some of them when it becomes active.
#include "game/core/IPanels.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace Engine {
class Camera;
class GameObject;
}  // namespace Engine

class MoveMap;

namespace App::Player {
class AbstractVehicleDriver;
class GrenadeThrowController;
class VehicleHandleSensor;
}  // namespace App::Player

namespace App::GUI {
class SharedGui;
}

namespace App::GUI::Panels {

class AbstractPanel : public Engine::Component {
public:
    std::vector<Engine::Handle<Engine::GameObject>> extraPanels;  // shown and hidden with the panel
    std::vector<SharedGuiType> sharedGuiTypes;                    // shared elements kept visible
    Engine::Handle<SharedGui> sharedGui;

    virtual PanelType GetPanelType() const = 0;
    bool Keeps(SharedGuiType type) const;
    void OnCreate() override;

protected:
    SharedGui* Shared();
    // Shows the shared element when it exists.
    void ShowShared(SharedGuiType type);
    void SetShared(SharedGuiType type, bool visible);
};

// On-foot controls: keeps every shared element.
class GamePanel : public AbstractPanel {
public:
    Engine::Handle<Engine::GameObject> startShopingButton, garageDoorsButton, grenadeButton;

    GamePanel();
    PanelType GetPanelType() const override { return PanelType::Game; }
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;

private:
    Engine::Handle<App::Player::AbstractVehicleDriver> carDriver, bikeDriver;
    Engine::Handle<App::Player::VehicleHandleSensor> vehicleSensor;
    Engine::Handle<App::Player::GrenadeThrowController> grenadeController;
    void FindHeroParts();
    // Its own throw button shows while the grenade controller holds a throwable.
    void ShowGrenadeButton();
    bool heroFound = false;
};

class VehiclePanel : public AbstractPanel {
public:
    Engine::Handle<Engine::GameObject> attackButton;  // the fire truck's cannon
    VehiclePanel();
    PanelType GetPanelType() const override { return PanelType::Vehicle; }
    void OnEnable() override;
    void OnFrame() override;
};

class BicyclePanel : public AbstractPanel {
public:
    BicyclePanel();
    PanelType GetPanelType() const override { return PanelType::Bicycle; }
    void OnEnable() override;
    void OnFrame() override;
};

class HelicopterPanel : public AbstractPanel {
public:
    HelicopterPanel();
    PanelType GetPanelType() const override { return PanelType::Helicopter; }
    void OnEnable() override;
    void OnFrame() override;
};

// The full-screen map: the game runs at 0.001 while it is open.
class MapPanel : public AbstractPanel {
public:
    static constexpr float MapTimeScale = 0.001f;
    Engine::Handle<MoveMap> moveMap;
    Engine::Handle<Engine::Camera> bigMapView;

    PanelType GetPanelType() const override { return PanelType::Map; }
    void OnEnable() override;
    void OnDisable() override;
    // Adds `value` to the map camera's orthographic size (the zoom buttons); kept above a small minimum.
    void ZoomMap(float value);
};

// A panel whose type and shared elements are set in the scene (pause, menus, shops, death screens).
class BasicPanel : public AbstractPanel {
public:
    PanelType panelType = PanelType::Unknown;
    std::vector<SharedGuiType> visibleSharedGuiTypes;

    PanelType GetPanelType() const override { return panelType; }
    void OnCreate() override;
    void OnEnable() override;
};

}  // namespace App::GUI::Panels
