/*
 * Turns keyboard and mouse events into kit state. Each accepted event first updates the arrays of
 * held keys and buttons or the summed mouse movement, and then Write recomputes every bound
 * control from that stored state. Raw keys go to the kit as well, and the left mouse button can
 * act as a finger when the bindings ask for it. Mouse movement counts only for the kit frame in
 * which it arrived, which is tracked by comparing frame numbers.
 */
#include "engine/input/KeyboardMouseSource.h"

#include "engine/input/TouchControls.h"

#include <algorithm>
#include <cmath>

namespace Engine {

KeyboardMouseSource::KeyboardMouseSource(TouchControls& k, const InputBindings& b) : kit(&k), bindings(&b) {}

// Codes are plain ints from the bindings, so the range is tested before indexing; a code outside
// it reads as not held. Inputs of other kinds, such as a mouse axis, have no held state here.
bool KeyboardMouseSource::Active(const InputRef& r) const {
    switch (r.kind) {
        case InputRef::Kind::Key: return r.code >= 0 && r.code < static_cast<int>(keys.size()) && keys[r.code];
        case InputRef::Kind::MouseButton:
            return r.code >= 0 && r.code < static_cast<int>(mouse.size()) && mouse[r.code];
        default: return false;
    }
}

float KeyboardMouseSource::AnalogValue(const InputRef& r) const {
    // Movement from an earlier kit frame reads as 0, so a key event in a later frame does not
    // replay an old mouse move.
    if (r.kind != InputRef::Kind::MouseAxis || kit->Frame() != deltaFrame) return 0.0f;
    // With a look button configured, movement counts only while that button is held.
    if (bindings->mouseLookButton && !mouse[static_cast<size_t>(*bindings->mouseLookButton)]) return 0.0f;
    const float d = r.code == static_cast<int>(MouseAxis::X) ? mouseDelta.x : mouseDelta.y;
    const float v = d * bindings->mouseSensitivity;
    return r.inverted ? -v : v;
}

void KeyboardMouseSource::Write() {
    std::vector<std::string> now;
    for (const ButtonBinding& b : bindings->buttons) {
        bool held = false;
        for (const InputRef& r : b.inputs) held = held || Active(r);
        kit->SetButton(b.control, held, InputSource::KeyboardMouse);
        now.push_back(b.control);
    }
    for (const AxisBinding& a : bindings->axes) {
        bool neg = false, pos = false;
        for (const InputRef& r : a.negative) neg = neg || Active(r);
        for (const InputRef& r : a.positive) pos = pos || Active(r);
        // Analog inputs are not added up; the one with the largest magnitude wins. Values 0.3 and
        // -0.5 give -0.5.
        float impulse = 0.0f;
        for (const InputRef& r : a.analog) {
            const float v = AnalogValue(r);
            if (std::fabs(v) > std::fabs(impulse)) impulse = v;
        }
        // Opposite directions cancel: both held gives 1 - 1 = 0, while the button of the same name
        // below still reads held.
        kit->SetAxis(a.control, (pos ? 1.0f : 0.0f) - (neg ? 1.0f : 0.0f), InputSource::KeyboardMouse);
        kit->SetAxisMomentary(a.control, impulse, InputSource::KeyboardMouse);
        kit->SetButton(a.control, neg || pos, InputSource::KeyboardMouse);
        now.push_back(a.control);
    }
    // Controls that lost their binding since the last write let go.
    for (const std::string& old : written)
        if (std::find(now.begin(), now.end(), old) == now.end()) {
            kit->SetButton(old, false, InputSource::KeyboardMouse);
            kit->SetAxis(old, 0.0f, InputSource::KeyboardMouse);
        }
    written = std::move(now);
}

void KeyboardMouseSource::OnKey(Key key, bool down) {
    const auto i = static_cast<size_t>(key);
    if (key == Key::Unknown || i >= keys.size()) return;
    keys[i] = down;
    // The raw key state is written separately from the bindings, so an unbound key can be queried
    // too.
    kit->SetKey(key, down, InputSource::KeyboardMouse);
    Write();
}

void KeyboardMouseSource::OnMouseButton(MouseButton button, bool down, glm::vec2 position) {
    const auto i = static_cast<size_t>(button);
    if (i >= mouse.size()) return;
    mouse[i] = down;
    if (button == MouseButton::Left && bindings->mouseAsTouch) {
        if (down) kit->TouchBegan(TouchControls::MouseFingerId, position, InputSource::KeyboardMouse);
        else kit->TouchEnded(TouchControls::MouseFingerId, position, false, InputSource::KeyboardMouse);
    }
    Write();
}

void KeyboardMouseSource::OnMouseMove(glm::vec2 position, glm::vec2 delta) {
    if (!std::isfinite(delta.x) || !std::isfinite(delta.y)) return;
    // The first move in a new kit frame restarts the sum; later ones add to it. Deltas of 3 and 4
    // pixels in one frame give 7.
    if (kit->Frame() != deltaFrame) {
        deltaFrame = kit->Frame();
        mouseDelta = glm::vec2(0.0f);
    }
    mouseDelta += delta;
    if (mouse[static_cast<size_t>(MouseButton::Left)] && bindings->mouseAsTouch)
        kit->TouchMoved(TouchControls::MouseFingerId, position, InputSource::KeyboardMouse);
    Write();
}

void KeyboardMouseSource::OnFocusLost() {
    keys.fill(false);
    // Must run before mouse.fill below, because it uses the stored left-button state to know
    // whether a finger is down. The touch is cancelled at its last known position.
    if (mouse[static_cast<size_t>(MouseButton::Left)] && bindings->mouseAsTouch) {
        if (const Touch* t = kit->FindTouch(TouchControls::MouseFingerId))
            kit->TouchEnded(TouchControls::MouseFingerId, t->position, true, InputSource::KeyboardMouse);
    }
    mouse.fill(false);
    mouseDelta = glm::vec2(0.0f);
    // Write only reaches bound controls; this also lets go of the raw keys this source holds in
    // the kit.
    kit->ReleaseAll(InputSource::KeyboardMouse);
    Write();
}

void KeyboardMouseSource::Refresh() { Write(); }

}  // namespace Engine
