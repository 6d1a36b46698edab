#include "game/gui/SimpleFollowCamera.h"

#include "game/core/Controls.h"
#include "game/core/ServiceLocator.h"
#include "game/core/Tags.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace App::GUI {

void SimpleFollowCamera::OnCreate() {
    controls = &Engine::TouchControls::Of(GetWorld());
    if (!target) target = ServiceLocator::GetSceneObject(Tags::Player, false);
    if (Engine::GameObject* t = target.Get()) yaw = t->GetTransform().EulerAngles().y;
    Snap();
}

Engine::Vec3 SimpleFollowCamera::Desired(Engine::Vec3& focus) const {
    const Engine::GameObject* t = target.Get();
    focus = (t ? t->GetTransform().Position() : Engine::Vec3(0.0f)) + Engine::WorldUp() * height;
    const Engine::Quat q = Engine::EulerToQuat({pitch, yaw, 0.0f});
    Engine::Vec3 wanted = focus - q * Engine::WorldForward() * distance;
    if (obstacleMask != 0) {
        if (auto* physics = GetWorld().GetSystem<Engine::PhysicsWorld>()) {
            Engine::RaycastHit hit;
            Engine::Vec3 dir = wanted - focus;
            float len = glm::length(dir);
            if (len > 1e-3f &&
                physics->Raycast(focus, dir / len, hit, len, obstacleMask, Engine::QueryTriggers::Ignore))
                wanted = focus + dir / len * std::max(0.3f, hit.distance - 0.2f);
        }
    }
    return wanted;
}

void SimpleFollowCamera::Snap() {
    Engine::Vec3 focus;
    Engine::Vec3 p = Desired(focus);
    GetTransform().SetPosition(p);
    GetTransform().LookAt(focus);
}

void SimpleFollowCamera::OnLate() {
    if (!target) target = ServiceLocator::GetSceneObject(Tags::Player, false);
    const float dt = GetTime().UnscaledDeltaTime() * (GetTime().TimeScale() > 0.001f ? 1.0f : 0.0f);
    if (controls) {
        yaw = Engine::Repeat(yaw + controls->GetAxis(App::Controls::Horizontal) * yawSpeed * dt, 360.0f);
        pitch = std::clamp(pitch - controls->GetAxis(App::Controls::Vertical) * pitchSpeed * dt, minPitch, maxPitch);
    }
    Engine::Vec3 focus;
    const Engine::Vec3 wanted = Desired(focus);
    const float k = 1.0f - std::exp(-followSharpness * dt);
    const Engine::Vec3 p = GetTransform().Position() + (wanted - GetTransform().Position()) * k;
    GetTransform().SetPosition(p);
    GetTransform().LookAt(focus);
}

}  // namespace App::GUI
