/*
 * Places the camera for walking, driving, flying and the two shops. FollowRigCamera steers a
 * separate anchor object and switches the rig on and off, while the others write their own
 * transform directly, the vehicle and helicopter cameras in the late step and the shop cameras in
 * the frame step. VehicleCamera and the shop cameras take their starting state from the target
 * when enabled, so the target has to be set first.
 */
#include "game/gui/CameraBehaviours.h"

#include "game/core/Controls.h"
#include "game/core/ServiceLocator.h"
#include "game/core/Tags.h"
#include "game/gui/SimpleFollowCamera.h"
#include "game/player/RagdollHelper.h"

#include "engine/core/DrawPoses.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"

#include <algorithm>
#include <cmath>

namespace App::GUI {

// The metres and degrees are limits for this one call, so callers pass speed times dt: at 5 m/s
// and 0.02 s the camera may move 0.1 m.
void MoveToward(Engine::Transform& t, const Engine::Vec3& p, const Engine::Quat& q, float metres, float degrees) {
    t.SetPositionAndRotation(Engine::MoveTowards(t.Position(), p, metres),
                             Engine::RotateTowards(t.Rotation(), q, degrees));
}

void CameraAnchor::Place() {
    if (Engine::GameObject* t = Target.Get()) GetTransform().SetPosition(t->GetTransform().Position() + Offset);
}

void FollowRigInputSource::OnCreate() {
    IsEnabled = true;
    controls = &Engine::TouchControls::Of(GetWorld());
}
float FollowRigInputSource::ViewX() const {
    return controls ? controls->GetAxis(Controls::Horizontal) * sensitivityX : 0.0f;
}
float FollowRigInputSource::ViewY() const {
    return controls ? controls->GetAxis(Controls::Vertical) * sensitivityY : 0.0f;
}

void FollowRigCamera::OnCreate() {
    if (!cameraController) cameraController = Owner().GetComponent<SimpleFollowCamera>();
    Engine::GameObject& a = GetWorld().CreateObject("CameraAnchor");
    anchor = &a.AddComponent<CameraAnchor>();
}

void FollowRigCamera::OnEnable() {
    // The anchor is retargeted first, so that Snap works with the current target and not one left
    // from before.
    UpdateAnchor();
    if (SimpleFollowCamera* rig = cameraController.Get()) {
        rig->SetEnabled(true);
        rig->Snap();
    }
}

void FollowRigCamera::OnDisable() {
    if (SimpleFollowCamera* rig = cameraController.Get()) rig->SetEnabled(false);
}

void FollowRigCamera::UpdateAnchor() {
    CameraAnchor* a = anchor.Get();
    Engine::GameObject* hero = ServiceLocator::GetSceneObject(Tags::Player, false);
    if (!a || !hero) return;
    Engine::GameObject* target = hero;
    Engine::Vec3 offset(0.0f, 1.0f, 0.0f);
    // The pelvis is followed without the 1 m lift, and only in the ragdolled state; if it is
    // missing, the hero's root stays the target.
    if (const auto* r = hero->GetComponent<Player::RagdollHelper>();
        r && r->state == Player::RagdollState::ragdolled && r->pelvis.Get()) {
        target = r->pelvis.Get();
        offset = Engine::Vec3(0.0f);
    }
    // Work is needed only when the target object changes; between changes the anchor places itself
    // in its own steps.
    if (a->Target.Get() != target) {
        a->Target = target;
        a->Offset = offset;
        a->Place();
    }
}

void VehicleCamera::OnCreate() {
    controls = &Engine::TouchControls::Of(GetWorld());
    physics = GetWorld().GetSystem<Engine::PhysicsWorld>();
}

void VehicleCamera::Configure(const VehicleCameraSetup& setup) {
    target = setup.target;
    vehicleType = setup.vehicleType;
    rotatedTarget = setup.rotatedTarget;
    cameraSwitchView = setup.cameraViews;
    distance = setup.distance;
    height = setup.height;
    Angle = setup.angle;
    // The old index belongs to the previous vehicle's view list, so a new setup starts in the
    // orbit.
    Switch = 0;
}

void VehicleCamera::OnEnable() {
    // Start behind the vehicle: no swing from wherever the follow rig was.
    if (Engine::GameObject* t = target.Get()) {
        const Engine::Vec3 e = t->GetTransform().EulerAngles();
        pitch = e.x + Angle;
        yaw = e.y;
        // Leftover velocities would push the first smoothed step away from these starting angles.
        xVelocity = yVelocity = 0.0f;
    }
    Engine::DrawPoses::Of(GetWorld()).ClearDrawnPlacement(Owner());
}

void VehicleCamera::OnLate() {
    const bool pressed = controls && controls->GetKeyDown(Engine::Key::C);
    Step(GetWorld().GetTime().DeltaTime(), pressed);
}

namespace {

// Critically damped smoothing of an angle toward a target along the shorter way.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt) {
    // The target is unwrapped next to current: from 350 to 10 degrees it becomes 370, so the angle
    // grows by 20 instead of falling by 340.
    target = current + Engine::DeltaAngle(current, target);
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x) without calling exp. With smoothTime 0.3 and dt 0.02, x is 0.133 and e
    // about 0.875, so a gap of 20 degrees at zero velocity shrinks to about 19.8 in the first
    // step.
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    return target + (change + temp) * e;
}

}  // namespace

