/*
 * Picks the main camera and turns a camera's pose, lens and viewport into matrices, image points
 * and rays. Points and rays both go through ViewMatrix and ProjectionMatrix, so they agree when
 * given the same target size. The Drawn methods take the pose from DrawPoses if the world has that
 * system and otherwise use the transform. Enabling puts the camera on the registry list that Main
 * searches; disabling takes it off.
 */
#include "engine/render/Camera.h"

#include "engine/core/DrawPoses.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderTexture.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace Engine {

Camera* Camera::Main(World& world) {
    Camera* best = nullptr;
    for (Camera* c : RenderRegistry::Of(world).Cameras()) {
        if (c->targetTexture) continue;
        // The serial settles equal depths, so the choice does not depend on the order of the
        // registry's list.
        if (!best || c->depth > best->depth || (c->depth == best->depth && c->Serial() < best->Serial())) best = c;
    }
    return best;
}

float Camera::ClampedFov() const { return std::clamp(fieldOfView, 1.0f, 179.0f); }
float Camera::ClampedNear() const { return std::max(nearClipPlane, 0.001f); }
// Measured from the clamped near plane, so the depth range never collapses: near 5 and far 2 give
// a far plane of 5.01.
float Camera::ClampedFar() const { return std::max(farClipPlane, ClampedNear() + 0.01f); }

namespace {
Mat4 ViewFrom(const Vec3& position, const Quat& rotation) {
    Mat4 camToWorld = glm::translate(Mat4(1.0f), position) * glm::mat4_cast(glm::normalize(rotation));
    Mat4 flip = glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f));
    // The flip comes after the inverse, in camera space: a point 10 m ahead has z = +10 there and
    // -10 in eye space.
    return flip * glm::inverse(camToWorld);
}
}  // namespace

Mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    return ViewFrom(t.Position(), t.Rotation());
}

Vec3 Camera::DrawnPosition() const {
    const DrawPoses* d = GetWorld().GetSystem<DrawPoses>();
    return d ? d->DrawnPosition(Owner()) : GetTransform().Position();
}

Quat Camera::DrawnRotation() const {
    Vec3 p;
    // Starts as the transform's rotation, which is the answer when there is no DrawPoses system.
    Quat r = GetTransform().Rotation();
    if (const DrawPoses* d = GetWorld().GetSystem<DrawPoses>()) d->DrawnPose(Owner(), p, r);
    return r;
}

Mat4 Camera::DrawnViewMatrix() const {
    const DrawPoses* d = GetWorld().GetSystem<DrawPoses>();
    if (!d) return ViewMatrix();
    Vec3 p;
    Quat r;
    d->DrawnPose(Owner(), p, r);
    return ViewFrom(p, r);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    // Written as a negation so that NaN is caught along with zero and negative aspects.
    if (!(aspect > 0.0f)) aspect = 1.0f;
    if (orthographic) {
        float h = std::max(orthographicSize, 0.001f);
        return glm::ortho(-h * aspect, h * aspect, -h, h, ClampedNear(), ClampedFar());
    }
    return glm::perspective(ClampedFov() * Deg2Rad, aspect, ClampedNear(), ClampedFar());
}

float Camera::AspectFor(int w, int h) const {
    // At least one pixel each way, so an empty viewport or a target of size zero still gives a
    // finite aspect.
    float vw = std::max(1.0f, static_cast<float>(w) * viewport.z);
    float vh = std::max(1.0f, static_cast<float>(h) * viewport.w);
    return vw / vh;
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world, float aspect) const {
    Vec4 eye = ViewMatrix() * Vec4(world, 1.0f);
    Vec4 clip = ProjectionMatrix(aspect) * eye;
    float w = clip.w;
    // Keeps the divide finite for points in the camera's own plane, where a perspective w is zero,
    // and preserves the sign.
    if (std::abs(w) < 1e-6f) w = w < 0.0f ? -1e-6f : 1e-6f;
    Vec3 ndc = Vec3(clip) / w;
    // Depth comes from eye space rather than from the projected z, so it is in metres for both
    // projections.
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, -eye.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world, int w, int h) const {
    Vec3 v = WorldToViewportPoint(world, AspectFor(w, h));
    float vx = viewport.x * static_cast<float>(w), vy = viewport.y * static_cast<float>(h);
    // On a target 800 wide, a viewport with x 0.5 and width 0.5 puts its centre at 400 + 0.5 * 400
    // = 600.
    return {vx + v.x * viewport.z * static_cast<float>(w), vy + v.y * viewport.w * static_cast<float>(h), v.z};
}

Ray Camera::ViewportPointToRay(const Vec2& p, float aspect) const {
    Mat4 inv = glm::inverse(ProjectionMatrix(aspect) * ViewMatrix());
    Vec2 ndc = p * 2.0f - 1.0f;
    // Two depths at the same image point are taken back to the world and joined, which serves
    // perspective and orthographic alike. The ray starts at the first of them, not at the camera's
    // position.
    Vec4 a = inv * Vec4(ndc, -1.0f, 1.0f);
    Vec4 b = inv * Vec4(ndc, 1.0f, 1.0f);
    Vec3 pa = Vec3(a) / a.w, pb = Vec3(b) / b.w;
    return {pa, SafeNormalize(pb - pa, GetTransform().Forward())};
}

Ray Camera::ScreenPointToRay(const Vec2& px, int w, int h) const {
    float vx = viewport.x * static_cast<float>(w), vy = viewport.y * static_cast<float>(h);
    float vw = std::max(1.0f, viewport.z * static_cast<float>(w)),
          vh = std::max(1.0f, viewport.w * static_cast<float>(h));
    // Undoes the viewport mapping of WorldToScreenPoint: pixel 600 in the example there becomes
    // (600 - 400) / 400 = 0.5.
    return ViewportPointToRay({(px.x - vx) / vw, (px.y - vy) / vh}, AspectFor(w, h));
}

void Camera::OnEnable() {
    registry = &RenderRegistry::Of(GetWorld());
    registry->Add(this);
}

void Camera::OnDisable() {
    if (registry) registry->Remove(this);
}

}  // namespace Engine
