/*
 * Places a camera behind a target in the late phase and keeps the view of it clear. OnLate turns
 * view-pad input into yaw and pitch, then runs one chain twice, on the simulated pose and on the
 * drawn one: TargetPosition, Focus, Orbit, smoothing, PullIn. ApplyDrawn hands the second result
 * to DrawPoses and sets the opacity of the target and, through FadeProps, of thin props. Snap
 * seeds both smoothed positions, so OnCreate calls it last, once target and yaw are known.
 */
#include "game/gui/SimpleFollowCamera.h"

#include "game/core/Controls.h"
#include "game/core/ServiceLocator.h"
#include "game/core/Tags.h"
#include "game/player/RagdollHelper.h"

#include "engine/core/DrawPoses.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace App::GUI {

void SimpleFollowCamera::OnCreate() {
    controls = &Engine::TouchControls::Of(GetWorld());
    physics = GetWorld().GetSystem<Engine::PhysicsWorld>();
    if (!target) target = ServiceLocator::GetSceneObject(Tags::Player, false);
    // Orbit steps back along the view direction, so starting with the target's own yaw puts the
    // camera behind its back.
    if (Engine::GameObject* t = target.Get()) yaw = t->GetTransform().EulerAngles().y;
    Snap();
}

Engine::Vec3 SimpleFollowCamera::Focus(const Engine::Vec3& targetPosition) const {
    return targetPosition + Engine::WorldUp() * height;
}

Engine::Vec3 SimpleFollowCamera::Orbit(const Engine::Vec3& focus) const {
    const Engine::Quat q = Engine::EulerToQuat({pitch, yaw, 0.0f});
    // With the default pitch of 15 and distance of 5 the camera sits about 1.29 m above the focus
    // and 4.83 m behind it.
    return focus - q * Engine::WorldForward() * distance;
}

bool SimpleFollowCamera::IsThin(const Engine::GameObject& object) const {
    // Every solid collider of the object must be narrow across the ground plane.
    bool any = false;
    for (const auto& c : object.Components()) {
        auto* collider = Engine::ComponentAs<Engine::Collider>(c.get());
        if (!collider || collider->IsTrigger()) continue;
        any = true;
        // Absolute values, so a mirrored object with a negative scale still gets a positive width.
        const Engine::Vec3 scale = glm::abs(object.GetTransform().LossyScale());
        float wide = 0.0f;
        if (auto* box = Engine::ComponentAs<Engine::BoxCollider>(collider))
            wide = std::max(box->Size().x * scale.x, box->Size().z * scale.z);
        else if (auto* sphere = Engine::ComponentAs<Engine::SphereCollider>(collider))
            wide = 2.0f * sphere->Radius() * std::max({scale.x, scale.y, scale.z});
        else if (auto* capsule = Engine::ComponentAs<Engine::CapsuleCollider>(collider))
            wide = capsule->Direction() == Engine::CapsuleAxis::Y
                       ? 2.0f * capsule->Radius() * std::max(scale.x, scale.z)
                       : capsule->Height();
        else return false;  // meshes: walls and terrain
        // Height does not count for a box: one of 0.5 x 4 x 0.5 at scale 1 is 0.5 wide and passes
        // the default limit of 0.6, while at scale 2 it is 1.0 wide and fails.
        if (wide > thinObstacleWidth) return false;
    }
    // An object without a solid collider is not thin.
    return any;
}

SimpleFollowCamera::Placed SimpleFollowCamera::PullIn(const Engine::Vec3& focus, const Engine::Vec3& wanted) const {
    Engine::Vec3 dir = wanted - focus;
    const float len = glm::length(dir);
    // Too short to give a direction; dividing by len would blow up.
    if (len < 1e-3f) return {wanted, len};
    dir /= len;
    float reach = len;
    if (obstacleMask != 0 && physics) {
        // The cast reaches cameraRadius past the camera, so a wall just behind it pulls it in too.
        for (const Engine::RaycastHit& hit :
             physics->RaycastAll(focus, dir, len + cameraRadius, obstacleMask, Engine::QueryTriggers::Ignore)) {
            if (hit.collider && IsThin(hit.collider->Owner())) continue;
            // With len 5 and radius 0.25, a wall at 3 gives 2.75 and one at 5.1 gives 4.85; a wall
            // at 0.1 clamps to 0, the focus itself. Stopping at the first wide hit relies on the
            // hits being ordered nearest first.
            reach = std::clamp(hit.distance - cameraRadius, 0.0f, len);
            break;
        }
    }
    return {focus + dir * reach, reach};
}

