#pragma once
// A third-person camera that follows the hero and orbits him from the view pad ("Horizontal" turns,
// "Vertical" pitches). It pulls in when a wall would come between it and the hero. Runs in the late
// phase, after the body and the animation have moved.
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"

namespace Engine {
class TouchControls;
class GameObject;
}  // namespace Engine

namespace App::GUI {

class SimpleFollowCamera : public Engine::Component {
public:
    float distance = 5.0f;          // m behind the target
    float height = 1.6f;            // m above the target's feet that the camera looks at
    float yawSpeed = 180.0f;        // degrees per second at full view-pad deflection
    float pitchSpeed = 90.0f;
    float minPitch = -10.0f;        // degrees; positive looks down
    float maxPitch = 60.0f;
    float followSharpness = 10.0f;  // 1/s, how fast the camera catches up with the target
    float yaw = 0.0f;
    float pitch = 15.0f;
    uint32_t obstacleMask = 0;      // layers that push the camera in (0: none)
    Engine::Handle<Engine::GameObject> target;  // the hero; found by the "Player" tag when unset

    void OnCreate() override;
    void OnLate() override;
    // Puts the camera straight at its place behind the target, without smoothing.
    void Snap();

private:
    Engine::Vec3 Desired(Engine::Vec3& focus) const;
    Engine::TouchControls* controls = nullptr;
};

}  // namespace App::GUI
