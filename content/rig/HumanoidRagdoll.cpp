#include "content/rig/HumanoidRagdoll.h"

#include "content/rig/HumanoidRig.h"

#include "game/core/Tags.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <cmath>

namespace Content {

using Engine::HumanBone;
using Engine::Vec3;

namespace {

RagdollJointDef Cone(Vec3 axis, float swing, float twist) {
    RagdollJointDef j;
    const Vec3 a = glm::normalize(axis);
    j.axis[0] = a.x;
    j.axis[1] = a.y;
    j.axis[2] = a.z;
    j.swing = swing;
    j.twist = twist;
    return j;
}

RagdollJointDef Hinge(float lower, float upper) {
    RagdollJointDef j;
    j.hinge = true;
    j.lower = lower;
    j.upper = upper;
    return j;
}

// Knees bend backwards (a positive pitch of the lower leg), elbows forwards (a negative pitch of the
// lower arm); they straighten a little past straight (8 degrees), as real joints do, so a limb lying
// straight does not rest on its stop and tremble there. The upper legs' cones
// lean forward, so a leg swings about 90 degrees to the front and 20 to the back; the upper arms' cones
// lean outward, so an arm rises sideways to about the horizontal but swings only a little into the chest.
const std::array<RagdollPartDef, HumanoidRagdollPartCount> Parts = {{
    {HumanBone::Hips, HumanBone::Hips, {}},
    {HumanBone::Chest, HumanBone::Hips, Cone({0, 1, 0}, 30, 20)},
    {HumanBone::Head, HumanBone::Chest, Cone({0, 1, 0}, 40, 45)},
    {HumanBone::LeftUpperArm, HumanBone::Chest, Cone({-0.7f, -0.7f, 0.15f}, 65, 40)},
    {HumanBone::LeftLowerArm, HumanBone::LeftUpperArm, Hinge(-140, 8)},
    {HumanBone::RightUpperArm, HumanBone::Chest, Cone({0.7f, -0.7f, 0.15f}, 65, 40)},
    {HumanBone::RightLowerArm, HumanBone::RightUpperArm, Hinge(-140, 8)},
    {HumanBone::LeftUpperLeg, HumanBone::Hips, Cone({-0.25f, -0.8f, 0.5f}, 55, 20)},
    {HumanBone::LeftLowerLeg, HumanBone::LeftUpperLeg, Hinge(-8, 140)},
    {HumanBone::RightUpperLeg, HumanBone::Hips, Cone({0.25f, -0.8f, 0.5f}, 55, 20)},
    {HumanBone::RightLowerLeg, HumanBone::RightUpperLeg, Hinge(-8, 140)},
}};

bool IsPart(HumanBone b) {
    for (const RagdollPartDef& p : Parts)
        if (p.bone == b) return true;
    return false;
}

// The part a bone rides on: itself or its nearest ancestor that is a part.
HumanBone PartOf(HumanBone b) {
    for (;;) {
        if (IsPart(b)) return b;
        const auto parent = Engine::HumanBoneParent(b);
        if (!parent) return HumanBone::Hips;
        b = *parent;
    }
}

// Metres for a 1.8 m rig. Each solid covers the bones riding on the part: the hips box reaches up over
// the spine, the lower arm over the hand, the lower leg down to the sole.
void AddCollider(Engine::GameObject& bone, HumanBone b, float scale) {
    auto capsuleDown = [&](float radius, float length) {
        auto& c = bone.AddComponent<Engine::CapsuleCollider>();
        c.SetRadius(radius * scale);
        c.SetHeight(length * scale);
        c.SetCenter(Vec3(0, -length * 0.5f, 0) * scale);
    };
    switch (b) {
        case HumanBone::Hips: {
            auto& c = bone.AddComponent<Engine::BoxCollider>();
            c.SetSize(Vec3(0.32f, 0.37f, 0.2f) * scale);
            c.SetCenter(Vec3(0, 0.115f, 0) * scale);
            return;
        }
        case HumanBone::Chest: {
            auto& c = bone.AddComponent<Engine::BoxCollider>();
            c.SetSize(Vec3(0.36f, 0.24f, 0.2f) * scale);
            c.SetCenter(Vec3(0, 0.1f, 0) * scale);
            return;
        }
        case HumanBone::Head: {
            auto& c = bone.AddComponent<Engine::SphereCollider>();
            c.SetRadius(0.11f * scale);
            c.SetCenter(Vec3(0, 0.1f, 0.01f) * scale);
            return;
        }
        case HumanBone::LeftUpperArm:
        case HumanBone::RightUpperArm: capsuleDown(0.05f, 0.28f); return;
        case HumanBone::LeftLowerArm:
        case HumanBone::RightLowerArm: capsuleDown(0.045f, 0.40f); return;
        case HumanBone::LeftUpperLeg:
        case HumanBone::RightUpperLeg: capsuleDown(0.075f, 0.42f); return;
        case HumanBone::LeftLowerLeg:
        case HumanBone::RightLowerLeg: capsuleDown(0.06f, 0.48f); return;
        default: return;
    }
}

}  // namespace

const std::array<RagdollPartDef, HumanoidRagdollPartCount>& HumanoidRagdollParts() { return Parts; }

float HumanoidRagdollPartMass(const Engine::GameObject& character, HumanBone part) {
    const HumanoidRig* rig = character.GetComponent<HumanoidRig>();
    if (!rig) return 0.0f;
    float kg = 0.0f;
    for (int i = 0; i < Engine::HumanBoneCount; ++i) {
        const auto b = static_cast<HumanBone>(i);
        if (PartOf(b) == part) kg += rig->Shape(b).mass;
    }
    return kg;
}

void AddHumanoidRagdoll(Engine::GameObject& character) {
    const HumanoidRig* rig = character.GetComponent<HumanoidRig>();
    if (!rig) {
        Engine::Log::Error("Character '{}' has no humanoid rig; it gets no ragdoll.", character.Name());
        return;
    }
    App::Tags::DefineAll();
    const float scale = rig->Height() / 1.8f;
    for (const RagdollPartDef& p : Parts) {
        Engine::GameObject* bone = rig->Bone(p.bone);
        if (!bone || bone->GetComponent<Engine::Rigidbody>()) continue;
        bone->SetTag(App::Tags::RagdollPart);
        AddCollider(*bone, p.bone, scale);
        // Animated, the hips keep theirs as a trigger (shots find the body), the others are off.
        if (auto* c = bone->GetComponent<Engine::Collider>()) {
            c->SetIsTrigger(p.bone == HumanBone::Hips);
            c->SetEnabled(p.bone == HumanBone::Hips);
        }
        auto& body = bone->AddComponent<Engine::Rigidbody>();
        body.SetMass(HumanoidRagdollPartMass(character, p.bone));
        // The mass sits in the solid, not at the joint: a limb hangs and swings from its joint.
        if (auto* c = bone->GetComponent<Engine::Collider>()) body.SetCenterOfMass(c->Center());
        body.SetIsKinematic(true);
        // Limbs lose their swing quickly once on the ground, so a body comes to rest instead of rocking.
        body.SetDrag(0.1f);
        body.SetAngularDrag(5.0f);
    }
    for (const RagdollPartDef& p : Parts) {
        if (p.bone == HumanBone::Hips) continue;
        Engine::GameObject* bone = rig->Bone(p.bone);
        Engine::GameObject* above = rig->Bone(p.connectedTo);
        if (!bone || !above || bone->GetComponent<Engine::Joint>()) continue;
        auto& joint = bone->AddComponent<Engine::Joint>();
        joint.connectedBody = above->GetComponent<Engine::Rigidbody>();
        joint.anchor = Vec3(0.0f);
        joint.axis = Vec3(p.joint.axis[0], p.joint.axis[1], p.joint.axis[2]);
        if (p.joint.hinge) {
            joint.type = Engine::JointType::Hinge;
            joint.lowerLimit = p.joint.lower;
            joint.upperLimit = p.joint.upper;
        } else {
            joint.type = Engine::JointType::ConeTwist;
            joint.swing1Limit = p.joint.swing;
            joint.swing2Limit = p.joint.swing;
            joint.twistLimit = p.joint.twist;
        }
    }
}

}  // namespace Content
