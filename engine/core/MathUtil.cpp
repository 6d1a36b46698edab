/*
 * Rotation, angle and vector helpers on top of glm, taking and giving angles in degrees and using
 * radians inside. EulerToQuat builds a rotation from pitch, yaw and roll, and QuatToEuler takes it
 * apart in the same order. Several functions test for near-zero lengths before dividing and answer
 * a fixed result instead of NaN.
 */
#include "engine/core/MathUtil.h"

#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace Engine {

Quat QuatIdentity() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }

Quat AngleAxis(float degrees, const Vec3& axis) {
    float len = glm::length(axis);
    if (len < 1e-8f) return QuatIdentity();
    return glm::angleAxis(degrees * Deg2Rad, axis / len);
}

Quat EulerToQuat(const Vec3& e) {
    // The rightmost factor acts first: roll, then pitch, then yaw. QuatToEuler depends on this
    // order.
    return AngleAxis(e.y, WorldUp()) * AngleAxis(e.x, WorldRight()) * AngleAxis(e.z, WorldForward());
}

// Wraps into 0 up to but not including length: -30 with length 360 has floor -1 and gives 330. The
// two corrections catch rounding at either end.
float Repeat(float t, float length) {
    if (length <= 0.0f) return 0.0f;
    float r = t - std::floor(t / length) * length;
    if (r >= length) r -= length;
    if (r < 0.0f) r = 0.0f;
    return r;
}

Vec3 QuatToEuler(const Quat& qIn) {
    Quat q = glm::normalize(qIn);
    // Rotation matrix of yaw * pitch * roll (Y * X * Z).
    glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]; for R = Ry Rx Rz: R[2][1] (row 1, col 2) = -sin(pitch).
    float sp = -m[2][1];
    // Rounding can push the sine just past 1, where asin gives NaN.
    sp = std::clamp(sp, -1.0f, 1.0f);
    float pitch = std::asin(sp);
    float yaw, roll;
    // Both arguments of each atan2 below are scaled by cos(pitch), so near 90 degrees up or down
    // they fade to zero and the angles become noise.
    if (std::abs(sp) < 0.99999f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put everything into yaw.
        yaw = std::atan2(-m[0][2], m[0][0]);
        roll = 0.0f;
    }
    auto wrap = [](float deg) {
        float r = Repeat(deg, 360.0f);
        // A tiny negative angle would wrap to almost 360; it reads as 0 instead.
        if (r > 359.9999f) r = 0.0f;
        return r;
    };
    return {wrap(pitch * Rad2Deg), wrap(yaw * Rad2Deg), wrap(roll * Rad2Deg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    float len = glm::length(forward);
    if (len < 1e-8f) return QuatIdentity();
    Vec3 f = forward / len;
    // Up (0,1,0) and forward (0,0,1) give right (1,0,0).
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Forward parallel to up: keep world right as right.
        r = glm::cross(WorldForward(), f);
        if (glm::length(r) < 1e-6f) r = WorldRight();
    }
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

float AngleBetween(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped.
    float d = std::abs(glm::dot(glm::normalize(a), glm::normalize(b)));
    d = std::min(d, 1.0f);
    return 2.0f * std::acos(d) * Rad2Deg;
}

float AngleBetween(const Vec3& a, const Vec3& b) {
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-8f || lb < 1e-8f) return 0.0f;
    float c = std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
    return std::acos(c) * Rad2Deg;
}

float SignedAngle(const Vec3& a, const Vec3& b, const Vec3& axis) {
    float angle = AngleBetween(a, b);
    float s = glm::dot(axis, glm::cross(a, b));
    return s < 0.0f ? -angle : angle;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = AngleBetween(from, to);
    if (angle < 1e-4f) return to;
    // With 90 degrees between them and 30 allowed, t is 1/3. A negative limit counts as 0 and
    // keeps from.
    float t = std::min(1.0f, std::max(0.0f, maxDegrees) / angle);
    return glm::normalize(glm::slerp(from, to, t));
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
    Vec3 d = target - current;
    float len = glm::length(d);
    // Answers the target itself once it is within reach, so repeated steps arrive exactly and
    // never overshoot.
    if (len <= maxDistance || len < 1e-8f) return target;
    return current + d / len * maxDistance;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// The shortest signed turn: 350 to 10 gives 20, 10 to 350 wraps to 340 and gives -20. A half turn
// is 180, not -180.
float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Also works with a above b: from 10 to 0, the value 2.5 gives 0.75.
float InverseLerp(float a, float b, float v) {
    if (a == b) return 0.0f;
    return Clamp01((v - a) / (b - a));
}

Vec3 ProjectOnPlane(const Vec3& v, const Vec3& normal) {
    float n2 = glm::dot(normal, normal);
    if (n2 < 1e-12f) return v;
    // Dividing by the squared length lets the normal have any length: (1,2,3) with normal (0,2,0)
    // gives (1,0,3).
    return v - normal * (glm::dot(v, normal) / n2);
}

Vec3 ClampMagnitude(const Vec3& v, float maxLength) {
    float len = glm::length(v);
    if (len > maxLength && len > 0.0f) return v / len * maxLength;
    return v;
}

Vec3 SafeNormalize(const Vec3& v, const Vec3& fallback) {
    float len = glm::length(v);
    if (len < 1e-8f) return fallback;
    return v / len;
}

}  // namespace Engine
