/*
 * Eases the helicopter's local rotation toward a pitch and roll worked out from the joystick axes,
 * with extra pitch from the lever.
 */
#include "game/player/TiltController.h"

#include "game/core/Controls.h"
#include "game/core/ServiceLocator.h"
#include "game/player/AccelerationJoystick.h"

#include "engine/core/GameObject.h"
#include "engine/input/TouchControls.h"

namespace App::Player {

void TiltController::OnCreate() {
    accelerationJoystick = ServiceLocator::Get<AccelerationJoystick>();
    controls = &Engine::TouchControls::Of(GetWorld());
}

void TiltController::OnPhysicsStep() {
    if (!controls) return;
    const float v = controls->GetAxis(App::Controls::VerticalJoystick);
    const float h = controls->GetAxis(App::Controls::HorizontalJoystick);
    float pitch = v * verticalAngleOffset;
    // Only positive input gets the lever's share: v = 1 with the lever at 0.5 gives 10 + 10 = 20
    // degrees, while v = -1 gives -10 wherever the lever is.
    if (v > 0.0f) {
        if (const AccelerationJoystick* lever = accelerationJoystick.Get())
            pitch += v * lever->verticalAxis * maxVerticalAngle;
    }
    const float roll = -h * maxHorizontalAngle;
    Engine::Transform& t = GetTransform();
    t.SetLocalRotation(Engine::RotateTowards(t.LocalRotation(), Engine::EulerToQuat({pitch, 0.0f, roll}),
                                             speed * GetTime().DeltaTime()));
}

}  // namespace App::Player
