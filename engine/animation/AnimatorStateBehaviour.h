#pragma once
// Behaviours attached to states of a controller by name ("behaviours": ["CheckAnimationStatus"]).
// Each animator creates its own instance per state that lists the name, from a factory registered here.
// Enter is called when the state starts playing (also as the destination of a transition that just
// began), exit when it stops playing (its transition out has ended, or it was cut off). Both run in the
// animation phase after the state machines of that animator have advanced.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class Animator;
struct AnimatorStateInfo;

class AnimatorStateBehaviour {
public:
    virtual ~AnimatorStateBehaviour() = default;
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layerIndex*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layerIndex*/) {}
};

class AnimatorStateBehaviours {
public:
    using Factory = std::function<std::unique_ptr<AnimatorStateBehaviour>()>;
    static void Register(std::string name, Factory factory);
    // nullptr when nothing is registered under the name.
    static std::unique_ptr<AnimatorStateBehaviour> Create(std::string_view name);
};

}  // namespace Engine
