#pragma once
// Gives every bone of a humanoid rig the primitive shape that stands for it on screen.
#include "engine/core/MathUtil.h"

namespace Engine {
class GameObject;
}

namespace Content {

struct RigColors {
    Engine::Vec4 skin{0.86f, 0.67f, 0.52f, 1.0f};
    Engine::Vec4 shirt{0.15f, 0.35f, 0.75f, 1.0f};
    Engine::Vec4 trousers{0.18f, 0.18f, 0.22f, 1.0f};
    Engine::Vec4 shoes{0.1f, 0.08f, 0.06f, 1.0f};
};

// Adds one child "Visual" with a mesh renderer under each bone of the rig on `character`; nothing when
// the character has no rig.
void AddRigVisuals(Engine::GameObject& character, const RigColors& colors = {});

}  // namespace Content
