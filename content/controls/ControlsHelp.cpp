/*
 * Builds the text of the controls help by walking a fixed table of actions and looking up what is
 * bound to each one. An action gets a line only while its on-screen widget is enabled; its inputs
 * are then found by control name in the bindings, put into words one at a time, stripped of
 * repeats and joined. Nothing is kept between calls, so the text follows whatever bindings and
 * enabled widgets are passed in.
 */
#include "content/controls/ControlsHelp.h"

#include "content/controls/TouchLayout.h"

#include "game/core/Controls.h"

#include "engine/input/InputBindings.h"
#include "engine/input/OnScreenControls.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace Content::Controls {

namespace {

using Engine::GamepadAxis;
using Engine::GamepadButton;
using Engine::InputRef;
using Engine::Key;

// What each on-screen control does, in the words of its label. Movement reads its two axes' keys in the
// order forward, left, back, right.
struct Action {
    const char* words;
    // Decides whether the line is shown at all. It can differ from the control: the climbing row
    // is shown with the joystick but reads only the vertical axis.
    std::string_view widget;
    std::string_view control;       // a button, or the horizontal axis of a stick
    // Being non-empty is what sends a row to StickInputs instead of the single axis or button
    // lookup.
    std::string_view verticalAxis;  // sticks only
};
namespace C = App::Controls;
// Row order is the order of the lines in the help. The climbing row leaves the vertical axis empty
// on purpose, so only the forward side of its axis is listed. Keep the count equal to the rows: a
// larger one would compile and leave entries whose words pointer is null.
constexpr std::array<Action, 13> Actions{{
    {"Move", JoystickName, C::HorizontalJoystick, C::VerticalJoystick},
    {"Turn the camera", C::CameraPad, C::Horizontal, C::Vertical},
    {"Jump", C::JumpButton, C::JumpButton, {}},
    {"Attack", C::AttackButton, C::AttackButton, {}},
    {"Kick", C::Kick, C::Kick, {}},
    {"Get in or out of a vehicle", C::VehicleButton, C::VehicleButton, {}},
    {"Swing on the rope", C::RopeButton, C::RopeButton, {}},
    {"Throw a grenade", C::GrenadeButton, C::GrenadeButton, {}},
    {"Fly", C::FlyButton, C::FlyButton, {}},
    {"Fly up", C::FlyUpButton, C::FlyUpButton, {}},
    {"Fly down", C::FlyDownButton, C::FlyDownButton, {}},
    {"Fire the laser eyes (hold)", C::LaserEyes, C::LaserEyes, {}},
    {"Climb a wall: push forward against it", JoystickName, C::VerticalJoystick, {}},
}};

std::string KeyWords(Key k) {
    switch (k) {
        case Key::Up: return "Up arrow";
        case Key::Down: return "Down arrow";
        case Key::Left: return "Left arrow";
        case Key::Right: return "Right arrow";
        case Key::LeftShift: return "Left Shift";
        case Key::RightShift: return "Right Shift";
        case Key::LeftCtrl: return "Left Ctrl";
        case Key::RightCtrl: return "Right Ctrl";
        case Key::LeftAlt: return "Left Alt";
        case Key::RightAlt: return "Right Alt";
        case Key::PageUp: return "Page Up";
        case Key::PageDown: return "Page Down";
        case Key::LeftBracket: return "[";
        case Key::RightBracket: return "]";
        case Key::Semicolon: return ";";
        case Key::Apostrophe: return "'";
        case Key::Comma: return ",";
        case Key::Period: return ".";
        case Key::Slash: return "/";
        case Key::Backslash: return "\\";
        case Key::Grave: return "`";
        case Key::Minus: return "-";
        case Key::Equals: return "=";
        default: break;
    }
    // Relies on the digit keys being consecutive in the enum: Digit3 lies 3 after Digit0, which
    // gives the character '3'.
    if (k >= Key::Digit0 && k <= Key::Digit9)
        return std::string(1, static_cast<char>('0' + (static_cast<int>(k) - static_cast<int>(Key::Digit0))));
    return std::string(Engine::KeyName(k));
}

std::string PadButtonWords(GamepadButton b) {
    switch (b) {
        case GamepadButton::LeftStick: return "left stick press";
        case GamepadButton::RightStick: return "right stick press";
        case GamepadButton::LeftShoulder: return "left bumper";
        case GamepadButton::RightShoulder: return "right bumper";
        case GamepadButton::DpadUp: return "d-pad up";
        case GamepadButton::DpadDown: return "d-pad down";
        case GamepadButton::DpadLeft: return "d-pad left";
        case GamepadButton::DpadRight: return "d-pad right";
        default: return std::string(Engine::GamepadButtonName(b));
    }
}

std::string PadAxisWords(GamepadAxis a) {
    // Both axes of a stick give the same words, so AddOnce folds them into a single entry.
    switch (a) {
        case GamepadAxis::LeftX:
        case GamepadAxis::LeftY: return "left stick";
        case GamepadAxis::RightX:
        case GamepadAxis::RightY: return "right stick";
        case GamepadAxis::LeftTrigger: return "left trigger";
        case GamepadAxis::RightTrigger: return "right trigger";
        default: return "?";
    }
}

// Keeps the first position of a repeated entry, so the order of the bindings carries through to
// the text.
void AddOnce(std::vector<std::string>& list, std::string words) {
    for (const std::string& w : list)
        if (w == words) return;
    list.push_back(std::move(words));
}

// The separator goes in only once there is text before it: "a" and "b" with ", " give "a, b". An
// empty list gives an empty string, which ControlsHelp takes to mean that nothing is bound.
std::string Joined(const std::vector<std::string>& words, const char* between) {
    std::string out;
    for (const std::string& w : words) out += (out.empty() ? "" : between) + w;
    return out;
}

// The first match wins, and null means the control has no binding. The pointer refers into the
// bindings' own list, so it must not outlive them or a change to that list.
const Engine::ButtonBinding* FindButton(const Engine::InputBindings& b, std::string_view name) {
    for (const auto& x : b.buttons)
        if (x.control == name) return &x;
    return nullptr;
}
const Engine::AxisBinding* FindAxis(const Engine::InputBindings& b, std::string_view name) {
    for (const auto& x : b.axes)
        if (x.control == name) return &x;
    return nullptr;
}

// The inputs of a pair of axes: keys first (forward, left, back, right, with the four arrows said once),
// then the mouse and the controller.
std::string StickInputs(const Engine::InputBindings& b, const Action& a) {
    const Engine::AxisBinding* h = FindAxis(b, a.control);
    const Engine::AxisBinding* v = FindAxis(b, a.verticalAxis);
    std::vector<InputRef> keys;
    // Positive vertical is forward and negative horizontal is left, so this order yields forward,
    // left, back, right. A missing axis contributes a null list, which is skipped.
    for (const auto* list : {v ? &v->positive : nullptr, h ? &h->negative : nullptr, v ? &v->negative : nullptr,
                             h ? &h->positive : nullptr})
        if (list)
            for (const InputRef& r : *list)
                if (r.kind == InputRef::Kind::Key) keys.push_back(r);
    std::vector<std::string> words;
    const std::array<InputRef, 4> arrows{InputRef::Of(Key::Up), InputRef::Of(Key::Left), InputRef::Of(Key::Down),
                                         InputRef::Of(Key::Right)};
    // The size test must come first, because std::equal reads as many arrows as there are keys.
    // Any extra key makes the list longer than four, and each key is then named on its own.
    if (keys.size() == 4 && std::equal(keys.begin(), keys.end(), arrows.begin())) {
        words.push_back("arrow keys");
    } else if (!keys.empty()) {
        std::vector<std::string> names;
        for (const InputRef& r : keys) AddOnce(names, PlayerInputName(r));
        words.push_back(Joined(names, " "));
    }
    for (const Engine::AxisBinding* axis : {v, h})
        if (axis) {
            for (const auto* list : {&axis->negative, &axis->positive, &axis->analog})
                for (const InputRef& r : *list) {
                    // Keys were already gathered above in movement order.
                    if (r.kind == InputRef::Kind::Key) continue;
                    std::string w = PlayerInputName(r);
                    // When looking needs a held button the text says so, for example "the mouse
                    // with the right mouse button held". Both mouse axes get the same suffix, so
                    // they still merge into one entry.
                    if (r.kind == InputRef::Kind::MouseAxis && b.mouseLookButton)
                        w += " with the " + PlayerInputName(InputRef::Of(*b.mouseLookButton)) + " held";
                    AddOnce(words, std::move(w));
                }
        }
    return Joined(words, ", ");
}

}  // namespace

