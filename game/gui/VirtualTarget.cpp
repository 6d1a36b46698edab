/*
 * Finds the world point under the crosshair and moves its own object there. OnPhysicsStep turns
 * the crosshair's viewport point into a ray through the main camera, casts it and stores the
 * result that Hitting and Hit return. OnCreate looks up crosshair and camera, and each step
 * retries whichever handle is empty.
 */
#include "game/gui/VirtualTarget.h"

#include "game/core/Layers.h"
#include "game/core/ServiceLocator.h"
#include "game/core/Tags.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiRect.h"

namespace App::GUI {

Engine::LayerMask VirtualTarget::AimMask() {
    return Layers::Mask(Layers::Default) | Layers::Mask(Layers::Impact) | Layers::Mask(Layers::Enemy) |
           Layers::Mask(Layers::Climbable) | Layers::Mask(Layers::Ground);
}

void VirtualTarget::OnCreate() {
    crossHair.Set(ServiceLocator::GetSceneObject(Tags::CrossHair, false));
    if (Engine::GameObject* cam = ServiceLocator::GetSceneObject(Tags::MainCamera, false))
        mainCamera.Set(cam->GetComponent<Engine::Camera>());
}

Engine::Vec2 VirtualTarget::CrossHairViewportPoint() const {
    if (Engine::GameObject* c = crossHair.Get())
        if (auto* rect = c->GetComponent<Engine::UiRect>()) return (rect->anchorMin + rect->anchorMax) * 0.5f;
    // Without a crosshair, or one without a UiRect, aim through the middle of the screen.
    return Engine::Vec2(0.5f, 0.5f);
}

void VirtualTarget::OnPhysicsStep() {
    if (!crossHair.Get()) crossHair.Set(ServiceLocator::GetSceneObject(Tags::CrossHair, false));
    if (!mainCamera.Get())
        if (Engine::GameObject* cam = ServiceLocator::GetSceneObject(Tags::MainCamera, false))
            mainCamera.Set(cam->GetComponent<Engine::Camera>());
    Engine::Camera* camera = mainCamera.Get();
    // Without a camera the position, hit and hitting keep their values from the last step.
    if (!camera) return;
    const Engine::TouchControls& kit = Engine::TouchControls::Of(GetWorld());
    // Until a screen size is known, a 16:9 shape stands in, so the aspect has no zero in it.
    const int w = kit.ScreenWidth() > 0 ? kit.ScreenWidth() : 16;
    const int h = kit.ScreenHeight() > 0 ? kit.ScreenHeight() : 9;
    const Engine::Ray ray = camera->ViewportPointToRay(CrossHairViewportPoint(), camera->AspectFor(w, h));
    const Engine::Vec3 direction = Engine::SafeNormalize(ray.direction, camera->GetTransform().Forward());
    auto& physics = GetWorld().GetOrAddSystem<Engine::PhysicsWorld>();
    hitting = physics.Raycast(ray.origin, direction, hit, maxDistance, AimMask(), Engine::QueryTriggers::Ignore);
    if (hitting) GetTransform().SetPosition(hit.point);
    else {
        // Cleared so that Hit does not return the collider of an earlier step.
        hit = {};
        GetTransform().SetPosition(ray.origin + direction * missDistance);
    }
}

}  // namespace App::GUI
