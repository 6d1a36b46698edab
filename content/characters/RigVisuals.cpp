/*
 * Gives a rigged character its visible shape: for each bone that exists, the shape's mesh and a
 * colour chosen by body part go on a new "Visual" child. Meshes come from a cache shared between
 * characters, while the colour belongs to each renderer's material. ApplyGirth later finds these
 * children by name.
 */
#include "content/characters/RigVisuals.h"

#include "content/rig/HumanoidRig.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

#include <map>
#include <tuple>

namespace Content {

namespace {

using Engine::HumanBone;

// Lower arms count as skin, so shirts look short-sleeved; any bone not named here, such as an
// upper arm, gets the shirt colour.
Engine::Vec4 ColorOf(HumanBone b, const RigColors& c) {
    switch (b) {
        case HumanBone::Head:
        case HumanBone::Neck:
        case HumanBone::LeftHand:
        case HumanBone::RightHand:
        case HumanBone::LeftLowerArm:
        case HumanBone::RightLowerArm: return c.skin;
        case HumanBone::LeftUpperLeg:
        case HumanBone::RightUpperLeg:
        case HumanBone::LeftLowerLeg:
        case HumanBone::RightLowerLeg:
        case HumanBone::Hips: return c.trousers;
        case HumanBone::LeftFoot:
        case HumanBone::RightFoot:
        case HumanBone::LeftToes:
        case HumanBone::RightToes: return c.shoes;
        default: return c.shirt;
    }
}

// Meshes are shared by every character of the same proportions.
std::shared_ptr<const Engine::Mesh> MeshOf(const BoneShape& s) {
    // Keyed by kind and exact size, and kept for the life of the program. As the meshes are
    // shared, a change for one person belongs on the renderer.
    static std::map<std::tuple<int, float, float, float>, std::shared_ptr<const Engine::Mesh>> cache;
    auto key = std::make_tuple(static_cast<int>(s.kind), s.size.x, s.size.y, s.size.z);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::shared_ptr<const Engine::Mesh> mesh;
    switch (s.kind) {
        case BoneShapeKind::Box: mesh = Engine::Mesh::MakeBox(s.size); break;
        case BoneShapeKind::Sphere: mesh = Engine::Mesh::MakeSphere(s.size.x, 12, 8); break;
        case BoneShapeKind::Capsule:
            // The height is held to at least two radii, the room the round ends need: radius 0.1
            // with height 0.15 gives 0.2.
            mesh = Engine::Mesh::MakeCapsule(s.size.x, std::max(s.size.y, 2.0f * s.size.x), 10, 4);
            break;
    }
    cache[key] = mesh;
    return mesh;
}

}  // namespace

void AddRigVisuals(Engine::GameObject& character, const RigColors& colors) {
    HumanoidRig* rig = character.GetComponent<HumanoidRig>();
    if (!rig) return;
    for (int i = 0; i < Engine::HumanBoneCount; ++i) {
        const auto bone = static_cast<HumanBone>(i);
        Engine::GameObject* b = rig->Bone(bone);
        if (!b) continue;
        const BoneShape& s = rig->Shape(bone);
        Engine::GameObject& v = character.GetScene().CreateObject("Visual", b);
        v.SetLayer(character.Layer());
        v.GetTransform().SetLocalPosition(s.center);
        // Capsule meshes stand along +Y; turn them onto the bone's axis.
        if (s.kind == BoneShapeKind::Capsule) {
            // A zero-length axis falls back to up, which leaves the capsule unturned.
            Engine::Vec3 axis = Engine::SafeNormalize(s.axis, Engine::WorldUp());
            Engine::Vec3 c = glm::cross(Engine::WorldUp(), axis);
            float d = glm::dot(Engine::WorldUp(), axis);
            // When the axis is parallel to up the cross product vanishes and gives no axis to turn
            // about: pointing up needs no turn, pointing down a half turn about the right.
            // Otherwise, for an axis of +X, d is 0 and the turn is 90 degrees about -Z. The clamp
            // keeps rounding from pushing d past 1, where acos gives NaN.
            Engine::Quat q = glm::length(c) < 1e-5f
                                 ? (d > 0 ? Engine::QuatIdentity() : Engine::AngleAxis(180.0f, Engine::WorldRight()))
                                 : Engine::AngleAxis(std::acos(std::clamp(d, -1.0f, 1.0f)) * Engine::Rad2Deg, c);
            v.GetTransform().SetLocalRotation(q);
        }
        v.AddComponent<Engine::MeshRenderer>(MeshOf(s), Engine::Material::Colored(ColorOf(bone, colors)));
    }
}

}  // namespace Content
