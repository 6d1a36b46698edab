/*
 * Ties one animator state, known by the hash of its full path, to an animator layer, so callers
 * can query or start it without handling names. With the animator gone, queries answer false and
 * the start calls do nothing.
 */
#include "game/core/AnimatorState.h"

#include "engine/animation/Animator.h"

namespace App::Util {

// hash is declared before name, so it is computed before fullPath is moved away.
AnimatorState::AnimatorState(std::string fullPath, Engine::Animator* a, int layer)
    : hash(Engine::AnimatorHash(fullPath)), name(std::move(fullPath)), animator(a), layerIndex(layer) {}

bool AnimatorState::Running() const {
    const Engine::Animator* a = animator.Get();
    return a && a->GetCurrentAnimatorStateInfo(layerIndex).fullPathHash == hash;
}

bool AnimatorState::RunningNext() const {
    const Engine::Animator* a = animator.Get();
    return a && a->IsInTransition(layerIndex) && a->GetNextAnimatorStateInfo(layerIndex).fullPathHash == hash;
}

void AnimatorState::RunPrompt() const {
    if (Engine::Animator* a = animator.Get()) a->Play(hash, layerIndex);
}

void AnimatorState::RunCross(float transitionDuration) const {
    if (Engine::Animator* a = animator.Get()) a->CrossFade(hash, transitionDuration, layerIndex);
}

}  // namespace App::Util
