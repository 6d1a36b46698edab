/*
 * Each physics step turns the touch-controls input into one Move call on the car. The stick axes
 * are read first, the buttons are added on top, the shared GameControl values may then replace
 * that sum, and clamping comes last.
 */
#include "game/vehicles/PlayerCarControl.h"

#include "game/core/Controls.h"
#include "game/vehicles/AIVehicle.h"
#include "game/vehicles/GameControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/VehicleController.h"

#include <algorithm>

namespace App::Vehicles::Car {

void PlayerCarControl::OnCreate() {
    if (!carController) carController = Owner().GetComponent<Engine::VehicleController>();
    if (!ai) ai = Owner().GetComponent<AIVehicle>();
    controls = &Engine::TouchControls::Of(GetWorld());
}

void PlayerCarControl::OnPhysicsStep() {
    // Without an AIVehicle the status test is passed over and the input drives the car.
    if (AIVehicle* a = ai.Get(); a && a->vehicleStatus != VehicleStatus::Player) return;
    Engine::VehicleController* car = carController.Get();
    if (!car || !controls) return;
    namespace C = App::Controls;
    float steer = controls->GetAxis(C::HorizontalJoystick);
    float accel = controls->GetAxis(C::VerticalJoystick);
    // Taken before the buttons are added, so it reflects the axes alone. In touch mode a held
    // pedal button therefore does not stop GameControl's values from replacing accel and steer.
    isOnTouch = steer == 0.0f && accel == 0.0f;
    if (controls->GetButton(C::VehicleForwardButton)) accel += 1.0f;
    if (controls->GetButton(C::VehicleBackButton)) accel -= 1.0f;
    if (controls->GetButton(C::SteerLeftButton)) steer -= 1.0f;
    if (controls->GetButton(C::SteerRightButton)) steer += 1.0f;
    if (GameControl::Mode() != ControlMode::simple && isOnTouch) {
        accel = GameControl::accelFwd + GameControl::accelBack;
        steer = GameControl::steerAmount;
    }
    steering = std::clamp(steer, -1.0f, 1.0f);
    drive = std::clamp(accel, -1.0f, 1.0f);
    handbrake = controls->GetButton(C::JumpButton) ? 1.0f : 0.0f;
    car->Move(steering, drive, drive, handbrake);
}

}  // namespace App::Vehicles::Car
