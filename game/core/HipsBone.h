#pragma once
#include "engine/core/GameObject.h"

namespace App {

// The hips bone of a humanoid: the descendant named "Hips" of an object that carries an animation
// controller (a component of type "Animator"); nullptr when the object has no controller or no such bone.
Engine::GameObject* FindHipsBone(const Engine::GameObject& character);

}  // namespace App
