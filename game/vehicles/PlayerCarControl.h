#pragma once
// The player's steering of a car, each physics step while the car's status is Player.
//
// Input, read from the touch-controls kit (keyboard, game controller and the on-screen controls all
// write it): steering from "HorizontalJoystick" (A/D, the left stick), drive from "VerticalJoystick" (W/S,
// the stick) plus the pedal buttons "VehicleForwardButton"/"VehicleBackButton" and the steer buttons
// "SteerLeftButton"/"SteerRightButton" of the on-screen car controls, the handbrake from "JumpButton"
// (Space, pad A). In the touch control mode with no stick or key held, the values written into
// GameControl by on-screen pedal controls are used instead.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class TouchControls;
class VehicleController;
}  // namespace Engine

namespace App::Vehicles {

class AIVehicle;

namespace Car {

class PlayerCarControl : public Engine::Component {
public:
    Engine::Handle<Engine::VehicleController> carController;
    Engine::Handle<AIVehicle> ai;
    bool isOnTouch = true;

    // The last values handed to the car (for the dump and tests).
    float steering = 0.0f, drive = 0.0f, handbrake = 0.0f;

    void OnCreate() override;
    void OnPhysicsStep() override;

private:
    Engine::TouchControls* controls = nullptr;
};

}  // namespace Car
}  // namespace App::Vehicles
