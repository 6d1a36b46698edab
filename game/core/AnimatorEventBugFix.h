#pragma once
// Lets an animation event act once per action even when the animation fires it twice (loops, blends).
#include <cstddef>
#include <vector>

namespace App::Util {

class AnimatorEventBugFix {
public:
    explicit AnimatorEventBugFix(int size) : eventFired(size > 0 ? static_cast<size_t>(size) : 0, false) {}

    std::vector<bool> eventFired;

    void Clear() { eventFired.assign(eventFired.size(), false); }
    // True the first time for the index since the last Clear. An index outside the array never fires.
    bool SetFiredAndTest(int eventIndex) {
        if (eventIndex < 0 || static_cast<size_t>(eventIndex) >= eventFired.size()) return false;
        if (eventFired[static_cast<size_t>(eventIndex)]) return false;
        eventFired[static_cast<size_t>(eventIndex)] = true;
        return true;
    }
};

}  // namespace App::Util
