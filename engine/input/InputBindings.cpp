/*
 * Holds the mapping from physical inputs to named controls and moves it between JSON text, a
 * per-user file and a bundled asset. Loading prefers the user's file and falls back to the asset,
 * and both paths end in Read, which validates field by field. ParseInputRef and FormatInputRef are
 * the two directions of the textual form used in the file. The bind methods edit the lists in
 * memory only, so a change lasts beyond the session only after Save.
 */
#include "engine/input/InputBindings.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace Engine {

namespace {

constexpr int FormatVersion = 1;

}  // namespace

// Splits text of the form device:name at the first colon, with an optional leading minus for
// inversion. Device names are matched exactly, and an unknown device or name gives nullopt.
std::optional<InputRef> ParseInputRef(std::string_view text) {
    bool inverted = false;
    if (!text.empty() && text.front() == '-') {
        inverted = true;
        text.remove_prefix(1);
    }
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view device = text.substr(0, colon);
    const std::string_view name = text.substr(colon + 1);
    std::optional<InputRef> ref;
    if (device == "Key") {
        if (auto k = KeyFromName(name)) ref = InputRef::Of(*k);
    } else if (device == "Mouse") {
        // Buttons and axes share one prefix, so the name alone tells them apart, and a button name
        // is tried first.
        if (auto b = MouseButtonFromName(name)) ref = InputRef::Of(*b);
        else if (auto a = MouseAxisFromName(name)) ref = InputRef::Of(*a);
    } else if (device == "Pad") {
        if (auto b = GamepadButtonFromName(name)) ref = InputRef::Of(*b);
        else if (auto a = GamepadAxisFromName(name)) ref = InputRef::Of(*a);
    }
    if (!ref) return std::nullopt;
    // Inversion negates a value, which has no meaning for an input that is merely held or not.
    if (inverted && !ref->IsAnalog()) return std::nullopt;
    ref->inverted = inverted;
    return ref;
}

// Writes the form that ParseInputRef reads, so a new kind needs a case in both.
std::string FormatInputRef(const InputRef& r) {
    std::string out = r.inverted ? "-" : "";
    switch (r.kind) {
        case InputRef::Kind::Key:
            out += "Key:";
            out += KeyName(static_cast<Key>(r.code));
            break;
        case InputRef::Kind::MouseButton:
            out += "Mouse:";
            out += MouseButtonName(static_cast<MouseButton>(r.code));
            break;
        case InputRef::Kind::MouseAxis:
            out += "Mouse:";
            out += MouseAxisName(static_cast<MouseAxis>(r.code));
            break;
        case InputRef::Kind::PadButton:
            out += "Pad:";
            out += GamepadButtonName(static_cast<GamepadButton>(r.code));
            break;
        case InputRef::Kind::PadAxis:
            out += "Pad:";
            out += GamepadAxisName(static_cast<GamepadAxis>(r.code));
            break;
    }
    return out;
}

namespace {

// A missing list means no inputs and is not an error. A bad entry is reported and skipped while
// the remaining ones are kept.
std::vector<InputRef> ReadInputs(const JsonValue& list) {
    std::vector<InputRef> out;
    if (!list.Exists()) return out;
    if (!list.IsArray()) {
        list.ReportError("expected an array of inputs");
        return out;
    }
    for (size_t i = 0; i < list.Size(); ++i) {
        const JsonValue v = list[i];
        std::string text;
        if (!v.Read(text)) continue;
        if (auto ref = ParseInputRef(text)) out.push_back(*ref);
        else v.ReportError("unknown input \"" + text + "\"");
    }
    return out;
}

nlohmann::ordered_json WriteInputs(const std::vector<InputRef>& inputs) {
    nlohmann::ordered_json a = nlohmann::ordered_json::array();
    for (const InputRef& r : inputs) a.push_back(FormatInputRef(r));
    return a;
}

// Clamps to 0..1, so 1.4 becomes 1. The finite check comes first because std::clamp returns a NaN
// unchanged.
float ReadUnit(const JsonValue& v, float fallback) {
    const float f = v.Float(fallback);
    return std::isfinite(f) ? std::clamp(f, 0.0f, 1.0f) : fallback;
}

}  // namespace

