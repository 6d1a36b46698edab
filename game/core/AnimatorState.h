#pragma once
// A named state of an animator layer, asked about by meaning rather than by name.
#include "engine/animation/Animator.h"
#include "engine/core/Object.h"

#include <string>

namespace App::Util {

class AnimatorState {
public:
    AnimatorState() = default;
    AnimatorState(std::string fullPath, Engine::Animator* animator, int layerIndex);

    int hash = 0;      // hash of the full path
    std::string name;  // "Base Layer.Grounded"
    Engine::Handle<Engine::Animator> animator;
    int layerIndex = 0;

    bool Running() const;      // the layer's current state
    bool RunningNext() const;  // the state the layer is blending into
    bool RunningNowOrNext() const { return Running() || RunningNext(); }
    void RunPrompt() const;                         // switch at once
    void RunCross(float transitionDuration) const;  // cross-fade, duration normalised
};

}  // namespace App::Util
