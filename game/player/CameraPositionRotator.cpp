/*
 * Rebuilds the mount's local rotation at every physics step. Pitch comes afresh from the lever,
 * while yaw is read back from the transform and so accumulates.
 */
#include "game/player/CameraPositionRotator.h"

#include "game/core/Controls.h"
#include "game/core/ServiceLocator.h"
#include "game/player/AccelerationJoystick.h"

#include "engine/core/GameObject.h"
#include "engine/input/TouchControls.h"

namespace App::Player {

void CameraPositionRotator::OnCreate() {
    accelerationJoystick = ServiceLocator::Get<AccelerationJoystick>();
    controls = &Engine::TouchControls::Of(GetWorld());
}

void CameraPositionRotator::OnPhysicsStep() {
    const AccelerationJoystick* lever = accelerationJoystick.Get();
    // With the defaults a lever at 0.5 gives 14 degrees; without a lever only the offset remains.
    const float pitch = (lever ? lever->verticalAxis : 0.0f) * maxVerticalAngle + verticalAngleOffset;
    float yaw = 0.0f;
    if (supportYRotation) {
        // Wrapping comes before the addition: 350 plus 20 is set as 370 and reads as 10 next step.
        yaw = Engine::Repeat(GetTransform().LocalEulerAngles().y, 360.0f) +
              (controls ? controls->GetAxis(App::Controls::Horizontal) : 0.0f);
    }
    GetTransform().SetLocalRotation(Engine::EulerToQuat({pitch, yaw, 0.0f}));
}

}  // namespace App::Player
