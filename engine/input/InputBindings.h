#pragma once
// Which device inputs drive which kit controls. Loaded from a JSON asset (assets/input/bindings.json, format
// in docs/input-script.md beside the script format); the player may change them and the change is saved to
// a file in the user's data folder, which then wins over the asset at the next start.
//
// An input is written "Key:Space", "Mouse:Left", "Mouse:X", "Pad:A", "Pad:LeftX"; a leading '-' inverts
// an analog input ("-Pad:RightY"). A button binding lists inputs that hold the button. An axis binding
// lists digital inputs that push it to -1 ("negative") or +1 ("positive") and analog inputs ("analog");
// while any of its inputs is active the button of the same name is held too (so "Horizontal" reads as a
// held button while a steering key is down).
#include "engine/input/InputTypes.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class JsonValue;

struct InputRef {
    enum class Kind : uint8_t { Key, MouseButton, MouseAxis, PadButton, PadAxis };
    Kind kind = Kind::Key;
    int code = 0;           // the enum value of Key, MouseButton, MouseAxis, GamepadButton or GamepadAxis
    bool inverted = false;  // analog inputs only

    static InputRef Of(Key k) { return {Kind::Key, static_cast<int>(k), false}; }
    static InputRef Of(MouseButton b) { return {Kind::MouseButton, static_cast<int>(b), false}; }
    static InputRef Of(MouseAxis a, bool inv = false) { return {Kind::MouseAxis, static_cast<int>(a), inv}; }
    static InputRef Of(GamepadButton b) { return {Kind::PadButton, static_cast<int>(b), false}; }
    static InputRef Of(GamepadAxis a, bool inv = false) { return {Kind::PadAxis, static_cast<int>(a), inv}; }
    bool IsAnalog() const { return kind == Kind::MouseAxis || kind == Kind::PadAxis; }
    bool operator==(const InputRef&) const = default;
};

std::optional<InputRef> ParseInputRef(std::string_view text);
std::string FormatInputRef(const InputRef& ref);

struct ButtonBinding {
    std::string control;
    std::vector<InputRef> inputs;
};

struct AxisBinding {
    std::string control;
    std::vector<InputRef> negative;
    std::vector<InputRef> positive;
    std::vector<InputRef> analog;
};

class InputBindings {
public:
    static constexpr std::string_view DefaultAsset = "input/bindings.json";
    static constexpr std::string_view UserFileName = "input-bindings.json";
    static constexpr size_t MaxFileBytes = 256 * 1024;

    float deadZone = 0.2f;           // stick values below this read 0; the rest is rescaled to 0..1
    float triggerThreshold = 0.5f;   // a trigger bound as a button holds it above this
    float mouseSensitivity = 0.05f;  // axis units per pixel of mouse movement in a frame
    // The mouse turns the view only while this button is held; none = always.
    std::optional<MouseButton> mouseLookButton = MouseButton::Right;
    bool mouseAsTouch = true;  // the left mouse button is also finger TouchControls::MouseFingerId
    std::vector<ButtonBinding> buttons;
    std::vector<AxisBinding> axes;

    // Reads a bindings document. Bad entries are logged with the file and path and skipped; false when the
    // document is not a bindings object at all (the bindings are then left empty).
    bool Read(const JsonValue& root);
    bool ParseText(std::string_view text, std::string sourceName);
    bool LoadAsset(std::string_view relative = DefaultAsset);
    // The player's saved bindings from dataDir when that file exists and reads, else the asset.
    bool Load(const std::string& dataDir, std::string_view asset = DefaultAsset);
    // Writes dataDir/input-bindings.json (creating the folder); the old file stays intact if writing fails.
    bool Save(const std::string& dataDir) const;
    // Back to the asset's bindings, forgetting the player's file.
    bool ResetToDefaults(const std::string& dataDir, std::string_view asset = DefaultAsset);
    std::string ToJson() const;
    static std::string UserFilePath(const std::string& dataDir);

    const ButtonBinding* FindButton(std::string_view control) const;
    const AxisBinding* FindAxis(std::string_view control) const;
    // Rebinding. An input given to a control is taken away from every other control first, so one key
    // never drives two things by accident of a rebind.
    void BindButton(std::string_view control, const InputRef& input);
    void BindAxis(std::string_view control, const InputRef& input, int direction);  // -1, +1, or 0 = analog
    void Unbind(const InputRef& input);
    void SetButtonInputs(std::string_view control, std::vector<InputRef> inputs);
};

}  // namespace Engine
