/*
 * Each physics step subtracts the vertical axis, divided by maxVerticalDeviceAngle, from a running
 * value clamped to [-1, 1]: at the default 10, a reading of 2 moves it by -0.2.
 */
#include "game/player/AccelerationJoystick.h"

#include "engine/core/World.h"
#include "engine/input/TouchControls.h"
#include "game/core/Controls.h"

#include <algorithm>

namespace App::Player {

void AccelerationJoystick::OnCreate() { controls = &Engine::TouchControls::Of(GetWorld()); }

void AccelerationJoystick::OnPhysicsStep() {
    // A zero angle would be a division by zero, so the lever then keeps its value.
    if (!controls || maxVerticalDeviceAngle == 0.0f) return;
    verticalAxis =
        std::clamp(verticalAxis - controls->GetAxis(App::Controls::Vertical) / maxVerticalDeviceAngle, -1.0f, 1.0f);
}

}  // namespace App::Player
