/*
 * Creates UI objects in layers: Fill and Box make the rectangles, Text puts a label over one, and
 * ButtonBox, SliderBox and LoadingScreen are composed from these. Each helper adds its components
 * at once and returns a reference, so callers adjust colours, pivots or flags afterwards.
 */
#include "content/scenes/GuiBuild.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiRect.h"

namespace Content::Scenes::Gui {

using Engine::GameObject;

GameObject& Canvas(Engine::Scene& scene, const std::string& name, int sortOrder) {
    GameObject& o = scene.CreateObject(name);
    auto& canvas = o.AddComponent<Engine::Canvas>();
    canvas.referenceResolution = glm::vec2(1280.0f, 720.0f);
    canvas.matchWidthOrHeight = 1.0f;
    canvas.sortOrder = sortOrder;
    return o;
}

GameObject& Fill(Engine::Scene& scene, GameObject& parent, const std::string& name) {
    GameObject& o = scene.CreateObject(name, &parent);
    o.AddComponent<Engine::UiRect>().Stretch();
    return o;
}

GameObject& Box(Engine::Scene& scene, GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 at,
                glm::vec2 size, Engine::Color color) {
    GameObject& o = scene.CreateObject(name, &parent);
    auto& r = o.AddComponent<Engine::UiRect>();
    // With both anchors on one point the parent's size adds nothing, so sizeDelta is the box's
    // whole size.
    r.SetAnchors(anchor, anchor);
    r.anchoredPosition = at;
    r.sizeDelta = size;
    o.AddComponent<Engine::Image>().color = color;
    return o;
}

Engine::Label& Text(Engine::Scene& scene, GameObject& parent, const std::string& text, float fontSize,
                    const std::string& name) {
    GameObject& o = scene.CreateObject(name, &parent);
    // Covers the whole parent, so the parent's box decides where the text may stand.
    o.AddComponent<Engine::UiRect>().Stretch();
    auto& l = o.AddComponent<Engine::Label>();
    l.text = text;
    l.fontSize = fontSize;
    l.color = TextColor;
    return l;
}

GameObject& ButtonBox(Engine::Scene& scene, GameObject& parent, const std::string& name, const std::string& label,
                      glm::vec2 anchor, glm::vec2 at, glm::vec2 size) {
    GameObject& o = Box(scene, parent, name, anchor, at, size, ButtonColor);
    o.AddComponent<Engine::Button>();
    // The font follows the button's height: a button 60 units high gets 27-unit text.
    Text(scene, o, label, size.y * 0.45f);
    return o;
}

Engine::Slider& SliderBox(Engine::Scene& scene, GameObject& parent, const std::string& name, glm::vec2 anchor,
                          glm::vec2 at, glm::vec2 size) {
    GameObject& o = Box(scene, parent, name, anchor, at, size, Engine::Color(0.2f, 0.2f, 0.25f, 0.95f));
    GameObject& fill = scene.CreateObject("Fill", &o);
    fill.AddComponent<Engine::UiRect>().Stretch();
    fill.AddComponent<Engine::Image>().color = Engine::Color(0.35f, 0.75f, 0.35f, 1.0f);
    auto& s = o.AddComponent<Engine::Slider>();
    // The track is the slider's own object and the fill its child; callers recolour the bar
    // through this reference.
    s.fill = &fill;
    return s;
}

GameObject& LoadingScreen(Engine::Scene& scene, GameObject& canvas, Engine::Slider*& bar) {
    GameObject& screen = Fill(scene, canvas, "LoadingScreen");
    screen.AddComponent<Engine::Image>().color = Engine::Color(0.03f, 0.04f, 0.08f, 1.0f);
    // Around the screen's centre the title covers 30 to 90 units above and the bar 6 to 34 below,
    // so they never overlap.
    GameObject& title =
        Box(scene, screen, "LoadingTitle", {0.5f, 0.5f}, {0.0f, 60.0f}, {600.0f, 60.0f}, Engine::Color(0.0f));
    Text(scene, title, "加载中...", 40.0f);
    bar = &SliderBox(scene, screen, "LoadingBar", {0.5f, 0.5f}, {0.0f, -20.0f}, {700.0f, 28.0f});
    // The bar only shows progress; the player must not drag it.
    bar->interactable = false;
    // Hidden last, once its children exist; the caller activates it when loading starts.
    screen.SetActive(false);
    return screen;
}

}  // namespace Content::Scenes::Gui
