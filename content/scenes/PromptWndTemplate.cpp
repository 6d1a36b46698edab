/*
 * Builds the prompt window and the canvas object that prompt windows live under. The window is
 * registered as a builder function under PromptManager's template path, so registration creates
 * nothing; when the template is built, the function lays out title, content and three buttons and
 * hands them to a PromptWnd component. The parent is made by the scene builders, carries the
 * manager's tag and clears the manager when it is destroyed.
 */
#include "content/scenes/PromptWndTemplate.h"

#include "content/scenes/GuiBuild.h"

#include "game/core/Tags.h"
#include "game/gui/rewards/ActionLifecycle.h"
#include "game/gui/rewards/PromptManager.h"
#include "game/gui/rewards/PromptWnd.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

namespace Content::Scenes {

using Engine::GameObject;

namespace {

// Canvas units (1280 x 720 canvas).
constexpr glm::vec2 WindowSize{640.0f, 340.0f};
const Engine::Color WindowColor{0.06f, 0.08f, 0.14f, 0.96f};
const Engine::Color BadgeColor{0.85f, 0.18f, 0.16f, 1.0f};
const Engine::Color CancelColor{0.35f, 0.37f, 0.42f, 0.95f};

void BuildPromptWnd(GameObject& root) {
    Engine::Scene& scene = root.GetScene();
    root.SetName("PromptWnd");
    auto& rect = root.AddComponent<Engine::UiRect>();
    rect.sizeDelta = WindowSize;
    root.AddComponent<Engine::Image>().color = WindowColor;  // also keeps taps off what lies behind
    auto& group = root.AddComponent<Engine::CanvasGroup>();

    GameObject& title =
        Gui::Box(scene, root, "Title", {0.5f, 1.0f}, {0.0f, -45.0f}, {560.0f, 60.0f}, Engine::Color(0.0f));
    // Both texts start empty and are reached later through the PromptWnd fields. Of the two, the
    // content wraps, so a longer message breaks into lines within its 560 wide box.
    Engine::Label& titleText = Gui::Text(scene, title, "", 40.0f, "TitleText");
    GameObject& content =
        Gui::Box(scene, root, "Content", {0.5f, 0.5f}, {0.0f, 15.0f}, {560.0f, 130.0f}, Engine::Color(0.0f));
    Engine::Label& contentText = Gui::Text(scene, content, "", 30.0f, "ContentText");
    contentText.wrap = true;

    // Confirm and cancel are 220 wide and stand 260 apart (x -130 and 130), which leaves a gap of
    // 40 between them.
    GameObject& confirm =
        Gui::ButtonBox(scene, root, "ConfirmBtn", "确定", {0.5f, 0.0f}, {-130.0f, 60.0f}, {220.0f, 70.0f});
    GameObject& badge = Gui::Box(scene, confirm, "VideoImg", {1.0f, 1.0f}, {-10.0f, 0.0f}, {76.0f, 34.0f}, BadgeColor);
    Gui::Text(scene, badge, "视频", 22.0f);
    GameObject& cancel =
        Gui::ButtonBox(scene, root, "CancleBtn", "取消", {0.5f, 0.0f}, {130.0f, 60.0f}, {220.0f, 70.0f});
    // The result is dereferenced unchecked, so ButtonBox has to put an Image on the object it
    // returns.
    cancel.GetComponent<Engine::Image>()->color = CancelColor;
    GameObject& close = Gui::ButtonBox(scene, root, "CloseBtn", "X", {1.0f, 1.0f}, {-35.0f, -35.0f}, {54.0f, 54.0f});
    close.GetComponent<Engine::Image>()->color = CancelColor;

    // Wired last, because each field points at something built above. The badge is passed as a
    // whole object, so its text goes with it.
    auto& wnd = root.AddComponent<Kovra::PromptWnd>();
    wnd.thisGroup = &group;
    wnd.titleText = &titleText;
    wnd.contentText = &contentText;
    wnd.ConfirmBtn = confirm.GetComponent<Engine::Button>();
    wnd.CancleBtn = cancel.GetComponent<Engine::Button>();
    wnd.CloseBtn = close.GetComponent<Engine::Button>();
    wnd.videoImg = &badge;
}

}  // namespace

// The key is the manager's own constant, which keeps both sides on the same path.
void RegisterPromptWnd(Engine::TemplateRegistry& templates) {
    templates.Register(std::string(Kovra::PromptManager::TemplatePath), BuildPromptWnd);
}

GameObject& BuildPromptParent(Engine::Scene& scene) {
    // In front of the panels and the loading screen's canvas, behind the store peer's ad cards.
    GameObject& canvas = Gui::Canvas(scene, "Prompts", 5);
    GameObject& parent = Gui::Fill(scene, canvas, "PromptParent");
    parent.SetTag(std::string_view(Kovra::PromptManager::ParentTag));
    // The windows go with the scene; the manager must not hand them out afterwards.
    parent.AddComponent<Kovra::ActionLifecycle>().DestroyAction.Add([] { Kovra::PromptManager::Clear(); });
    return parent;
}

}  // namespace Content::Scenes
