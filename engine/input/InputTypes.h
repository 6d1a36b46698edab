#pragma once
// Device-neutral names for everything the input sources report. The window layer maps its own key codes,
// game-controller buttons and axes onto these; bindings and input scripts spell them with the names below
// ("Key:Space", "Pad:LeftX", "Mouse:Left").
#include <glm/vec2.hpp>

#include <cstdint>
#include <optional>
#include <string_view>

namespace Engine {

// Who wrote a value into the touch-controls kit. KeyboardMouse, Gamepad and Touch are also the devices of
// the last-used-device rule; the on-screen widgets (OnScreen) and a replayed script (Script) are not
// devices of their own.
enum class InputSource : uint8_t { KeyboardMouse = 0, Gamepad = 1, Touch = 2, Script = 3, OnScreen = 4 };
constexpr int InputSourceCount = 5;

enum class Key : uint16_t {
    Unknown = 0,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Space,
    Enter,
    Escape,
    Tab,
    Backspace,
    Delete,
    Insert,
    Home,
    End,
    PageUp,
    PageDown,
    Up,
    Down,
    Left,
    Right,
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Minus,
    Equals,
    LeftBracket,
    RightBracket,
    Semicolon,
    Apostrophe,
    Comma,
    Period,
    Slash,
    Backslash,
    Grave,
    Count
};

enum class MouseButton : uint8_t { Left = 0, Right, Middle, Count };
// Mouse movement as an analog input of a binding: pixels of this frame times the binding's sensitivity.
enum class MouseAxis : uint8_t { X = 0, Y, Count };

enum class GamepadButton : uint8_t {
    A = 0,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};
// Sticks in -1..1 with +Y meaning pushed forward (away from the player); triggers in 0..1.
enum class GamepadAxis : uint8_t { LeftX = 0, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// Phases of a finger on the screen, as a touch screen reports them frame by frame.
enum class TouchPhase : uint8_t { Began = 0, Moved, Stationary, Ended, Canceled };

// One finger this frame. Positions are screen pixels with the origin at the lower-left corner and y up.
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};            // pixels moved since the previous frame; 0 in the began phase
    InputSource source = InputSource::Touch;  // the mouse's left button is a finger of KeyboardMouse
};

std::string_view KeyName(Key key);  // "Space", "A", "LeftShift"; "Unknown" outside the range
std::optional<Key> KeyFromName(std::string_view name);
std::string_view MouseButtonName(MouseButton b);
std::optional<MouseButton> MouseButtonFromName(std::string_view name);
std::string_view MouseAxisName(MouseAxis a);
std::optional<MouseAxis> MouseAxisFromName(std::string_view name);
std::string_view GamepadButtonName(GamepadButton b);
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name);
std::string_view GamepadAxisName(GamepadAxis a);
std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name);
std::string_view InputSourceName(InputSource s);  // "KeyboardMouse", "Gamepad", "Touch", "Script"
std::optional<InputSource> InputSourceFromName(std::string_view name);
std::string_view TouchPhaseName(TouchPhase p);  // "began", "moved", "stationary", "ended", "canceled"
std::optional<TouchPhase> TouchPhaseFromName(std::string_view name);

}  // namespace Engine