Engine::Vec3 SimpleFollowCamera::TargetPosition(const Engine::GameObject& t, bool drawn) const {
    Engine::DrawPoses& draw = Engine::DrawPoses::Of(GetWorld());
    const Engine::Vec3 root = drawn ? draw.DrawnPosition(t) : t.GetTransform().Position();
    const auto* ragdoll = t.GetComponent<App::Player::RagdollHelper>();
    const Engine::GameObject* hips =
        ragdoll && ragdoll->state == App::Player::RagdollState::ragdolled ? ragdoll->pelvis.Get() : nullptr;
    if (!hips) return root;
    const Engine::Vec3 h = drawn ? draw.DrawnPosition(*hips) : hips->GetTransform().Position();
    // Keeping the root's height means Focus adds its offset to the same level as for a standing
    // body.
    return Engine::Vec3(h.x, root.y, h.z);
}

void SimpleFollowCamera::Snap() {
    const Engine::GameObject* t = target.Get();
    const Engine::Vec3 at = t ? TargetPosition(*t, false) : Engine::Vec3(0.0f);
    const Engine::Vec3 focus = Focus(at);
    // Both smoothed positions are set, so the next OnLate has no old place to glide from.
    followPosition = drawnFollowPosition = Orbit(focus);
    const Placed p = PullIn(focus, followPosition);
    focusDistance = p.distance;
    GetTransform().SetPosition(p.position);
    GetTransform().LookAt(focus);
    ApplyDrawn(focus, p.position, p.distance);
}

void SimpleFollowCamera::OnLate() {
    if (!target) target = ServiceLocator::GetSceneObject(Tags::Player, false);
    // Real time keeps the camera's speed unchanged in slow motion. At a time scale of 0.001 or
    // less dt is 0, so yaw, pitch and the smoothed positions stand still.
    const float dt = GetTime().UnscaledDeltaTime() * (GetTime().TimeScale() > 0.001f ? 1.0f : 0.0f);
    if (controls) {
        // Wraps the angle, so 350 plus 20 becomes 10 and yaw does not grow without end.
        yaw = Engine::Repeat(yaw + controls->GetAxis(App::Controls::Horizontal) * yawSpeed * dt, 360.0f);
        pitch = std::clamp(pitch - controls->GetAxis(App::Controls::Vertical) * pitchSpeed * dt, minPitch, maxPitch);
    }
    const Engine::GameObject* t = target.Get();
    // The exponential makes smoothing independent of the frame rate: at sharpness 10, one step of
    // 1/30 s covers about 28% of the gap, and so do two steps of 1/60 s.
    const float k = 1.0f - std::exp(-followSharpness * dt);

    // The simulated placement, which game logic reads.
    const Engine::Vec3 focus = Focus(t ? TargetPosition(*t, false) : Engine::Vec3(0.0f));
    followPosition += (Orbit(focus) - followPosition) * k;
    // The pulled-in position is not fed back into followPosition, so the camera returns to the
    // smoothed point as soon as the obstacle is gone.
    const Placed placed = PullIn(focus, followPosition);
    focusDistance = placed.distance;
    GetTransform().SetPosition(placed.position);
    GetTransform().LookAt(focus);

    // The drawn placement, after the hero as he is drawn.
    const Engine::Vec3 drawnTarget = t ? TargetPosition(*t, true) : Engine::Vec3(0.0f);
    const Engine::Vec3 drawnFocus = Focus(drawnTarget);
    drawnFollowPosition += (Orbit(drawnFocus) - drawnFollowPosition) * k;
    const Placed drawn = PullIn(drawnFocus, drawnFollowPosition);
    ApplyDrawn(drawnFocus, drawn.position, drawn.distance);
}

