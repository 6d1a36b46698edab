/*
 * Translates between the input enums and the words used for them in text, in both directions. Each
 * enum has a constexpr table whose index is the enumerator's numeric value, and two small
 * templates do the work: one indexes a table, the other searches it. The public functions just
 * pair a table with its enum and choose what an out-of-range value reads as. Nothing is allocated
 * or changed at run time, and the returned views point at string literals, so callers may keep
 * them.
 */
#include "engine/input/InputTypes.h"

#include <array>

namespace Engine {

namespace {

// The position of a name is the value of its Key, so the order must follow the enum exactly:
// "Unknown" is 0, "A" is 1, "Z" is 26, "Digit0" is 27 and "Space" is 37. The compiler rejects too
// many names but not too few or swapped ones. A missing name shifts those after it and leaves an
// empty view in the last slot, which an empty search string would then match.
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> keyNames = {"Unknown",     "A",
                                                                                    "B",           "C",
                                                                                    "D",           "E",
                                                                                    "F",           "G",
                                                                                    "H",           "I",
                                                                                    "J",           "K",
                                                                                    "L",           "M",
                                                                                    "N",           "O",
                                                                                    "P",           "Q",
                                                                                    "R",           "S",
                                                                                    "T",           "U",
                                                                                    "V",           "W",
                                                                                    "X",           "Y",
                                                                                    "Z",           "Digit0",
                                                                                    "Digit1",      "Digit2",
                                                                                    "Digit3",      "Digit4",
                                                                                    "Digit5",      "Digit6",
                                                                                    "Digit7",      "Digit8",
                                                                                    "Digit9",      "Space",
                                                                                    "Enter",       "Escape",
                                                                                    "Tab",         "Backspace",
                                                                                    "Delete",      "Insert",
                                                                                    "Home",        "End",
                                                                                    "PageUp",      "PageDown",
                                                                                    "Up",          "Down",
                                                                                    "Left",        "Right",
                                                                                    "LeftShift",   "RightShift",
                                                                                    "LeftCtrl",    "RightCtrl",
                                                                                    "LeftAlt",     "RightAlt",
                                                                                    "F1",          "F2",
                                                                                    "F3",          "F4",
                                                                                    "F5",          "F6",
                                                                                    "F7",          "F8",
                                                                                    "F9",          "F10",
                                                                                    "F11",         "F12",
                                                                                    "Minus",       "Equals",
                                                                                    "LeftBracket", "RightBracket",
                                                                                    "Semicolon",   "Apostrophe",
                                                                                    "Comma",       "Period",
                                                                                    "Slash",       "Backslash",
                                                                                    "Grave"};

// The size is a literal here and is not tied to MouseButton::Count. A button added to the enum
// still compiles without a name and reads as "?" until both the size and the list grow.
constexpr std::array<std::string_view, 3> mouseButtonNames = {"Left", "Right", "Middle"};
constexpr std::array<std::string_view, 2> mouseAxisNames = {"X", "Y"};
// Indexed by GamepadButton, from "A" at 0 to "DpadRight" at 14. Inserting an enumerator in the
// middle means inserting its name at the same place.
constexpr std::array<std::string_view, static_cast<size_t>(GamepadButton::Count)> padButtonNames = {"A",
                                                                                                    "B",
                                                                                                    "X",
                                                                                                    "Y",
                                                                                                    "Back",
                                                                                                    "Guide",
                                                                                                    "Start",
                                                                                                    "LeftStick",
                                                                                                    "RightStick",
                                                                                                    "LeftShoulder",
                                                                                                    "RightShoulder",
                                                                                                    "DpadUp",
                                                                                                    "DpadDown",
                                                                                                    "DpadLeft",
                                                                                                    "DpadRight"};
// Sticks come first and triggers last, as in GamepadAxis: "LeftX" is 0 and "RightTrigger" is 5.
constexpr std::array<std::string_view, static_cast<size_t>(GamepadAxis::Count)> padAxisNames = {
    "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};
// Sized by InputSourceCount, a constant kept by hand next to the enum, so a new source needs the
// enum, the constant and this list changed together.
constexpr std::array<std::string_view, InputSourceCount> sourceNames = {"KeyboardMouse", "Gamepad", "Touch", "Script",
                                                                        "OnScreen"};
// TouchPhase has no Count enumerator, hence the literal 5. These names are lower case, unlike
// those in the other tables, and lookups compare case exactly.
constexpr std::array<std::string_view, 5> phaseNames = {"began", "moved", "stationary", "ended", "canceled"};

// Takes the table by reference to std::array so that N is deduced and the bounds check follows the
// table's real size, whatever the enum says.
template <class E, size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, E value, std::string_view fallback) {
    // The enums used here have unsigned underlying types, so no value turns negative and one
    // upper-bound test covers everything.
    const auto i = static_cast<size_t>(value);
    // Key::Count is 81 and the key table has 81 entries, so NameOf(keyNames, Key::Count, ...)
    // fails 81 < 81 and yields the fallback instead of reading past the end.
    return i < N ? names[i] : fallback;
}

// E appears only in the return type and cannot be deduced, so callers spell it out, as in
// FromName<Key>. The entries before `first` are skipped and cannot be found by name.
template <class E, size_t N>
std::optional<E> FromName(const std::array<std::string_view, N>& names, std::string_view name, size_t first = 0) {
    // A linear scan that stops at the first exact match. If a table held the same name twice, only
    // the lower value could be reached from text.
    for (size_t i = first; i < N; ++i)
        if (names[i] == name) return static_cast<E>(i);
    // An unmatched name is reported as an empty optional, so a caller can tell a misspelling from
    // the enumerator with value 0.
    return std::nullopt;
}

}  // namespace

// The fallback equals entry 0, so Key::Unknown and a value outside the table give the same text.
std::string_view KeyName(Key key) { return NameOf(keyNames, key, "Unknown"); }
// Starting at 1 leaves out entry 0: the text "Unknown" gives nullopt rather than Key::Unknown, so
// a successful result is always a real key. "A" matches at index 1 and becomes Key::A.
std::optional<Key> KeyFromName(std::string_view name) { return FromName<Key>(keyNames, name, 1); }
// "?" is in none of the tables, so the text for an out-of-range value does not convert back:
// MouseButtonFromName("?") is nullopt.
std::string_view MouseButtonName(MouseButton b) { return NameOf(mouseButtonNames, b, "?"); }
// "Left" is also the name of a key. The tables are searched separately, so the caller must already
// know which kind of input the text means.
std::optional<MouseButton> MouseButtonFromName(std::string_view name) {
    return FromName<MouseButton>(mouseButtonNames, name);
}
std::string_view MouseAxisName(MouseAxis a) { return NameOf(mouseAxisNames, a, "?"); }
// "X" gives MouseAxis::X here, but the same text is a key for KeyFromName and a button for
// GamepadButtonFromName.
std::optional<MouseAxis> MouseAxisFromName(std::string_view name) { return FromName<MouseAxis>(mouseAxisNames, name); }
std::string_view GamepadButtonName(GamepadButton b) { return NameOf(padButtonNames, b, "?"); }
// "A" is value 0 here and value 1 as a Key, so the numeric codes of different enums must not be
// mixed.
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name) {
    return FromName<GamepadButton>(padButtonNames, name);
}
std::string_view GamepadAxisName(GamepadAxis a) { return NameOf(padAxisNames, a, "?"); }
std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name) {
    return FromName<GamepadAxis>(padAxisNames, name);
}
std::string_view InputSourceName(InputSource s) { return NameOf(sourceNames, s, "?"); }
// Accepts all five sources, including "Script" and "OnScreen", which are not devices. A caller
// that needs a device has to check for that itself.
std::optional<InputSource> InputSourceFromName(std::string_view name) {
    return FromName<InputSource>(sourceNames, name);
}
std::string_view TouchPhaseName(TouchPhase p) { return NameOf(phaseNames, p, "?"); }
// "began" matches, "Began" does not.
std::optional<TouchPhase> TouchPhaseFromName(std::string_view name) { return FromName<TouchPhase>(phaseNames, name); }

}  // namespace Engine
