#pragma once
#include "engine/core/GameObject.h"

namespace App {

// The hips bone of a humanoid: the Hips bone of the object's animation controller; nullptr when the
// object has no controller or the controller finds no hips below it.
Engine::GameObject* FindHipsBone(const Engine::GameObject& character);

}  // namespace App
