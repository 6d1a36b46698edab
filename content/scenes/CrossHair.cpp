/*
 * Builds the aiming mark from plain UI images on a canvas of its own, then a separate root object
 * that carries the VirtualTarget component. The tags are defined first, since both the cross and
 * the target object are tagged here. Nothing is returned to the caller.
 */
#include "content/scenes/CrossHair.h"

#include "game/core/Tags.h"
#include "game/gui/VirtualTarget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/UiRect.h"

namespace Content::Scenes {

void PlaceCrossHair(Engine::Scene& scene) {
    App::Tags::DefineAll();
    Engine::GameObject& canvasObject = scene.CreateObject("CrossHairCanvas");
    canvasObject.AddComponent<Engine::Canvas>().sortOrder = 5;
    canvasObject.AddComponent<Engine::UiRect>().Stretch();
    Engine::GameObject& cross = scene.CreateObject("CrossHair", &canvasObject);
    cross.SetTag(App::Tags::CrossHair);
    auto& rect = cross.AddComponent<Engine::UiRect>();
    rect.SetAnchors({0.5f, 0.56f}, {0.5f, 0.56f});
    rect.SetSize({36.0f, 36.0f});
    // Four bars around a gap, each with a dark outline bar under it so it reads on sky and road alike.
    struct Bar {
        glm::vec2 min, max;
    };
    // Corners are fractions of the 36-unit cross: 0.44 to 0.56 makes a bar about 4.3 units thick,
    // 0 to 0.36 about 13 long, and a gap of about 10 units stays open in the middle.
    const Bar bars[] = {{{0.44f, 0.0f}, {0.56f, 0.36f}}, {{0.44f, 0.64f}, {0.56f, 1.0f}},
                        {{0.0f, 0.44f}, {0.36f, 0.56f}}, {{0.64f, 0.44f}, {1.0f, 0.56f}}};
    int i = 0;
    for (const Bar& b : bars) {
        // Created before its bar, so that the bar is drawn over it.
        Engine::GameObject& shadow = scene.CreateObject("Shadow" + std::to_string(i), &cross);
        auto& sr = shadow.AddComponent<Engine::UiRect>();
        sr.SetAnchors(b.min, b.max);
        // Pushes each side out by 1.5 units, so a 4.3-unit bar gets a 7.3-unit outline.
        sr.SetOffsetMin({-1.5f, -1.5f});
        sr.SetOffsetMax({1.5f, 1.5f});
        auto& si = shadow.AddComponent<Engine::Image>();
        si.color = {0.0f, 0.0f, 0.0f, 0.6f};
        si.raycastTarget = false;
        // The index advances only here, so a shadow and its bar share a number.
        Engine::GameObject& bar = scene.CreateObject("Bar" + std::to_string(i++), &cross);
        auto& br = bar.AddComponent<Engine::UiRect>();
        br.SetAnchors(b.min, b.max);
        br.SetOffsetMin({0.0f, 0.0f});
        br.SetOffsetMax({0.0f, 0.0f});
        auto& bi = bar.AddComponent<Engine::Image>();
        bi.color = {1.0f, 1.0f, 1.0f, 0.95f};
        bi.raycastTarget = false;
    }
    Engine::GameObject& target = scene.CreateObject("VirtualTarget");
    target.SetTag(App::Tags::VirtualTarget);
    target.AddComponent<App::GUI::VirtualTarget>();
}

}  // namespace Content::Scenes
