#pragma once
// Identifiers of the humanoid bones the animation layer knows by meaning (IK chains, look-at, the
// ragdoll, skeleton swaps). A humanoid's bone objects are named exactly like the identifiers
// ("Hips", "LeftUpperArm"); the animator finds them below its object by that name.
#include <optional>
#include <string_view>

namespace Engine {

enum class HumanBone {
    Hips,
    Spine,
    Chest,
    Neck,
    Head,
    LeftShoulder,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightShoulder,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    LeftToes,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
    RightToes,
};

inline constexpr int HumanBoneCount = 21;

std::string_view HumanBoneName(HumanBone bone);
// nullopt for a name that is no humanoid bone.
std::optional<HumanBone> ParseHumanBone(std::string_view name);
// The bone one step closer to the hips; nullopt for Hips.
std::optional<HumanBone> HumanBoneParent(HumanBone bone);

// The hand and foot goals of the IK pass.
enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };
inline constexpr int AvatarIKGoalCount = 4;

}  // namespace Engine
