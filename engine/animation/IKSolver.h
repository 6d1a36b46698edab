#pragma once
// Analytic IK on bone transforms, used by the animator's IK pass. Both work in world space and write the
// bones' rotations; positions of the bones are left alone.
#include "engine/core/MathUtil.h"

namespace Engine {

class Transform;

// Bends the chain upper -> lower -> end so that end reaches `target` (or gets as close as the chain's
// length allows). The bend stays in the chain's current plane; a straight chain bends towards
// `bendHint` (a world direction: knees forward, elbows back).
void SolveTwoBoneIK(Transform& upper, Transform& lower, Transform& end, const Vec3& target, const Vec3& bendHint);

// Turns `bone` so that its local axis `forwardLocal` points `weight` of the way towards `target`, never
// by more than maxDegrees.
void AimBone(Transform& bone, const Vec3& forwardLocal, const Vec3& target, float weight, float maxDegrees);

}  // namespace Engine
