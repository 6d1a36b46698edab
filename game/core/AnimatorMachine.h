#pragma once
// A group of animator states, running when any member runs (members asked in order).
#include "game/core/AnimatorState.h"

#include <vector>

namespace App::Util {

class AnimatorMachine {
public:
    AnimatorMachine() = default;
    explicit AnimatorMachine(std::vector<AnimatorState> members) : states(std::move(members)) {}

    std::vector<AnimatorState> states;

    bool Running() const {
        for (const AnimatorState& s : states)
            if (s.Running()) return true;
        return false;
    }
    bool RunningNext() const {
        for (const AnimatorState& s : states)
            if (s.RunningNext()) return true;
        return false;
    }
    bool RunningNowOrNext() const {
        for (const AnimatorState& s : states)
            if (s.RunningNowOrNext()) return true;
        return false;
    }
};

}  // namespace App::Util
