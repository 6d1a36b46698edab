#pragma once
// An on-screen control that reads as pressed only for a short moment after the touch. The UI layer calls
// OnPointerDown / OnPointerUp.
#include "engine/core/Component.h"
#include "game/core/DurationTimer.h"

namespace App::Util {

class EasyButton : public Engine::Component {
public:
    void OnPointerDown();
    void OnPointerUp();

    // True for at most maxPressedDuration seconds after the touch, however long the finger stays.
    bool Pressed() const { return pressed && pressedTimer.InProgress(); }
    bool RealPressed() const { return pressed; }

    float maxPressedDuration = 0.2f;  // seconds of game time
    bool pressed = false;
    DurationTimer pressedTimer;
};

}  // namespace App::Util
