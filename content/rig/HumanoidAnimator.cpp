/*
 * Pairs steps that belong together: poses are registered before the controller loads, and a rig
 * exists before the animator is added.
 */
#include "content/rig/HumanoidAnimator.h"

#include "content/rig/HumanoidPoses.h"
#include "content/rig/HumanoidRig.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"

namespace Content {

std::shared_ptr<const Engine::AnimatorController> LoadHumanoidController() {
    RegisterHumanoidPoses();
    return Engine::AnimatorController::LoadAsset(HumanoidControllerAsset);
}

Engine::Animator& AddHumanoidAnimator(Engine::GameObject& character) {
    // A rig the caller has already built is kept, not doubled.
    if (!character.GetComponent<HumanoidRig>()) BuildHumanoidRig(character);
    auto& animator = character.AddComponent<Engine::Animator>(LoadHumanoidController());
    return animator;
}

}  // namespace Content
