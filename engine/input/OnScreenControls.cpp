/*
 * Turns raw touches into button and axis values through widgets that capture fingers. Update first
 * gives new touches to widgets, then drops fingers that have ended, writes buttons and sticks, and
 * finally handles the view pad. Captured finger ids live in each widget and are looked up in the
 * kit again every frame, so no touch pointers are kept between frames. The pad is stored apart
 * from the other widgets, which puts it behind them all and lets it share a finger with a button.
 */
#include "engine/input/OnScreenControls.h"

#include "engine/core/World.h"
#include "engine/input/TouchControls.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

bool Has(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

ScreenRect CircleBounds(glm::vec2 c, float r) { return {c - glm::vec2(r), c + glm::vec2(r)}; }

}  // namespace

// Name and kind are set at once, but Find hides the pad until SetViewPad has given it a rectangle.
OnScreenControls::OnScreenControls(TouchControls& k) : kit(&k) {
    pad.kind = Kind::Pad;
    pad.name = std::string(ViewPadName);
}

OnScreenControls& OnScreenControls::Of(World& world) {
    return world.GetOrAddSystem<OnScreenControls>(TouchControls::Of(world));
}

// The pointer refers into the widget vector, so adding another widget may invalidate it.
OnScreenControls::Widget* OnScreenControls::Find(std::string_view name) {
    if (name == ViewPadName) return hasPad ? &pad : nullptr;
    for (Widget& w : widgets)
        if (w.name == name) return &w;
    return nullptr;
}
const OnScreenControls::Widget* OnScreenControls::Find(std::string_view name) const {
    return const_cast<OnScreenControls*>(this)->Find(name);
}

void OnScreenControls::AddButton(std::string name, ScreenRect rect) {
    // Only the rectangle changes, so fingers already holding the button and its enabled flag
    // survive a layout update.
    if (Widget* w = Find(name)) {
        w->rect = rect;
        return;
    }
    Widget w;
    w.kind = Kind::Button;
    w.name = std::move(name);
    w.rect = rect;
    widgets.push_back(std::move(w));
}

void OnScreenControls::AddJoystick(std::string name, std::string horizontalAxis, std::string verticalAxis,
                                   glm::vec2 center, float radius) {
    Widget w;
    w.kind = Kind::Joystick;
    w.name = std::move(name);
    w.hAxis = std::move(horizontalAxis);
    w.vAxis = std::move(verticalAxis);
    w.center = center;
    // A radius that is not finite or not above 1 becomes 1, which keeps the division in Update
    // well defined.
    w.radius = std::isfinite(radius) && radius > 1.0f ? radius : 1.0f;
    w.rect = CircleBounds(center, w.radius);
    if (Widget* old = Find(w.name)) {
        // Lets go under the old axis names before they are overwritten; otherwise a stick replaced
        // while held would leave its last value on those axes. The replacement starts enabled and
        // with the default touch area.
        Release(*old);
        *old = std::move(w);
        return;
    }
    widgets.push_back(std::move(w));
}

void OnScreenControls::SetJoystickTouchArea(std::string_view name, ScreenRect area) {
    if (Widget* w = Find(name); w && w->kind == Kind::Joystick) {
        w->rect = area;
        // Tells SetRect to move the circle but leave this area alone.
        w->customArea = true;
    }
}

void OnScreenControls::SetViewPad(ScreenRect rect, std::string horizontalAxis, std::string verticalAxis,
                                  float axesPerInch) {
    hasPad = true;
    pad.rect = rect;
    pad.hAxis = std::move(horizontalAxis);
    pad.vAxis = std::move(verticalAxis);
    // For the pad, `radius` holds axis units per inch, not a length in pixels.
    pad.radius = std::isfinite(axesPerInch) && axesPerInch > 0.0f ? axesPerInch : 4.0f;
}

void OnScreenControls::SetTakeover(bool on) {
    if (takeover && !on) {
        // Only fingers that came from a button are dropped; one that began on the pad goes on
        // turning the view.
        std::erase_if(pad.fingers, [&](int f) { return Has(padTakenOver, f); });
        padTakenOver.clear();
    }
    takeover = on;
}

void OnScreenControls::SetRect(std::string_view name, ScreenRect rect) {
    Widget* w = Find(name);
    if (!w) return;
    if (w->kind == Kind::Joystick) {
        // The circle is centred in the rectangle and limited by the shorter side: (0,0) to
        // (200,100) gives centre (100,50) and radius 50.
        w->center = (rect.min + rect.max) * 0.5f;
        w->radius = std::max(1.0f, std::min(rect.max.x - rect.min.x, rect.max.y - rect.min.y) * 0.5f);
        if (!w->customArea) w->rect = CircleBounds(w->center, w->radius);
    } else {
        w->rect = rect;
    }
}

void OnScreenControls::SetEnabled(std::string_view name, bool enabled) {
    Widget* w = Find(name);
    if (!w || w->enabled == enabled) return;
    w->enabled = enabled;
    if (!enabled) Release(*w);
}

bool OnScreenControls::IsEnabled(std::string_view name) const {
    const Widget* w = Find(name);
    return w && w->enabled;
}

