#pragma once
// The prompt window as the game's template builds it (without the looks) and a scene holding the prompt
// parent on a canvas.
#include "game/gui/rewards/PromptWnd.h"

#include "game/core/Tags.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/UiRect.h"

namespace PromptTest {

// The window as the game's template builds it, without the looks.
inline void BuildTestWindow(Engine::GameObject& root) {
    Engine::Scene& scene = root.GetScene();
    root.AddComponent<Engine::UiRect>();
    auto& group = root.AddComponent<Engine::CanvasGroup>();
    auto label = [&](const char* name) -> Engine::Label& {
        return scene.CreateObject(name, &root).AddComponent<Engine::Label>();
    };
    auto button = [&](const char* name) -> Engine::Button& {
        return scene.CreateObject(name, &root).AddComponent<Engine::Button>();
    };
    auto& wnd = root.AddComponent<Kovra::PromptWnd>();
    wnd.thisGroup = &group;
    wnd.titleText = &label("Title");
    wnd.contentText = &label("Content");
    wnd.ConfirmBtn = &button("ConfirmBtn");
    wnd.CancleBtn = &button("CancleBtn");
    wnd.CloseBtn = &button("CloseBtn");
    wnd.videoImg = &scene.CreateObject("VideoImg", &root);
}

// A scene with the prompt parent on a canvas.
inline void BuildPromptScene(Engine::Scene& scene) {
    Engine::GameObject& canvas = scene.CreateObject("Prompts");
    canvas.AddComponent<Engine::Canvas>();
    Engine::GameObject& parent = scene.CreateObject("PromptParent", &canvas);
    parent.AddComponent<Engine::UiRect>();
    parent.SetTag(std::string_view(App::Tags::PromptParent));
}

}  // namespace PromptTest
