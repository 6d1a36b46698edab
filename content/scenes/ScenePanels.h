#pragma once
// The panels of the city (game, vehicle, bicycle, helicopter, flight, map, pause, death, arrest, shops)
// and the menu scene "Menu" (build position 1): the city seen from the menu camera, the main menu, the
// options and the loading bar, with the background music.
namespace Engine {
class Scene;
}

namespace Content::Scenes {

inline constexpr const char* MenuSceneName = "Menu";
inline constexpr int MenuSceneBuildIndex = 1;

// Adds the panel switch, the shared elements (the touch controls' buttons among them), the pause service
// and scene loading to the city. After the touch controls are built.
void BuildCityPanels(Engine::Scene& scene);
void BuildMenuScene(Engine::Scene& scene);
// Registers "Menu" at build position 1, with the city's preparation steps (its backdrop is the city).
void RegisterMenuScene();

}  // namespace Content::Scenes
