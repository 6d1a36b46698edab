#pragma once
// Conversions between our math types and Bullet's, for the physics .cpp files. Bullet's types are only
// declared here; the definitions (PhysicsWorld.cpp) and every caller include the Bullet headers.
#include "engine/core/MathUtil.h"

class btVector3;
class btQuaternion;
class btTransform;

namespace Engine::PhysicsDetail {

btVector3 ToBt(const Vec3& v);
btQuaternion ToBt(const Quat& q);
btTransform ToBt(const Vec3& p, const Quat& q);
Vec3 ToVec(const btVector3& v);
Quat ToQuat(const btQuaternion& q);

}  // namespace Engine::PhysicsDetail
