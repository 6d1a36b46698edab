#pragma once
// Small builders for the screens of the menu and the city: boxes, labels, buttons and the loading screen,
// on canvases of 1280 x 720 units.
#include "engine/ui/Graphics.h"

#include <glm/vec2.hpp>

#include <string>

namespace Engine {
class Button;
class GameObject;
class Scene;
class Slider;
}  // namespace Engine

namespace Content::Scenes::Gui {

inline const Engine::Color PanelShade{0.02f, 0.03f, 0.06f, 0.72f};
inline const Engine::Color ButtonColor{0.16f, 0.42f, 0.80f, 0.95f};
inline const Engine::Color TextColor{1.0f, 1.0f, 1.0f, 1.0f};

Engine::GameObject& Canvas(Engine::Scene& scene, const std::string& name, int sortOrder);
// An empty object that fills its parent (a panel's root).
Engine::GameObject& Fill(Engine::Scene& scene, Engine::GameObject& parent, const std::string& name);
// A coloured box anchored at `anchor` of the parent, its centre `at` units from there.
Engine::GameObject& Box(Engine::Scene& scene, Engine::GameObject& parent, const std::string& name, glm::vec2 anchor,
                        glm::vec2 at, glm::vec2 size, Engine::Color color);
Engine::Label& Text(Engine::Scene& scene, Engine::GameObject& parent, const std::string& text, float fontSize,
                    const std::string& name = "Label");
// A box with a Button and a centred label.
Engine::GameObject& ButtonBox(Engine::Scene& scene, Engine::GameObject& parent, const std::string& name,
                              const std::string& label, glm::vec2 anchor, glm::vec2 at, glm::vec2 size);
// A horizontal slider with a fill, 0..1.
Engine::Slider& SliderBox(Engine::Scene& scene, Engine::GameObject& parent, const std::string& name, glm::vec2 anchor,
                          glm::vec2 at, glm::vec2 size);
// The loading screen (hidden): a dark cover, "加载中..." and the bar. Returns the screen; `bar` is set.
Engine::GameObject& LoadingScreen(Engine::Scene& scene, Engine::GameObject& canvas, Engine::Slider*& bar);

}  // namespace Content::Scenes::Gui
