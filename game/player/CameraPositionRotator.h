#pragma once
// Sets the pitch of a camera mount from the tilt lever, and optionally turns it with the view pad.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class TouchControls;
}

namespace App::Player {

class AccelerationJoystick;

class CameraPositionRotator : public Engine::Component {
public:
    float maxVerticalAngle = 28.0f;
    float verticalAngleOffset = 0.0f;
    bool supportYRotation = false;

    void OnCreate() override;
    void OnPhysicsStep() override;

private:
    Engine::Handle<AccelerationJoystick> accelerationJoystick;
    Engine::TouchControls* controls = nullptr;
};

}  // namespace App::Player