void SimpleFollowCamera::ApplyDrawn(const Engine::Vec3& focus, const Engine::Vec3& camera, float distanceToFocus) {
    Engine::DrawPoses& draw = Engine::DrawPoses::Of(GetWorld());
    drawnPosition = camera;
    const Engine::Vec3 look = focus - camera;
    // When PullIn has brought the camera onto the focus there is no direction to look in, so the
    // simulated rotation is used.
    const Engine::Quat rotation =
        glm::length(look) > 1e-4f ? Engine::LookRotation(glm::normalize(look)) : GetTransform().Rotation();
    draw.SetDrawnPlacement(Owner(), camera, rotation);

    // With the defaults 1.6 and 0.9, a distance of 1.25 gives 0.35 / 0.7 = 0.5. If fadeDistance is
    // not the larger one, the fade becomes a hard switch, which also avoids dividing by zero.
    targetOpacity = fadeDistance > hideDistance
                        ? std::clamp((distanceToFocus - hideDistance) / (fadeDistance - hideDistance), 0.0f, 1.0f)
                        : (distanceToFocus < hideDistance ? 0.0f : 1.0f);
    if (Engine::GameObject* t = target.Get()) draw.SetDrawnOpacity(*t, targetOpacity);
    FadeProps(focus, camera);
}

void SimpleFollowCamera::FadeProps(const Engine::Vec3& focus, const Engine::Vec3& camera) {
    Engine::DrawPoses& draw = Engine::DrawPoses::Of(GetWorld());
    std::vector<Engine::Handle<Engine::GameObject>> now;
    auto fade = [&](Engine::GameObject& o) {
        if (!IsThin(o)) return;
        // An object can turn up in both queries, or once for each of its colliders; it is listed
        // once.
        for (const auto& h : now)
            if (h == &o) return;
        now.push_back(&o);
    };
    if (physics && obstacleMask != 0) {
        // Poles stand below the camera: what counts is how far they are across the ground.
        for (Engine::Collider* c :
             physics->OverlapSphere(camera, propFadeRadius + 3.0f, obstacleMask, Engine::QueryTriggers::Ignore)) {
            const Engine::Vec3 d = c->Owner().GetTransform().Position() - camera;
            if (std::hypot(d.x, d.z) <= propFadeRadius) fade(c->Owner());
        }
        const Engine::Vec3 d = focus - camera;
        const float len = glm::length(d);
        if (len > 1e-3f)
            for (const Engine::RaycastHit& hit :
                 physics->RaycastAll(camera, d / len, len, obstacleMask, Engine::QueryTriggers::Ignore))
                if (hit.collider) fade(hit.collider->Owner());
    }
    for (const auto& h : fadedProps) {
        Engine::GameObject* o = h.Get();
        if (!o) continue;
        // Only props missing from the new list go back to full opacity. With no physics or mask
        // that list is empty, so all earlier ones are restored.
        if (std::find(now.begin(), now.end(), h) == now.end()) draw.SetDrawnOpacity(*o, 1.0f);
    }
    for (const auto& h : now)
        if (Engine::GameObject* o = h.Get()) draw.SetDrawnOpacity(*o, propOpacity);
    fadedProps = std::move(now);
}

void SimpleFollowCamera::OnDisable() {
    // Undoes what ApplyDrawn set, since the hero and props would otherwise stay faded while the
    // camera is off.
    Engine::DrawPoses* draw = GetWorld().GetSystem<Engine::DrawPoses>();
    if (!draw) return;
    draw->ClearDrawnPlacement(Owner());
    if (Engine::GameObject* t = target.Get()) draw->SetDrawnOpacity(*t, 1.0f);
    for (const auto& h : fadedProps)
        if (Engine::GameObject* o = h.Get()) draw->SetDrawnOpacity(*o, 1.0f);
    fadedProps.clear();
}

}  // namespace App::GUI
