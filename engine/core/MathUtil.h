#pragma once
// World convention: Y up, Z forward, X right. A positive yaw (about Y) turns +Z towards +X; a positive
// pitch (about X) turns the nose (+Z) down; roll is about Z. Euler angles are degrees, applied roll, then
// pitch, then yaw (q = yaw * pitch * roll), and read back in [0, 360).
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

constexpr float Deg2Rad = 0.017453292519943295f;
constexpr float Rad2Deg = 57.29577951308232f;

inline Vec3 WorldUp() { return {0.0f, 1.0f, 0.0f}; }
inline Vec3 WorldForward() { return {0.0f, 0.0f, 1.0f}; }
inline Vec3 WorldRight() { return {1.0f, 0.0f, 0.0f}; }

Quat QuatIdentity();
Quat EulerToQuat(const Vec3& eulerDegrees);
Vec3 QuatToEuler(const Quat& q);  // each component in [0, 360)
Quat AngleAxis(float degrees, const Vec3& axis);
// Rotation whose forward is `forward` and whose up is as close to `up` as possible; identity for a zero forward.
Quat LookRotation(const Vec3& forward, const Vec3& up = WorldUp());
// Rotates `from` towards `to` by at most maxDegrees.
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
float AngleBetween(const Quat& a, const Quat& b);  // degrees, [0, 180]
float AngleBetween(const Vec3& a, const Vec3& b);  // degrees, [0, 180]; 0 for a zero vector
// Signed angle from a to b about axis, degrees in (-180, 180].
float SignedAngle(const Vec3& a, const Vec3& b, const Vec3& axis);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance);
float MoveTowards(float current, float target, float maxDelta);
float Repeat(float t, float length);            // t mod length into [0, length)
float DeltaAngle(float current, float target);  // shortest difference in degrees, (-180, 180]
float Clamp01(float v);
float InverseLerp(float a, float b, float v);  // 0 when a == b
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& normal);
Vec3 ClampMagnitude(const Vec3& v, float maxLength);
Vec3 SafeNormalize(const Vec3& v, const Vec3& fallback = Vec3(0.0f));

}  // namespace Engine
