#pragma once
// An on-screen control that reads as pressed only for a short moment after the touch. Takes the UI's
// pointer-down and pointer-up events; OnPointerDown() / OnPointerUp() without arguments do the same for
// callers outside the UI.
#include "engine/ui/PointerHandler.h"
#include "game/core/DurationTimer.h"

namespace App::Util {

class EasyButton : public Engine::PointerHandler {
public:
    EasyButton() : PointerHandler(Engine::PointerEvents::Down | Engine::PointerEvents::Up) {}

    void OnPointerDown(const Engine::PointerEventData&) override { OnPointerDown(); }
    void OnPointerUp(const Engine::PointerEventData&) override { OnPointerUp(); }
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
