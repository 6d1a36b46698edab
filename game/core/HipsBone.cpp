/*
 * Asks the Animator on the object itself for the hips; without an Animator the result is nullptr.
 */
#include "game/core/HipsBone.h"

#include "engine/animation/Animator.h"

namespace App {

Engine::GameObject* FindHipsBone(const Engine::GameObject& character) {
    const auto* animator = character.GetComponent<Engine::Animator>();
    return animator ? animator->GetBoneTransform(Engine::HumanBone::Hips) : nullptr;
}

}  // namespace App