// Tries the views by priority: mount, then fixed point, then orbit. The first two return early and
// leave pitch and yaw alone, so a return to the orbit eases on from the last orbit angles. A fixed
// point that no longer exists falls through to the orbit.
void VehicleCamera::Step(float dt, bool switchPressed) {
    Engine::GameObject* t = target.Get();
    if (!t) return;
    Engine::Transform& cam = GetTransform();
    constexpr int Bicycle = 3, Gyroboard = 4;
    if (Engine::GameObject* mount = rotatedTarget.Get()) {
        const float k = std::clamp(17.0f * dt, 0.0f, 1.0f);
        const Engine::Vec3 p = cam.Position() + (mount->GetTransform().Position() - cam.Position()) * k;
        const Engine::Vec3 f = glm::normalize(cam.Forward() + (mount->GetTransform().Forward() - cam.Forward()) * k);
        cam.SetPositionAndRotation(p, Engine::LookRotation(f));
        return;
    }
    if (vehicleType == Bicycle || vehicleType == Gyroboard) {
        Switch = 0;
    } else if (switchPressed) {
        // One press past the last point goes back to the orbit: with two points the order is 0, 1,
        // 2, 0.
        Switch = Switch + 1 > static_cast<int>(cameraSwitchView.size()) ? 0 : Switch + 1;
    }
    if (Switch > 0 && Switch <= static_cast<int>(cameraSwitchView.size())) {
        if (Engine::GameObject* point = cameraSwitchView[static_cast<size_t>(Switch - 1)].Get()) {
            // Exactly at the point, turned toward its rotation.
            const Engine::Quat q =
                glm::slerp(cam.Rotation(), point->GetTransform().Rotation(), std::clamp(5.0f * dt, 0.0f, 1.0f));
            cam.SetPositionAndRotation(point->GetTransform().Position(), q);
            return;
        }
    }
    const Engine::Vec3 e = t->GetTransform().EulerAngles();
    // A bicycle's own pitch is left out, so slopes do not tilt the view.
    const float targetPitch = vehicleType == Bicycle ? Angle : e.x + Angle;
    pitch = SmoothDampAngle(pitch, targetPitch, xVelocity, smooth, dt);
    yaw = SmoothDampAngle(yaw, e.y, yVelocity, smooth, dt);
    const Engine::Quat rotation = Engine::EulerToQuat({pitch, yaw, 0.0f});
    const Engine::Vec3 origin = t->GetTransform().Position() + Engine::WorldUp() * height;
    const Engine::Vec3 back = rotation * (-Engine::WorldForward());
    // The ray starts at the raised origin and is no longer than distance, so a hit can only bring
    // the camera nearer. A zero mask skips the ray and keeps the full distance.
    float reach = distance;
    Engine::RaycastHit hit;
    if (physics && lineOfSightMask != 0 &&
        physics->Raycast(origin, back, hit, distance, lineOfSightMask, Engine::QueryTriggers::Ignore))
        reach = hit.distance;
    cam.SetPositionAndRotation(origin + back * reach, rotation);
}

void HelicopterCamera::OnLate() {
    Engine::GameObject* mount = targetPosition.Get();
    if (!mount) return;
    Engine::Transform& cam = GetTransform();
    // At the default 10 per second, a 0.02 s frame closes 0.2 of the gap. The clamp stops frames
    // longer than 0.1 s from overshooting the mount.
    const float k = std::clamp(smooth * GetWorld().GetTime().DeltaTime(), 0.0f, 1.0f);
    const Engine::Vec3 p = cam.Position() + (mount->GetTransform().Position() - cam.Position()) * k;
    const Engine::Vec3 f = glm::normalize(cam.Forward() + (mount->GetTransform().Forward() - cam.Forward()) * k);
    cam.SetPositionAndRotation(p, Engine::LookRotation(f));
}

void GunShopCamera::OnEnable() {
    if (Engine::GameObject* p = initPosition.Get())
        GetTransform().SetPositionAndRotation(p->GetTransform().Position(), p->GetTransform().Rotation());
}

void GunShopCamera::OnFrame() {
    const auto* slider = ServiceLocator::Get<IGunShopCameraTarget>(false);
    if (!slider) return;
    const float dt = GetWorld().GetTime().DeltaTime();
    MoveToward(GetTransform(), slider->TargetCameraPosition(), slider->TargetCameraRotation(), speed * dt,
               rotationSpeed * dt);
}

// Asked again every frame, so a switch between head and body clothes makes the camera glide to the
// other point. Null, as when there is no shop, leaves the camera where it is.
Engine::GameObject* ClothesShopCamera::Point() const {
    const auto* shop = ServiceLocator::Get<IClothesShopCameraTarget>(false);
    if (!shop) return nullptr;
    return shop->EditingHeadClothes() ? shop->HeadCameraPosition() : shop->WholeBodyCameraPosition();
}

void ClothesShopCamera::OnEnable() {
    if (Engine::GameObject* p = Point())
        GetTransform().SetPositionAndRotation(p->GetTransform().Position(), p->GetTransform().Rotation());
}

void ClothesShopCamera::OnFrame() {
    Engine::GameObject* p = Point();
    if (!p) return;
    const float dt = GetWorld().GetTime().DeltaTime();
    MoveToward(GetTransform(), p->GetTransform().Position(), p->GetTransform().Rotation(), speed * dt,
               rotationSpeed * dt);
}

}  // namespace App::GUI
