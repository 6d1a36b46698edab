#pragma once
// Opens prompt windows (PromptWnd) under the scene object tagged "PromptParent", from the template
// "UI/Wnd/PromptWnd". Class-wide state, main thread only.
//
// Which window a prompt gets, in this order:
//   1. the oldest window of the queue when it is hidden: it leaves the front and goes to the back, and
//      from then on stands for the new title in PromptWndDict;
//   2. the window that last showed this title (shown or hidden): a second prompt of a title on screen
//      replaces the texts and actions of the first;
//   3. a new window from the template, filed under its title and appended to the queue.
// The windows belong to the scene. When the scene that held the parent is gone, the next prompt starts
// from an empty queue and dictionary, and an entry whose window has been destroyed in any other way is
// dropped rather than handed out. Clear() empties the state at once (the parent's lifecycle calls it as
// the scene goes).
#include "game/gui/rewards/PromptWnd.h"

#include "game/core/Tags.h"

#include "engine/core/Object.h"

#include <deque>
#include <map>
#include <string>
#include <string_view>

namespace Engine {
class GameObject;
class World;
}  // namespace Engine

namespace Kovra {

class PromptManager {
public:
    static constexpr std::string_view TemplatePath = "UI/Wnd/PromptWnd";
    static constexpr std::string_view ParentTag = App::Tags::PromptParent;
    static constexpr std::string_view MissingText = "没有获取到 Prompt 预制体";

    // Finds or creates a window and fills it (see PromptWnd::SetPrompt). Without the template or the
    // parent it logs MissingText, shows nothing and calls none of the callbacks; nullptr then.
    static PromptWnd* SetPrompt(const std::string& title, const std::string& content, bool hasBtn,
                                PromptWnd::Callback callBack = nullptr, PromptWnd::Callback confirmCallBack = nullptr,
                                PromptWnd::Callback fadeEndCallBack = nullptr, bool hasVideo = false);

    // Forgets the parent, the queue and the dictionary (the windows themselves are left alone).
    static void Clear();

    // The windows of the current parent, oldest first (for the state dump and tests).
    static std::vector<PromptWnd*> Windows();
    static size_t QueueLength();
    // The window filed under a title, or nullptr.
    static PromptWnd* Find(const std::string& title);
    static Engine::GameObject* Parent();

private:
    // Drops the state of a scene that is gone and every entry whose window no longer exists.
    static void Validate(Engine::World& world);

    struct State {
        const Engine::World* world = nullptr;
        bool templateLoaded = false;
        Engine::Handle<Engine::GameObject> promptParent;
        std::deque<Engine::Handle<PromptWnd>> promptQueue;
        std::map<std::string, Engine::Handle<PromptWnd>, std::less<>> PromptWndDict;
        std::vector<Engine::Handle<PromptWnd>> created;  // every window made under this parent, in order
    };
    static State& S();
};

}  // namespace Kovra
