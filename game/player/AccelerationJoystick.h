#pragma once
// A lever integrated from the view pad's vertical axis; it stays where it was left. Read by the
// helicopter's tilt and controller and by CameraPositionRotator. A scene service.
#include "engine/core/Component.h"

namespace Engine {
class TouchControls;
}

namespace App::Player {

class AccelerationJoystick : public Engine::Component {
public:
    float maxVerticalDeviceAngle = 10.0f;
    float verticalAxis = 0.0f;  // [-1, 1]

    void OnCreate() override;
    void OnPhysicsStep() override;

private:
    Engine::TouchControls* controls = nullptr;
};

}  // namespace App::Player
