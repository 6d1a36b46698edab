#pragma once
// Reads the window's device events (SDL) and hands them out in our own terms: keys, mouse buttons, game
// controller buttons and axes from engine/input, positions in drawable pixels with the origin at the
// lower-left corner and y up (as the touch-controls kit and the UI expect). Game controllers are opened
// as they are plugged in. Create after the Renderer, destroy before it.
#include "engine/core/MathUtil.h"
#include "engine/input/InputTypes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

class Renderer;

struct WindowEvent {
    enum class Type {
        Quit,  // the window was closed
        FocusGained,
        FocusLost,
        Resized,  // width, height: the new drawable size
        KeyDown,  // key, repeat
        KeyUp,
        MouseDown,  // mouseButton, position
        MouseUp,
        MouseMove,   // position, delta (y up)
        MouseWheel,  // delta.y > 0 away from the user
        TouchDown,   // finger (small id, stable while down), position
        TouchMove,
        TouchUp,   // cancelled when the system took the touch away
        PadAdded,  // pad
        PadRemoved,
        PadButtonDown,  // pad, padButton
        PadButtonUp,
        PadAxis,    // pad, padAxis, value (sticks -1..1 with +Y forward, triggers 0..1)
        TextInput,  // text: typed characters (UTF-8), only while text input is on
    };
    Type type = Type::Quit;
    Key key = Key::Unknown;
    bool repeat = false;
    MouseButton mouseButton = MouseButton::Left;
    Vec2 position{0.0f};
    Vec2 delta{0.0f};
    int finger = 0;
    bool cancelled = false;
    int pad = 0;  // controller instance id
    GamepadButton padButton = GamepadButton::A;
    GamepadAxis padAxis = GamepadAxis::LeftX;
    float value = 0.0f;
    int width = 0;
    int height = 0;
    std::string text;
};

class EventPump {
public:
    explicit EventPump(Renderer& renderer);
    ~EventPump();
    EventPump(const EventPump&) = delete;
    EventPump& operator=(const EventPump&) = delete;

    // The next event, or false when none is waiting. Events we have no use for are skipped.
    bool Poll(WindowEvent& out);
    int PadCount() const;
    // Typed text (TextInput events) on or off; off when the pump is made, so keys are only keys.
    void SetTextInput(bool on);

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace Engine
