/*
 * Rotates bones in world space towards a target. The two-bone solver works from the three joint
 * positions: it sets the bend that gives the chain the needed reach, then swings the whole chain
 * onto the target. The aiming function turns a single bone by a capped and weighted angle.
 */
#include "engine/animation/IKSolver.h"

#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// Rounding can push a cosine slightly past 1, where acos would return NaN.
float SafeAcos(float v) { return std::acos(std::clamp(v, -1.0f, 1.0f)); }
}  // namespace

void SolveTwoBoneIK(Transform& upper, Transform& lower, Transform& end, const Vec3& target, const Vec3& bendHint) {
    const Vec3 a = upper.Position();
    const Vec3 b = lower.Position();
    const Vec3 c = end.Position();
    const float lab = glm::length(b - a);
    const float lcb = glm::length(c - b);
    if (lab < 1e-5f || lcb < 1e-5f) return;
    const float eps = 1e-4f;
    // Keeps the reach just short of a fully stretched chain: two bones of 0.4 with a target 2 away
    // give 0.7999.
    const float lat = std::clamp(glm::length(target - a), eps, lab + lcb - eps);

    const Vec3 ac = SafeNormalize(c - a, Vec3(0.0f, -1.0f, 0.0f));
    const Vec3 ab = SafeNormalize(b - a, ac);
    const Vec3 ba = -ab;
    const Vec3 cb = SafeNormalize(c - b, ac);

    const float acAb0 = SafeAcos(glm::dot(ac, ab));
    const float baBc0 = SafeAcos(glm::dot(ba, cb));
    // Law of cosines for the wanted angles at the upper and lower joints. With both bones and the
    // reach at 0.4, each cosine is 0.5 and each angle 60 degrees.
    const float acAb1 = SafeAcos((lcb * lcb - lab * lab - lat * lat) / (-2.0f * lab * lat));
    const float baBc1 = SafeAcos((lat * lat - lab * lab - lcb * lcb) / (-2.0f * lab * lcb));

    Vec3 axis0 = glm::cross(ac, ab);
    // A straight chain has no plane of its own, so the hint supplies one; a hint parallel to the
    // chain falls through to the X axis.
    if (glm::dot(axis0, axis0) < 1e-8f) axis0 = glm::cross(ac, SafeNormalize(bendHint, Vec3(0.0f, 0.0f, 1.0f)));
    if (glm::dot(axis0, axis0) < 1e-8f) axis0 = glm::cross(ac, Vec3(1.0f, 0.0f, 0.0f));
    axis0 = SafeNormalize(axis0, Vec3(1.0f, 0.0f, 0.0f));
    // Bend first (both rotations about the chain plane's normal, which the first leaves unchanged) ...
    upper.SetRotation(glm::normalize(glm::angleAxis(acAb1 - acAb0, axis0) * upper.Rotation()));
    lower.SetRotation(glm::normalize(glm::angleAxis(baBc1 - baBc0, axis0) * lower.Rotation()));
    // ... then swing the whole chain so that the end points at the target.
    const Vec3 from = SafeNormalize(end.Position() - a);
    // Uses the real target, not the clamped reach, since only the direction matters for the swing.
    const Vec3 to = SafeNormalize(target - a);
    Vec3 axis = glm::cross(from, to);
    const float s2 = glm::dot(axis, axis);
    // Nearly parallel directions give no usable axis, and dividing by its length would blow up.
    if (s2 > 1e-12f) {
        const float angle = std::atan2(std::sqrt(s2), glm::dot(from, to));
        upper.SetRotation(glm::normalize(glm::angleAxis(angle, axis / std::sqrt(s2)) * upper.Rotation()));
    }
}

void AimBone(Transform& bone, const Vec3& forwardLocal, const Vec3& target, float weight, float maxDegrees) {
    if (weight <= 0.0f) return;
    const Quat rot = bone.Rotation();
    const Vec3 from = SafeNormalize(rot * forwardLocal);
    const Vec3 to = SafeNormalize(target - bone.Position());
    if (glm::dot(from, from) < 0.5f || glm::dot(to, to) < 0.5f) return;
    const float angle = AngleBetween(from, to);
    if (angle < 1e-3f) return;
    Vec3 axis = glm::cross(from, to);
    if (glm::dot(axis, axis) < 1e-10f) return;  // exactly behind: no preferred way round
    axis = glm::normalize(axis);
    // The cap comes before the weight: 90 degrees off with a cap of 60 and weight 0.5 turns 30
    // degrees, not 45.
    const float turn = std::min(angle, std::max(0.0f, maxDegrees)) * Clamp01(weight);
    bone.SetRotation(glm::normalize(glm::angleAxis(turn * Deg2Rad, axis) * rot));
}

}  // namespace Engine
