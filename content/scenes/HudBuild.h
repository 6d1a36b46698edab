#pragma once
// The HUD of the city: the minimap (a shared element), the gun bar (the weapon-info element), money with
// its floating messages, health, armour and the wanted stars on the panels in play, the car dashboard on
// the vehicle panel, the full map's zoom buttons and the map's icons in the world.
//
// Screen plan (canvas units, 720 high, width following the screen): the minimap and the bars below it
// in the top-left corner, above the joystick; money and the gun bar in the top-right corner beside the
// pause button, above the action buttons; the dashboard at the bottom centre, between the joystick and
// the car's pedals. Nothing overlaps the touch controls at any width from 4:3 to 20:9.
#include <string>

namespace Engine {
class GameObject;
class Scene;
class TemplateRegistry;
}  // namespace Engine

namespace App::GUI::Panels {
class MapPanel;
}

namespace Content::Scenes::Hud {

inline constexpr const char* PlayerIconPath = "Hud/PlayerIcon";
inline constexpr float MapPlaneHeight = 150.0f;  // m: the map's icons float above every roof

void RegisterHudTemplates(Engine::TemplateRegistry& templates);

// The minimap element under `shared` (a tap on it opens the full map) and the gun bar element.
Engine::GameObject& BuildMiniMapElement(Engine::Scene& scene, Engine::GameObject& shared);
Engine::GameObject& BuildWeaponInfo(Engine::Scene& scene, Engine::GameObject& shared);

struct HudPanels {
    Engine::GameObject* canvas = nullptr;  // the panels' canvas
    Engine::GameObject* miniMap = nullptr;
    Engine::GameObject* vehiclePanel = nullptr;
    Engine::GameObject* mapPage = nullptr;
    App::GUI::Panels::MapPanel* mapPanel = nullptr;
};
// Returns the HUD object the panels in play show as an extra (money, bars, stars, messages).
Engine::GameObject& BuildHud(Engine::Scene& scene, const HudPanels& panels);

}  // namespace Content::Scenes::Hud
