#pragma once
// The physical body of the humanoid rig: eleven bones tagged "RagdollPart" (hips, chest, head, upper and
// lower arms, upper and lower legs), each with a collider, a rigid body and, below the hips, a joint to
// the part above it. The other bones ride on their part (the spine on the hips, the hands on the lower
// arms, the feet on the lower legs), and each part's mass is the rig's mass of the bones it carries.
//
// Everything starts kinematic with the part colliders off (the body is animated); RagdollHelper switches
// it. Joint limits are measured from the bind pose (standing, arms hanging) and keep the limbs human:
// knees and elbows bend one way, hips, shoulders, spine and neck swing within cones.
//
// Cost: 11 bodies and 10 joints while it falls: 32-41 us per physics step on flat ground, 43-56 us in
// the city (ten at once: 430-560 us), next to nothing once it rests and sleeps; animated, only the
// hips' body is live (about 7 us). bench/content/characters/RagdollBench.cpp; budgets 40 us, ten in
// the city 500 us.
#include "engine/animation/HumanBone.h"

#include <array>

namespace Engine {
class GameObject;
}

namespace Content {

struct RagdollJointDef {
    bool hinge = false;
    float axis[3] = {1, 0, 0};   // in the bone's frame (the bind pose is the character's frame)
    float lower = 0, upper = 0;  // hinge, degrees from the bind pose
    float swing = 0, twist = 0;  // cone-twist, degrees
};

struct RagdollPartDef {
    Engine::HumanBone bone;
    Engine::HumanBone connectedTo;  // the part above; the hips have none
    RagdollJointDef joint;
};

inline constexpr int HumanoidRagdollPartCount = 11;
const std::array<RagdollPartDef, HumanoidRagdollPartCount>& HumanoidRagdollParts();

// Adds the ragdoll to a character whose rig is built (logs an error and does nothing without one).
// Idempotent: a character that has its ragdoll keeps it.
void AddHumanoidRagdoll(Engine::GameObject& character);

// The mass in kilograms a ragdoll part carries (its bone and the bones that ride on it).
float HumanoidRagdollPartMass(const Engine::GameObject& character, Engine::HumanBone part);

}  // namespace Content