// The lists are cleared before any check, so a false return leaves them empty while the scalar
// settings keep their earlier values. Only a wrong root type or version fails the whole read;
// other problems are reported and reading goes on.
bool InputBindings::Read(const JsonValue& root) {
    buttons.clear();
    axes.clear();
    if (!root.IsObject()) {
        root.ReportError("expected a bindings object");
        return false;
    }
    if (root.Has("version") && root["version"].Int(FormatVersion) != FormatVersion) {
        root["version"].ReportError("unsupported bindings version");
        return false;
    }
    deadZone = ReadUnit(root["deadZone"], 0.2f);
    // Raw stick values stop at 1, so a dead zone of 1 would swallow every movement. The cap leaves
    // a live range of at least 0.05.
    if (deadZone >= 0.95f) deadZone = 0.95f;
    triggerThreshold = ReadUnit(root["triggerThreshold"], 0.5f);
    const float sens = root["mouseSensitivity"].Float(0.05f);
    // Zero is accepted and there is no upper limit; a negative or non-finite value falls back to
    // 0.05.
    mouseSensitivity = std::isfinite(sens) && sens >= 0.0f ? sens : 0.05f;
    mouseAsTouch = root["mouseAsTouch"].Bool(true);
    // An absent key or an unknown name keeps the current button, while an empty name unsets it,
    // matching what ToJson writes for an unset button.
    if (root.Has("mouseLookButton")) {
        const std::string name = root["mouseLookButton"].String("Right");
        if (name.empty()) mouseLookButton.reset();
        else if (auto b = MouseButtonFromName(name)) mouseLookButton = *b;
        else root["mouseLookButton"].ReportError("unknown mouse button \"" + name + "\"");
    }
    const JsonValue b = root["buttons"];
    if (b.Exists() && !b.IsObject()) b.ReportError("expected an object of button bindings");
    for (const std::string& control : b.Keys()) buttons.push_back({control, ReadInputs(b[control])});
    const JsonValue a = root["axes"];
    if (a.Exists() && !a.IsObject()) a.ReportError("expected an object of axis bindings");
    for (const std::string& control : a.Keys()) {
        const JsonValue e = a[control];
        if (!e.IsObject()) {
            e.ReportError("expected an axis binding object");
            continue;
        }
        AxisBinding ab{control, ReadInputs(e["negative"]), ReadInputs(e["positive"]), ReadInputs(e["analog"])};
        // The negative and positive lists are evaluated as held or not, and the analog list as a
        // signed value, so an input in the wrong kind of list is dropped and reported. The rest of
        // the axis is still used.
        auto digitalOnly = [&](std::vector<InputRef>& list, const char* field) {
            if (std::erase_if(list, [](const InputRef& r) { return r.IsAnalog(); }) > 0)
                e[field].ReportError("analog inputs belong in \"analog\"");
        };
        digitalOnly(ab.negative, "negative");
        digitalOnly(ab.positive, "positive");
        if (std::erase_if(ab.analog, [](const InputRef& r) { return !r.IsAnalog(); }) > 0)
            e["analog"].ReportError("digital inputs belong in \"negative\" or \"positive\"");
        axes.push_back(std::move(ab));
    }
    return true;
}

bool InputBindings::ParseText(std::string_view text, std::string sourceName) {
    JsonDocument doc = JsonDocument::Parse(text, std::move(sourceName), MaxFileBytes);
    if (!doc.Ok()) return false;
    return Read(doc.Root());
}

bool InputBindings::LoadAsset(std::string_view relative) {
    JsonDocument doc = JsonDocument::LoadAsset(relative, MaxFileBytes);
    if (!doc.Ok()) return false;
    return Read(doc.Root());
}

std::string InputBindings::UserFilePath(const std::string& dataDir) {
    return (std::filesystem::path(dataDir) / std::string(UserFileName)).string();
}

// A user file that fails to parse or validate is only logged, and the asset is loaded instead. An
// error from the existence check counts as no file. The result is false only when the asset fails
// too.
bool InputBindings::Load(const std::string& dataDir, std::string_view asset) {
    if (!dataDir.empty()) {
        const std::string path = UserFilePath(dataDir);
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) {
            JsonDocument doc = JsonDocument::LoadFile(path, MaxFileBytes);
            if (doc.Ok() && Read(doc.Root())) return true;
            Log::Warning("{}: the saved bindings cannot be read; using the defaults", path);
        }
    }
    return LoadAsset(asset);
}

// ordered_json keeps insertion order, so controls appear in the file in the order of the lists
// rather than sorted by name.
std::string InputBindings::ToJson() const {
    nlohmann::ordered_json j;
    j["version"] = FormatVersion;
    j["deadZone"] = deadZone;
    j["triggerThreshold"] = triggerThreshold;
    j["mouseSensitivity"] = mouseSensitivity;
    j["mouseLookButton"] = mouseLookButton ? std::string(MouseButtonName(*mouseLookButton)) : std::string();
    j["mouseAsTouch"] = mouseAsTouch;
    nlohmann::ordered_json b = nlohmann::ordered_json::object();
    for (const ButtonBinding& bb : buttons) b[bb.control] = WriteInputs(bb.inputs);
    j["buttons"] = b;
    nlohmann::ordered_json a = nlohmann::ordered_json::object();
    for (const AxisBinding& ab : axes) {
        nlohmann::ordered_json e;
        e["negative"] = WriteInputs(ab.negative);
        e["positive"] = WriteInputs(ab.positive);
        e["analog"] = WriteInputs(ab.analog);
        a[ab.control] = e;
    }
    j["axes"] = a;
    return j.dump(2) + "\n";
}

