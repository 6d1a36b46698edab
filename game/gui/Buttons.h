#pragma once
// Small components that connect on-screen buttons to the panel switch, the pause service, scene loading
// and the weapon inventory. Each finds its services when first used and its Button on its own object.
#include "game/core/IPanels.h"

#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

namespace App::GUI {

// A component that binds itself to the Button on its object at creation.
class ClickButton : public Engine::Component {
public:
    void OnCreate() override;
    virtual void Clicked() = 0;
};

class PauseButton : public ClickButton {
public:
    void Clicked() override;
};

class ResumeButton : public ClickButton {
public:
    void Clicked() override;
};

class ShowPanelButton : public ClickButton {
public:
    PanelType panelType = PanelType::Unknown;
    void Clicked() override;
};

class PlayGameButton : public ClickButton {
public:
    void Clicked() override;
};

class MenuSceneButton : public ClickButton {
public:
    void Clicked() override;
};

class SwitchWeaponButton : public ClickButton {
public:
    void Clicked() override;
};

// Pointer-down buttons of the map.
class ShowMapButton : public Engine::PointerHandler {
public:
    ShowMapButton() : Engine::PointerHandler(Engine::PointerEvents::Down) {}
    void OnPointerDown(const Engine::PointerEventData&) override;
};

class ExitMapButton : public Engine::PointerHandler {
public:
    ExitMapButton() : Engine::PointerHandler(Engine::PointerEvents::Down) {}
    void OnPointerDown(const Engine::PointerEventData&) override;
    // The panel that fits the hero's current mode: the car, bicycle or helicopter controls while he
    // rides one, the flight controls while flying (when the scene has them), else the on-foot controls.
    static PanelType PanelForHero();
};

}  // namespace App::GUI
