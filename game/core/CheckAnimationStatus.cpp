/*
 * Raises the animator's "PlayingAnim" bool when a state is entered and lowers it when the state is
 * left; Register pairs the class name with a factory that makes a new instance.
 */
#include "game/core/CheckAnimationStatus.h"

#include "engine/animation/Animator.h"

void CheckAnimationStatus::OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int) {
    animator.SetBool("PlayingAnim", true);
}

void CheckAnimationStatus::OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int) {
    animator.SetBool("PlayingAnim", false);
}

void CheckAnimationStatus::Register() {
    Engine::AnimatorStateBehaviours::Register("CheckAnimationStatus",
                                              [] { return std::make_unique<CheckAnimationStatus>(); });
}
