#pragma once
// A third-person camera that follows the hero and orbits him from the view pad ("Horizontal" turns,
// "Vertical" pitches). Runs in the late phase, after the body and the animation have moved.
//
// Two placements are kept. The camera object's transform follows the hero's simulated pose: game logic
// (the controller's camera-relative joystick) reads it, and it is what the state hash sees. The drawn
// placement follows the hero's drawn pose (engine/core/DrawPoses.h), so on screen the hero moves as
// evenly as he is drawn; the renderer looks from there.
//
// Obstacles: the camera is smoothed towards its orbit point, then pulled in to stay cameraRadius in front
// of anything on obstacleMask between the hero and that point. Poles, bollards and trunks (colliders no
// wider than thinObstacleWidth) never pull it in: they are drawn faded while they stand near the camera
// or between it and the hero. When a wall forces the camera closer to the hero than fadeDistance, the
// hero fades, and below hideDistance he is not drawn at all, so the view never fills with his body.
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"

#include <vector>

namespace Engine {
class TouchControls;
class GameObject;
class PhysicsWorld;
}  // namespace Engine

namespace App::GUI {

class SimpleFollowCamera : public Engine::Component {
public:
    float distance = 5.0f;    // m behind the target
    float height = 1.6f;      // m above the target's feet that the camera looks at
    float yawSpeed = 180.0f;  // degrees per second at full view-pad deflection
    float pitchSpeed = 90.0f;
    float minPitch = -10.0f;  // degrees; positive looks down
    float maxPitch = 60.0f;
    float followSharpness = 10.0f;  // 1/s, how fast the camera catches up with the target
    float yaw = 0.0f;
    float pitch = 15.0f;
    uint32_t obstacleMask = 0;       // layers that push the camera in (0: none)
    float cameraRadius = 0.25f;      // m kept between the camera and a wall (the near plane is 0.2 m)
    float thinObstacleWidth = 0.6f;  // m: narrower colliders never pull the camera in
    float propFadeRadius =
        4.5f;  // m across the ground from the camera (just short of the hero) within which thin props fade
    float propOpacity = 0.25f;                  // how opaque a faded prop is drawn
    float fadeDistance = 1.6f;                  // m from the focus: nearer, the hero is drawn faded
    float hideDistance = 0.9f;                  // m from the focus: nearer, the hero is not drawn
    Engine::Handle<Engine::GameObject> target;  // the hero; found by the "Player" tag when unset

    void OnCreate() override;
    void OnLate() override;
    void OnDisable() override;
    // Puts the camera straight at its place behind the target, without smoothing.
    void Snap();

    // The drawn placement (what the screen shows) and the hero's drawn opacity, as of the last late call.
    Engine::Vec3 DrawnPosition() const { return drawnPosition; }
    float TargetOpacity() const { return targetOpacity; }
    // Metres from the focus to the camera (the simulated placement), after the pull-in.
    float FocusDistance() const { return focusDistance; }

private:
    struct Placed {
        Engine::Vec3 position{0.0f};
        float distance = 0.0f;  // from the focus
    };
    Engine::Vec3 Focus(const Engine::Vec3& targetPosition) const;
    // Where the target is: a body lying as a ragdoll has left its root behind, so then its hips (at the
    // root's height); `drawn` reads the drawn poses.
    Engine::Vec3 TargetPosition(const Engine::GameObject& t, bool drawn) const;
    Engine::Vec3 Orbit(const Engine::Vec3& focus) const;
    // From the focus towards `wanted`, stopped cameraRadius before the first wide obstacle.
    Placed PullIn(const Engine::Vec3& focus, const Engine::Vec3& wanted) const;
    bool IsThin(const Engine::GameObject& object) const;
    void FadeProps(const Engine::Vec3& focus, const Engine::Vec3& camera);
    void ApplyDrawn(const Engine::Vec3& focus, const Engine::Vec3& camera, float distanceToFocus);

    Engine::TouchControls* controls = nullptr;
    Engine::PhysicsWorld* physics = nullptr;
    Engine::Vec3 followPosition{0.0f};       // smoothed orbit point, before the pull-in
    Engine::Vec3 drawnFollowPosition{0.0f};  // the same after the drawn target
    Engine::Vec3 drawnPosition{0.0f};
    float targetOpacity = 1.0f;
    float focusDistance = 0.0f;
    std::vector<Engine::Handle<Engine::GameObject>> fadedProps;
};

}  // namespace App::GUI
