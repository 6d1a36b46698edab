/*
 * Converts humanoid bones to names, names to bones, and bones to their parents through two
 * constant tables. Both are indexed by the enum's integer value, so the enum, the names and the
 * parents must keep the same order.
 */
#include "engine/animation/HumanBone.h"

#include <array>

namespace Engine {

namespace {
// A missing entry would still compile and leave an empty name at the end.
constexpr std::array<std::string_view, HumanBoneCount> names = {
    "Hips",         "Spine",    "Chest",         "Neck",          "Head",          "LeftShoulder", "LeftUpperArm",
    "LeftLowerArm", "LeftHand", "RightShoulder", "RightUpperArm", "RightLowerArm", "RightHand",    "LeftUpperLeg",
    "LeftLowerLeg", "LeftFoot", "LeftToes",      "RightUpperLeg", "RightLowerLeg", "RightFoot",    "RightToes"};
// Holds the parent's index for each bone: LeftUpperArm is 6, its entry is 5 (LeftShoulder), and
// entry 5 is 2 (Chest).
constexpr std::array<int, HumanBoneCount> parents = {-1,               // Hips
                                                     0,  1,  2,  3,    // Spine, Chest, Neck, Head
                                                     2,  5,  6,  7,    // left arm from the chest
                                                     2,  9,  10, 11,   // right arm from the chest
                                                     0,  13, 14, 15,   // left leg from the hips
                                                     0,  17, 18, 19};  // right leg from the hips
}  // namespace

std::string_view HumanBoneName(HumanBone bone) {
    const int i = static_cast<int>(bone);
    return i >= 0 && i < HumanBoneCount ? names[static_cast<size_t>(i)] : std::string_view{};
}

std::optional<HumanBone> ParseHumanBone(std::string_view name) {
    for (int i = 0; i < HumanBoneCount; ++i)
        if (names[static_cast<size_t>(i)] == name) return static_cast<HumanBone>(i);
    return std::nullopt;
}

std::optional<HumanBone> HumanBoneParent(HumanBone bone) {
    const int i = static_cast<int>(bone);
    // Hips leaves here too, so its -1 is never cast to a bone.
    if (i <= 0 || i >= HumanBoneCount) return std::nullopt;
    return static_cast<HumanBone>(parents[static_cast<size_t>(i)]);
}

}  // namespace Engine
