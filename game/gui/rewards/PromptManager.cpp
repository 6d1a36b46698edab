/*
 * Hands out prompt windows from one static state of handles, each of which yields null once its
 * object is gone. SetPrompt first validates that state against the current world, then resolves
 * the template and the parent, picks or instantiates a window, and leaves the texts and actions to
 * PromptWnd. The read-only queries do not validate, so they have to cope with dead handles
 * themselves.
 */
#include "game/gui/rewards/PromptManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <utility>

namespace Kovra {

PromptManager::State& PromptManager::S() {
    static State s;
    return s;
}

void PromptManager::Clear() {
    State& s = S();
    s.templateLoaded = false;
    s.promptParent.Reset();
    s.promptQueue.clear();
    s.PromptWndDict.clear();
    s.created.clear();
}

void PromptManager::Validate(Engine::World& world) {
    State& s = S();
    // Clear does not touch the world pointer, so it is set right after; otherwise the next prompt
    // would clear the state again.
    if (s.world != &world) {
        Clear();
        s.world = &world;
    }
    // The parent lives in a scene; once it is gone, so are the windows under it.
    if (s.promptParent.IsSet() && !s.promptParent.Get()) Clear();
    auto dead = [](const Engine::Handle<PromptWnd>& h) { return !h.Get(); };
    std::erase_if(s.promptQueue, dead);
    std::erase_if(s.created, dead);
    std::erase_if(s.PromptWndDict, [](const auto& entry) { return !entry.second.Get(); });
}

PromptWnd* PromptManager::SetPrompt(const std::string& title, const std::string& content, bool hasBtn,
                                    PromptWnd::Callback callBack, PromptWnd::Callback confirmCallBack,
                                    PromptWnd::Callback fadeEndCallBack, bool hasVideo) {
    Engine::World* world = Engine::World::Current();
    if (!world) {
        Engine::Log::Error("{}", MissingText);
        return nullptr;
    }
    Validate(*world);
    State& s = S();
    // A found template is remembered until Clear; a missing one is looked up again at the next
    // prompt.
    if (!s.templateLoaded) s.templateLoaded = world->Templates().Has(TemplatePath);
    if (!s.promptParent.Get()) s.promptParent = world->FindWithTag(ParentTag);
    Engine::GameObject* parent = s.promptParent.Get();
    if (!s.templateLoaded || !parent) {
        Engine::Log::Error("{}", MissingText);
        return nullptr;
    }

    PromptWnd* wnd = nullptr;
    if (!s.promptQueue.empty()) {
        PromptWnd* oldest = s.promptQueue.front().Get();
        // Only the front is examined. With the queue [A shown, B hidden], a prompt with a new
        // title does not take B but gets a new window C.
        if (oldest && !oldest->Shown()) {
            s.promptQueue.pop_front();
            s.promptQueue.emplace_back(oldest);
            // The window now stands for this title only: another title must not reach it while it shows
            // this one.
            std::erase_if(s.PromptWndDict, [oldest](const auto& entry) { return entry.second == oldest; });
            s.PromptWndDict[title] = oldest;
            wnd = oldest;
        }
    }
    // A window found by its title keeps its place in the queue; only the reuse above moves one to
    // the back.
    if (!wnd)
        if (auto it = s.PromptWndDict.find(title); it != s.PromptWndDict.end()) wnd = it->second.Get();
    if (!wnd) {
        Engine::GameObject* copy = world->Instantiate(TemplatePath, parent);
        wnd = copy ? copy->GetComponent<PromptWnd>() : nullptr;
        if (!wnd) {
            Engine::Log::Error("{}", MissingText);
            // A copy without a PromptWnd is in none of the lists yet, so it is destroyed here
            // rather than left under the parent.
            if (copy) world->Destroy(copy);
            return nullptr;
        }
        s.PromptWndDict[title] = wnd;
        s.promptQueue.emplace_back(wnd);
        s.created.emplace_back(wnd);
    }
    wnd->SetPrompt(title, content, hasBtn, std::move(callBack), std::move(confirmCallBack), std::move(fadeEndCallBack),
                   hasVideo);
    return wnd;
}

std::vector<PromptWnd*> PromptManager::Windows() {
    std::vector<PromptWnd*> out;
    for (const auto& h : S().created)
        if (PromptWnd* w = h.Get()) out.push_back(w);
    return out;
}

size_t PromptManager::QueueLength() {
    size_t n = 0;
    for (const auto& h : S().promptQueue) n += h.Get() ? 1 : 0;
    return n;
}

PromptWnd* PromptManager::Find(const std::string& title) {
    auto it = S().PromptWndDict.find(title);
    return it == S().PromptWndDict.end() ? nullptr : it->second.Get();
}

Engine::GameObject* PromptManager::Parent() { return S().promptParent.Get(); }

}  // namespace Kovra
