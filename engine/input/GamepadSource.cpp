/*
 * Turns raw controller events into the state of named controls in the touch kit. OnButton and
 * OnAxis store the value, then Write evaluates every binding afresh from the two raw arrays, so
 * the result depends on current state and not on event order. The kit and bindings are held by
 * pointer and must outlive this object.
 */
#include "engine/input/GamepadSource.h"

#include "engine/input/TouchControls.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

bool IsTrigger(int code) {
    return code == static_cast<int>(GamepadAxis::LeftTrigger) || code == static_cast<int>(GamepadAxis::RightTrigger);
}

}  // namespace

GamepadSource::GamepadSource(TouchControls& k, const InputBindings& b) : kit(&k), bindings(&b) {}

// Rescales what lies outside the dead zone and restores the sign: with a dead zone of 0.2, a raw
// -0.6 gives (0.6 - 0.2) / 0.8, so -0.5.
float GamepadSource::Value(GamepadAxis axis) const {
    const auto i = static_cast<size_t>(axis);
    if (i >= raw.size()) return 0.0f;
    const float v = raw[i];
    const float dz = bindings->deadZone;
    const float m = std::fabs(v);
    if (m <= dz) return 0.0f;
    return std::copysign(std::min(1.0f, (m - dz) / (1.0f - dz)), v);
}

// Triggers are compared raw, without the dead zone. Any other axis counts as not held here.
bool GamepadSource::Active(const InputRef& r) const {
    if (r.kind == InputRef::Kind::PadButton)
        return r.code >= 0 && r.code < static_cast<int>(buttons.size()) && buttons[r.code];
    // A trigger named among a button's inputs holds it past the threshold.
    if (r.kind == InputRef::Kind::PadAxis && IsTrigger(r.code))
        return raw[static_cast<size_t>(r.code)] > bindings->triggerThreshold;
    return false;
}

float GamepadSource::AnalogValue(const InputRef& r) const {
    if (r.kind != InputRef::Kind::PadAxis) return 0.0f;
    const float v = Value(static_cast<GamepadAxis>(r.code));
    return r.inverted ? -v : v;
}

void GamepadSource::Write() {
    std::vector<std::string> now;
    for (const ButtonBinding& b : bindings->buttons) {
        bool held = false;
        for (const InputRef& r : b.inputs) held = held || Active(r);
        kit->SetButton(b.control, held, InputSource::Gamepad);
        now.push_back(b.control);
    }
    for (const AxisBinding& a : bindings->axes) {
        bool neg = false, pos = false;
        for (const InputRef& r : a.negative) neg = neg || Active(r);
        for (const InputRef& r : a.positive) pos = pos || Active(r);
        // Opposite directions held together cancel to 0. An analog value then replaces the digital
        // one only when strictly larger, so a held direction beats a half-tilted stick.
        float value = (pos ? 1.0f : 0.0f) - (neg ? 1.0f : 0.0f);
        for (const InputRef& r : a.analog) {
            const float v = AnalogValue(r);
            if (std::fabs(v) > std::fabs(value)) value = v;
        }
        kit->SetAxis(a.control, value, InputSource::Gamepad);
        kit->SetButton(a.control, value != 0.0f, InputSource::Gamepad);
        now.push_back(a.control);
    }
    // Controls that have left the bindings since the last write are released, or they would stay
    // held.
    for (const std::string& old : written)
        if (std::find(now.begin(), now.end(), old) == now.end()) {
            kit->SetButton(old, false, InputSource::Gamepad);
            kit->SetAxis(old, 0.0f, InputSource::Gamepad);
        }
    written = std::move(now);
}

void GamepadSource::OnButton(GamepadButton button, bool down) {
    const auto i = static_cast<size_t>(button);
    if (i >= buttons.size()) return;
    buttons[i] = down;
    Write();
}

void GamepadSource::OnAxis(GamepadAxis axis, float value) {
    const auto i = static_cast<size_t>(axis);
    if (i >= raw.size()) return;
    // std::clamp would let a NaN through.
    if (!std::isfinite(value)) value = 0.0f;
    raw[i] = IsTrigger(static_cast<int>(axis)) ? std::clamp(value, 0.0f, 1.0f) : std::clamp(value, -1.0f, 1.0f);
    Write();
}

void GamepadSource::OnDisconnected() {
    buttons.fill(false);
    raw.fill(0.0f);
    kit->ReleaseAll(InputSource::Gamepad);
    Write();
}

// Applies changed bindings to inputs already held, without waiting for an event.
void GamepadSource::Refresh() { Write(); }

}  // namespace Engine
