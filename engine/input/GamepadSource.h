#pragma once
// Writes one game controller's state into the kit through the bindings. The window layer reports buttons
// and axes in our own enums: sticks in -1..1 with +Y pushed forward, triggers in 0..1. Stick values inside
// the dead zone read 0 and the rest is rescaled so the edge of the dead zone reads 0 and full tilt 1.
#include "engine/input/InputBindings.h"
#include "engine/input/InputTypes.h"

#include <array>
#include <string>
#include <vector>

namespace Engine {

class TouchControls;

class GamepadSource {
public:
    GamepadSource(TouchControls& kit, const InputBindings& bindings);

    void OnButton(GamepadButton button, bool down);
    void OnAxis(GamepadAxis axis, float value);
    // The controller was unplugged: everything it held is released.
    void OnDisconnected();
    void Refresh();

    float Value(GamepadAxis axis) const;  // after the dead zone

private:
    bool Active(const InputRef& r) const;
    float AnalogValue(const InputRef& r) const;
    void Write();

    TouchControls* kit;
    const InputBindings* bindings;
    std::array<bool, static_cast<size_t>(GamepadButton::Count)> buttons{};
    std::array<float, static_cast<size_t>(GamepadAxis::Count)> raw{};
    std::vector<std::string> written;
};

}  // namespace Engine