std::string PlayerInputName(const InputRef& r) {
    // The code is a plain number whose meaning depends on the kind, so each case must cast it to
    // its own enum.
    switch (r.kind) {
        case InputRef::Kind::Key: return KeyWords(static_cast<Key>(r.code));
        case InputRef::Kind::MouseButton: {
            std::string b(Engine::MouseButtonName(static_cast<Engine::MouseButton>(r.code)));
            // Lowers ASCII letters only, so that the name reads as part of a sentence: "Right"
            // becomes "right mouse button".
            for (char& c : b) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
            return b + " mouse button";
        }
        case InputRef::Kind::MouseAxis: return "the mouse";
        case InputRef::Kind::PadButton: return "controller " + PadButtonWords(static_cast<GamepadButton>(r.code));
        case InputRef::Kind::PadAxis: return "controller " + PadAxisWords(static_cast<GamepadAxis>(r.code));
    }
    return "?";
}

std::string ControlsHelp(const Engine::InputBindings& bindings, const Engine::OnScreenControls& controls) {
    std::string out;
    for (const Action& a : Actions) {
        if (!controls.IsEnabled(a.widget)) continue;
        std::string inputs;
        // A row is a pair of axes, one direction of an axis, or a button, tried in that order.
        if (!a.verticalAxis.empty()) {
            inputs = StickInputs(bindings, a);
        } else if (const Engine::AxisBinding* axis =
                       App::Controls::IsAxis(a.control) ? FindAxis(bindings, a.control) : nullptr) {
            // One direction of an axis: its positive inputs.
            std::vector<std::string> words;
            for (const InputRef& r : axis->positive) AddOnce(words, PlayerInputName(r));
            // An analog input covers both directions, so it is not among the positive ones and has
            // to be added here. Only the first is looked at, and only if it is a controller axis;
            // a mouse axis in that place is passed over.
            if (axis->analog.size() > 0 && axis->analog[0].kind == InputRef::Kind::PadAxis)
                AddOnce(words, PlayerInputName(axis->analog[0]));
            inputs = Joined(words, ", ");
        } else if (const Engine::ButtonBinding* b = FindButton(bindings, a.control)) {
            std::vector<std::string> words;
            for (const InputRef& r : b->inputs) AddOnce(words, PlayerInputName(r));
            inputs = Joined(words, ", ");
        }
        // A live widget with nothing bound to it still gets its line, since the player can touch
        // it. Each line ends in a newline, the last one included.
        out += std::string(a.words) + ": " + (inputs.empty() ? "the on-screen control" : inputs) + "\n";
    }
    return out;
}

}  // namespace Content::Controls
