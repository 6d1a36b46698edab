/*
 * Hides the button group that was pressed and shows it again once the finger lifts. OnFrame works
 * in a fixed order: it drops a stale index, ends the swipe when no button of the hidden group is
 * held, shows the other active groups, then looks for a new press. The fields swiped and
 * swipedGroup carry the state between frames, with -1 for no group.
 */
#include "game/gui/ButtonsSwipeManager.h"

#include "engine/core/World.h"
#include "engine/input/OnScreenControls.h"
#include "engine/input/TouchControls.h"

namespace App::GUI::SwipeManagement {

void ButtonsSwipeManager::SetGroupVisible(const SwipeButtonGroup& group, bool visible) {
    Engine::TouchControls& kit = Engine::TouchControls::Of(GetWorld());
    for (const std::string& b : group.buttons) kit.SetButtonVisible(b, visible);
}

bool ButtonsSwipeManager::AnyActive(const SwipeButtonGroup& group) const {
    const Engine::OnScreenControls& on = Engine::OnScreenControls::Of(GetWorld());
    for (const std::string& b : group.buttons)
        if (on.IsEnabled(b)) return true;
    return false;
}

void ButtonsSwipeManager::OnFrame() {
    Engine::TouchControls& kit = Engine::TouchControls::Of(GetWorld());
    Engine::OnScreenControls& on = Engine::OnScreenControls::Of(GetWorld());
    const int n = static_cast<int>(buttonGroups.size());
    // The list may have become shorter since the press, and the index is used unchecked below.
    if (swipedGroup >= n) {
        swiped = false;
        swipedGroup = -1;
    }
    if (swiped && swipedGroup >= 0) {
        bool held = false;
        for (const std::string& b : buttonGroups[static_cast<size_t>(swipedGroup)].buttons)
            if (on.IsEnabled(b) && kit.GetButton(b)) held = true;
        if (!held) {
            SetGroupVisible(buttonGroups[static_cast<size_t>(swipedGroup)], true);
            swiped = false;
            swipedGroup = -1;
            on.SetTakeover(false);
        }
    }
    // The swiped group is skipped, or it would reappear while its button is still held.
    for (int i = 0; i < n; ++i)
        if (i != swipedGroup && AnyActive(buttonGroups[static_cast<size_t>(i)]))
            SetGroupVisible(buttonGroups[static_cast<size_t>(i)], true);
    for (int i = 0; i < n; ++i) {
        const SwipeButtonGroup& g = buttonGroups[static_cast<size_t>(i)];
        bool pressed = false;
        for (const std::string& b : g.buttons)
            if (on.IsEnabled(b) && kit.GetButtonDown(b)) pressed = true;
        if (!pressed) continue;
        // A press in another group moves the swipe: the old group is shown before its index is
        // overwritten.
        if (swiped && swipedGroup >= 0 && swipedGroup != i)
            SetGroupVisible(buttonGroups[static_cast<size_t>(swipedGroup)], true);
        swiped = true;
        swipedGroup = i;
        SetGroupVisible(g, false);
        on.SetTakeover(true);
        // The first pressed group in list order wins the frame.
        break;
    }
}

}  // namespace App::GUI::SwipeManagement