// The fingers and value are cleared before Write, so a button goes up and a stick's axes return to
// 0 immediately, without waiting for Update.
void OnScreenControls::Release(Widget& w) {
    w.fingers.clear();
    w.value = glm::vec2(0.0f);
    if (&w == &pad) padTakenOver.clear();
    Write(w);
}

void OnScreenControls::Write(Widget& w) {
    switch (w.kind) {
        // Several fingers may hold one button; it goes up when the last one leaves.
        case Kind::Button: kit->SetButton(w.name, !w.fingers.empty(), InputSource::OnScreen); break;
        case Kind::Joystick:
            kit->SetAxis(w.hAxis, w.value.x, InputSource::OnScreen);
            kit->SetAxis(w.vAxis, w.value.y, InputSource::OnScreen);
            break;
        case Kind::Pad: break;  // momentary values, written in Update
    }
}

void OnScreenControls::Update() {
    if (!inUse) return;
    const std::vector<Touch>& touches = kit->Touches();
    // A finger the kit no longer lists counts as ended, just like one in a final phase.
    auto alive = [&](int finger) {
        for (const Touch& t : touches)
            if (t.fingerId == finger) return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
        return false;
    };
    // Touches that began this frame are captured front to back.
    for (const Touch& t : touches) {
        if (t.phase != TouchPhase::Began) continue;
        if (blockedAt && blockedAt(t.position)) continue;
        bool taken = false;
        for (auto it = widgets.rbegin(); it != widgets.rend() && !taken; ++it) {
            if (!it->enabled || !it->rect.Contains(t.position)) continue;
            // A second finger on a busy stick is offered to the widgets behind it, and then to the
            // pad.
            if (it->kind == Kind::Joystick && !it->fingers.empty()) continue;  // one finger per stick
            it->fingers.push_back(t.fingerId);
            taken = true;
        }
        if (!taken && hasPad && pad.enabled && pad.rect.Contains(t.position) && pad.fingers.empty())
            pad.fingers.push_back(t.fingerId);
    }
    for (Widget& w : widgets) {
        std::erase_if(w.fingers, [&](int f) { return !alive(f); });
        if (w.kind == Kind::Joystick) {
            w.value = glm::vec2(0.0f);
            if (!w.fingers.empty())
                if (const Touch* t = kit->FindTouch(w.fingers.front())) {
                    // The offset is measured in radii and shortened to length 1 with its direction
                    // kept. With centre (100,100), radius 50 and a finger at (160,180), v is (1.2,
                    // 1.6), its length is 2, and the result is (0.6, 0.8).
                    glm::vec2 v = (t->position - w.center) / w.radius;
                    const float len = std::sqrt(v.x * v.x + v.y * v.y);
                    if (len > 1.0f) v /= len;
                    w.value = v;
                }
        }
        Write(w);
    }
    if (!hasPad) return;
    std::erase_if(pad.fingers, [&](int f) { return !alive(f); });
    std::erase_if(padTakenOver, [&](int f) { return !Has(pad.fingers, f) && !alive(f); });
    // Runs after ended fingers were removed and only while the pad is free. Sticks are skipped,
    // and the finger is not taken from its button, so both lists hold it.
    if (takeover && pad.enabled && pad.fingers.empty()) {
        for (const Widget& w : widgets) {
            if (w.kind != Kind::Button) continue;
            for (int f : w.fingers) {
                const Touch* t = kit->FindTouch(f);
                if (t && pad.fingers.empty() && pad.rect.Contains(t->position)) {
                    pad.fingers.push_back(f);
                    padTakenOver.push_back(f);
                }
            }
        }
    }
    if (!pad.enabled || pad.fingers.empty()) return;
    const Touch* t = kit->FindTouch(pad.fingers.front());
    // Other phases write nothing; the kit clears momentary values in BeginFrame, so the view stops
    // when the finger rests.
    if (!t || t->phase != TouchPhase::Moved) return;
    // At 96 dpi and 4 units per inch, a move of 12 pixels is 12 * 4 / 96 = 0.5.
    const float perPixel = pad.radius / std::max(1.0f, kit->ScreenDpi());
    kit->SetAxisMomentary(pad.hAxis, std::clamp(t->deltaPosition.x * perPixel, -1.0f, 1.0f), InputSource::OnScreen);
    kit->SetAxisMomentary(pad.vAxis, std::clamp(t->deltaPosition.y * perPixel, -1.0f, 1.0f), InputSource::OnScreen);
}

// The value's length is at most 1, so the knob stays within the circle: (0.6, 0.8) at radius 50
// gives (30, 40).
glm::vec2 OnScreenControls::KnobOffset(std::string_view joystick) const {
    const Widget* w = Find(joystick);
    return w && w->kind == Kind::Joystick ? w->value * w->radius : glm::vec2(0.0f);
}

// The view pad is not listed, since it is not in `widgets`.
std::vector<std::string> OnScreenControls::Names() const {
    std::vector<std::string> out;
    for (const Widget& w : widgets) out.push_back(w.name);
    return out;
}

}  // namespace Engine
