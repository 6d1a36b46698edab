#pragma once
// The point in the world under the on-screen crosshair: every physics step a ray from the main camera
// through the crosshair (from the near plane, up to 10 km, against Default, Impact, Enemy, Climbable and
// Ground; the hero's own Player layer is not seen) moves this object to what it hit, or 1000 m along the
// ray when it hit nothing. Guns turn to it before each shot.
//
// The crosshair's screen point is the middle of its anchors (a crosshair placed by its anchors, as the
// game's is), in 0..1 of the screen from the lower left.
//
// Cost: one ray per physics step.
#include "game/core/IAimTarget.h"

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"
#include "engine/physics/RaycastHit.h"

namespace Engine {
class Camera;
}

namespace App::GUI {

class VirtualTarget : public Engine::Component, public IAimTarget {
public:
    void OnCreate() override;
    void OnPhysicsStep() override;

    bool Hitting() const override { return hitting; }
    const Engine::RaycastHit& Hit() const override { return hit; }  // collider pointers valid in this step only
    static Engine::LayerMask AimMask();
    // The crosshair's point in 0..1 of the screen.
    Engine::Vec2 CrossHairViewportPoint() const;

    float maxDistance = 10000.0f;  // m
    float missDistance = 1000.0f;  // m along the ray when nothing is hit
    Engine::Handle<Engine::GameObject> crossHair;
    Engine::Handle<Engine::Camera> mainCamera;

private:
    Engine::RaycastHit hit;
    bool hitting = false;
};

}  // namespace App::GUI
