/*
 * Builds a character's bone objects from a table of offsets and solids measured on a 1.8 m
 * skeleton. Def holds that table; BuildHumanoidRig scales each row, creates the object and files
 * its handle and shape in the HumanoidRig component under the bone's enum value. Bone, Shape and
 * FeetPosition read those arrays, so the build has to come before code such as AddHumanoidRagdoll
 * that asks for them.
 */
#include "content/rig/HumanoidRig.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <algorithm>

namespace Content {

using Engine::HumanBone;
using Engine::Vec3;

namespace {

struct BoneDef {
    Vec3 offset;  // from the parent bone
    BoneShape shape;
};

// The solid starts at the bone's origin and runs along `axis`, which must be a unit vector for the
// centre to land halfway. An upper leg of length 0.42 gets its centre at (0, -0.21, 0) and ends at
// the lower leg's offset of -0.42.
BoneShape Capsule(float radius, float length, float mass, Vec3 axis = {0.0f, -1.0f, 0.0f}) {
    BoneShape s;
    s.kind = BoneShapeKind::Capsule;
    s.size = Vec3(radius, length, 0.0f);
    s.axis = axis;
    s.center = axis * (length * 0.5f);
    s.mass = mass;
    return s;
}

BoneShape Box(Vec3 size, Vec3 center, float mass) {
    BoneShape s;
    s.kind = BoneShapeKind::Box;
    s.size = size;
    s.center = center;
    s.mass = mass;
    return s;
}

BoneShape Sphere(float radius, Vec3 center, float mass) {
    BoneShape s;
    s.kind = BoneShapeKind::Sphere;
    s.size = Vec3(radius, 0.0f, 0.0f);
    s.center = center;
    s.mass = mass;
    return s;
}

// A 1.8 m skeleton: ankles 6 cm above the ground, hips at 0.95 m, head centre at 1.65 m. Masses add up
// to about 75 kg.
BoneDef Def(HumanBone b) {
    const float side = 1.0f;
    switch (b) {
        case HumanBone::Hips: return {{0, 0.95f, 0}, Box({0.32f, 0.18f, 0.2f}, {0, 0.02f, 0}, 12)};
        case HumanBone::Spine: return {{0, 0.1f, 0}, Box({0.3f, 0.2f, 0.18f}, {0, 0.1f, 0}, 10)};
        case HumanBone::Chest: return {{0, 0.2f, 0}, Box({0.36f, 0.24f, 0.2f}, {0, 0.1f, 0}, 14)};
        case HumanBone::Neck: return {{0, 0.25f, 0}, Capsule(0.05f, 0.1f, 1, {0, 1, 0})};
        case HumanBone::Head: return {{0, 0.1f, 0}, Sphere(0.11f, {0, 0.1f, 0.01f}, 5)};
        case HumanBone::LeftShoulder: return {{-0.05f * side, 0.2f, 0}, Capsule(0.05f, 0.12f, 1, {-1, 0, 0})};
        case HumanBone::RightShoulder: return {{0.05f * side, 0.2f, 0}, Capsule(0.05f, 0.12f, 1, {1, 0, 0})};
        case HumanBone::LeftUpperArm:
        case HumanBone::RightUpperArm:
            return {{b == HumanBone::LeftUpperArm ? -0.13f : 0.13f, 0, 0}, Capsule(0.05f, 0.28f, 2.5f)};
        case HumanBone::LeftLowerArm:
        case HumanBone::RightLowerArm: return {{0, -0.28f, 0}, Capsule(0.045f, 0.26f, 1.5f)};
        case HumanBone::LeftHand:
        case HumanBone::RightHand: return {{0, -0.26f, 0}, Box({0.05f, 0.16f, 0.09f}, {0, -0.08f, 0}, 0.5f)};
        case HumanBone::LeftUpperLeg:
        case HumanBone::RightUpperLeg:
            return {{b == HumanBone::LeftUpperLeg ? -0.1f : 0.1f, -0.05f, 0}, Capsule(0.075f, 0.42f, 8)};
        case HumanBone::LeftLowerLeg:
        case HumanBone::RightLowerLeg: return {{0, -0.42f, 0}, Capsule(0.06f, 0.42f, 4)};
        case HumanBone::LeftFoot:
        // The ankle stands at 0.95 - 0.05 - 0.42 - 0.42 = 0.06 m and this box reaches 0.06 m below
        // it, so the sole meets the ground. A changed leg length needs a matching hip height.
        case HumanBone::RightFoot: return {{0, -0.42f, 0}, Box({0.09f, 0.06f, 0.16f}, {0, -0.03f, 0.05f}, 1)};
        case HumanBone::LeftToes:
        case HumanBone::RightToes: return {{0, -0.04f, 0.12f}, Box({0.09f, 0.04f, 0.07f}, {0, -0.01f, 0.03f}, 0.2f)};
    }
    // A bone without a case would sit on its parent's origin with the default 1 kg capsule, so a
    // new HumanBone value needs a row above.
    return {};
}

}  // namespace

// Unscaled: for a rig of another height, multiply by Height() / 1.8.
Vec3 HumanoidBindOffset(HumanBone bone) { return Def(bone).offset; }

Engine::GameObject* HumanoidRig::Bone(HumanBone bone) const {
    const int i = static_cast<int>(bone);
    if (i < 0 || i >= Engine::HumanBoneCount) return nullptr;
    return bones[static_cast<size_t>(i)].Get();
}

Vec3 HumanoidRig::FeetPosition() const {
    Engine::GameObject* l = Bone(HumanBone::LeftToes);
    Engine::GameObject* r = Bone(HumanBone::RightToes);
    // Without both toe bones, as before the build, the character's root position stands in.
    if (!l || !r) return GetTransform().Position();
    return (l->GetTransform().Position() + r->GetTransform().Position()) * 0.5f;
}

HumanoidRig& BuildHumanoidRig(Engine::GameObject& character, const HumanoidProportions& proportions) {
    // Height() reports the clamped value, so a request for 5 m gives a 3 m rig whose ragdoll is
    // scaled to match.
    const float scale = std::clamp(proportions.height, 0.5f, 3.0f) / 1.8f;
    Engine::World& world = character.GetWorld();
    HumanoidRig& rig = character.AddComponent<HumanoidRig>();
    rig.height = 1.8f * scale;
    // HumanBone lists every parent before its children.
    for (int i = 0; i < Engine::HumanBoneCount; ++i) {
        const auto bone = static_cast<HumanBone>(i);
        const auto parent = Engine::HumanBoneParent(bone);
        // Reads the slot an earlier pass filled; a child listed before its parent would find an
        // empty handle here.
        Engine::GameObject* parentObject = parent ? rig.bones[static_cast<size_t>(*parent)].Get() : &character;
        Engine::GameObject& o = world.CreateObject(std::string(Engine::HumanBoneName(bone)), parentObject);
        const BoneDef d = Def(bone);
        o.GetTransform().SetLocalPosition(d.offset * scale);
        o.SetLayer(character.Layer());
        BoneShape shape = d.shape;
        shape.center *= scale;
        shape.size *= scale;
        // Mass follows volume: at 0.9 m the scale is 0.5 and an 8 kg upper leg weighs 1 kg.
        shape.mass *= scale * scale * scale;
        rig.bones[static_cast<size_t>(i)] = &o;
        rig.shapes[static_cast<size_t>(i)] = shape;
    }
    return rig;
}

}  // namespace Content
