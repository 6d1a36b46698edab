#pragma once
// The visual tilt of the helicopter body from the joystick and the lever.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class TouchControls;
}

namespace App::Player {

class AccelerationJoystick;

class TiltController : public Engine::Component {
public:
    float maxHorizontalAngle = 20.0f;   // degrees
    float maxVerticalAngle = 20.0f;     // degrees
    float verticalAngleOffset = 10.0f;  // degrees
    float speed = 50.0f;                // degrees per second

    void OnCreate() override;
    void OnPhysicsStep() override;

private:
    Engine::Handle<AccelerationJoystick> accelerationJoystick;
    Engine::TouchControls* controls = nullptr;
};

}  // namespace App::Player
