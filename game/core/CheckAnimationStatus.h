#pragma once
// State behaviour: mirrors whether a state carrying it is playing into the bool parameter "PlayingAnim".
// Registered under its own name for controller assets ("behaviours": ["CheckAnimationStatus"]).
#include "engine/animation/AnimatorStateBehaviour.h"

class CheckAnimationStatus : public Engine::AnimatorStateBehaviour {
public:
    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int layerIndex) override;
    void OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int layerIndex) override;

    // Makes the name known to controller assets; safe to call more than once.
    static void Register();
};
