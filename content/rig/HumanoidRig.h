#pragma once
// The humanoid skeleton every character shares: bone objects named after Engine::HumanBone below the
// character's root, in bind pose (identity local rotations, arms hanging, facing +Z), each with the
// primitive shape that stands for it on screen and in the ragdoll.
#include "engine/animation/HumanBone.h"
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"

#include <array>

namespace Engine {
class GameObject;
}

namespace Content {

enum class BoneShapeKind { Capsule, Box, Sphere };

// The solid that stands for a bone, in the bone's local frame.
struct BoneShape {
    BoneShapeKind kind = BoneShapeKind::Capsule;
    Engine::Vec3 center{0.0f};  // metres from the bone's origin
    Engine::Vec3 size{
        0.1f};  // box: full extents; capsule: (radius, length end to end along the axis, 0); sphere: (radius, 0, 0)
    Engine::Vec3 axis{0.0f, -1.0f, 0.0f};  // capsule axis (unit)
    float mass = 1.0f;                     // kilograms, for the ragdoll
};

struct HumanoidProportions {
    float height = 1.8f;  // metres, feet to the top of the head; the skeleton scales uniformly from 1.8
};

// Lives on the character's root; the bones are its descendants.
class HumanoidRig : public Engine::Component {
public:
    Engine::GameObject* Bone(Engine::HumanBone bone) const;
    const BoneShape& Shape(Engine::HumanBone bone) const { return shapes[static_cast<size_t>(bone)]; }
    float Height() const { return height; }
    // The mean of the two toe positions, world space (the ragdoll's stand-up reads it).
    Engine::Vec3 FeetPosition() const;

private:
    friend HumanoidRig& BuildHumanoidRig(Engine::GameObject& character, const HumanoidProportions& proportions);
    std::array<Engine::Handle<Engine::GameObject>, Engine::HumanBoneCount> bones{};
    std::array<BoneShape, Engine::HumanBoneCount> shapes{};
    float height = 1.8f;
};

// Creates the bone objects below `character` (which must not have them yet) and adds the HumanoidRig.
HumanoidRig& BuildHumanoidRig(Engine::GameObject& character, const HumanoidProportions& proportions = {});

// Bind-pose offset of a bone from its parent bone (metres, 1.8 m tall skeleton; Hips from the root).
Engine::Vec3 HumanoidBindOffset(Engine::HumanBone bone);

}  // namespace Content