bool InputBindings::Save(const std::string& dataDir) const {
    if (dataDir.empty()) {
        Log::Error("input bindings: no data folder to save to");
        return false;
    }
    std::error_code ec;
    // The error code is not checked here, because a folder that could not be created shows up when
    // the temporary file is opened.
    std::filesystem::create_directories(dataDir, ec);
    const std::string path = UserFilePath(dataDir);
    // The temporary file sits beside the target, which keeps the rename within one folder.
    const std::string tmp = path + ".tmp";
    {
        // The enclosing block closes the stream before the rename, since Windows can refuse to
        // rename a file that is still open.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            Log::Error("{}: cannot write the bindings", tmp);
            return false;
        }
        out << ToJson();
        // Flushing pushes buffered bytes out, so a failure such as a full disk is seen by the
        // check below, before the old file is replaced.
        out.flush();
        if (!out) {
            Log::Error("{}: writing the bindings failed", tmp);
            std::filesystem::remove(tmp, ec);
            return false;
        }
    }
    // Rename over the old file so that a crash mid-write never leaves a half-written bindings file.
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        // Log before removing the temporary file: remove overwrites ec and the message would be
        // lost.
        Log::Error("{}: cannot replace the bindings file: {}", path, ec.message());
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

// Deletes the user's file so that the next Load does not bring the old bindings back. A file that
// does not exist is not an error.
bool InputBindings::ResetToDefaults(const std::string& dataDir, std::string_view asset) {
    if (!dataDir.empty()) {
        std::error_code ec;
        std::filesystem::remove(UserFilePath(dataDir), ec);
    }
    return LoadAsset(asset);
}

// Returns the first match or nullptr. The pointer goes stale when a later bind adds a control or
// Read rebuilds the list.
const ButtonBinding* InputBindings::FindButton(std::string_view control) const {
    for (const ButtonBinding& b : buttons)
        if (b.control == control) return &b;
    return nullptr;
}
const AxisBinding* InputBindings::FindAxis(std::string_view control) const {
    for (const AxisBinding& a : axes)
        if (a.control == control) return &a;
    return nullptr;
}

// Compares kind and code but not inversion, so unbinding an axis also removes its inverted form.
// Controls left without inputs stay in the lists, and GamepadSource goes on writing them as
// released.
void InputBindings::Unbind(const InputRef& input) {
    auto drop = [&](std::vector<InputRef>& list) {
        std::erase_if(list, [&](const InputRef& r) { return r.kind == input.kind && r.code == input.code; });
    };
    for (ButtonBinding& b : buttons) drop(b.inputs);
    for (AxisBinding& a : axes) {
        drop(a.negative);
        drop(a.positive);
        drop(a.analog);
    }
}

void InputBindings::BindButton(std::string_view control, const InputRef& input) {
    // Removing the input everywhere first keeps it on one control at a time, and binding it again
    // to the same control does not duplicate it.
    Unbind(input);
    for (ButtonBinding& b : buttons)
        if (b.control == control) {
            b.inputs.push_back(input);
            return;
        }
    buttons.push_back({std::string(control), {input}});
}

// The sign of direction picks the negative or positive list, and 0 picks the analog one.
void InputBindings::BindAxis(std::string_view control, const InputRef& input, int direction) {
    // Refuses a mismatch both ways: direction 0 with a key, or direction 1 with an analog input.
    // This runs before Unbind, so a refused call leaves the existing bindings alone.
    if ((direction == 0) != input.IsAnalog()) {
        Log::Warning("input bindings: {} cannot drive axis {} that way", FormatInputRef(input), control);
        return;
    }
    Unbind(input);
    AxisBinding* target = nullptr;
    for (AxisBinding& a : axes)
        if (a.control == control) target = &a;
    if (!target) {
        axes.push_back({std::string(control), {}, {}, {}});
        target = &axes.back();
    }
    (direction < 0 ? target->negative : direction > 0 ? target->positive : target->analog).push_back(input);
}

// Replaces the control's whole list, creating the control if needed. As inputs is a by-value copy,
// Unbind cannot erase from it even when the caller passes the control's current list. An empty
// list leaves the control present but unbound.
void InputBindings::SetButtonInputs(std::string_view control, std::vector<InputRef> inputs) {
    for (const InputRef& r : inputs) Unbind(r);
    for (ButtonBinding& b : buttons)
        if (b.control == control) {
            b.inputs = std::move(inputs);
            return;
        }
    buttons.push_back({std::string(control), std::move(inputs)});
}

}  // namespace Engine
