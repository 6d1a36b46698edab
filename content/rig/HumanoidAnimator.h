#pragma once
// The shared humanoid controller (the hero's, reused by pedestrians, police and rescuers) and a helper
// that gives a character its rig and animator.
#include "engine/animation/AnimatorController.h"

#include <memory>

namespace Engine {
class Animator;
class GameObject;
}  // namespace Engine

namespace Content {

inline constexpr const char* HumanoidControllerAsset = "animation/Humanoid.json";

// Registers the humanoid poses and loads the controller once; null (logged) when the asset is bad.
std::shared_ptr<const Engine::AnimatorController> LoadHumanoidController();

// Builds the rig below `character` if it has none, and adds an Animator playing the humanoid controller.
Engine::Animator& AddHumanoidAnimator(Engine::GameObject& character);

}  // namespace Content
