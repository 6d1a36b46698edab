/*
 * Holds the input state of the current frame and merges what several sources write into it.
 * Buttons and keys keep one bit per source, axes keep one value per source, and touches are a list
 * with a parallel list of bookkeeping slots. BeginFrame starts a frame by clearing edges and
 * momentary values and advancing touch phases; the setters then record changes, and the getters
 * read the merged result. Real devices also update the last-used device on the way. The hash and
 * the text dump leave out idle entries, so both describe only what is in effect.
 */
#include "engine/input/TouchControls.h"

#include "engine/core/Log.h"
#include "engine/core/StateHasher.h"
#include "engine/core/World.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// Gives each source its own bit in a heldBy mask: KeyboardMouse is 1, Gamepad 2, Touch 4, Script 8
// and OnScreen 16. A uint8_t has room for eight sources.
uint8_t Bit(InputSource s) { return static_cast<uint8_t>(1u << static_cast<unsigned>(s)); }
size_t Index(InputSource s) { return static_cast<size_t>(s); }
// Guards both the shift in Bit and the per-source array indexing; the setters call it before using
// either.
bool ValidSource(InputSource s) { return static_cast<unsigned>(s) < static_cast<unsigned>(InputSourceCount); }

// NaN is handled apart because std::clamp would pass it through. It becomes 0, while an infinity
// becomes the full deflection of its sign.
float CleanAxis(float v) {
    if (!std::isfinite(v)) return std::isnan(v) ? 0.0f : (v > 0.0f ? 1.0f : -1.0f);
    return std::clamp(v, -1.0f, 1.0f);
}

}  // namespace

TouchControls::TouchControls() = default;

TouchControls& TouchControls::Of(World& world) { return world.GetOrAddSystem<TouchControls>(); }

// Has to run before the frame's input is fed: it wipes the down and up edges and the impulses, so
// anything written earlier would lose them. Held bits and steady axis values carry over.
void TouchControls::BeginFrame() {
    ++frame;
    for (auto& [name, b] : buttons) {
        b.down = false;
        b.up = false;
        // Recorded before any input of the new frame, so a reader can tell a button carried over
        // from one pressed this frame.
        b.heldAtFrameStart = b.heldBy != 0;
    }
    for (auto& [name, a] : axes) a.impulse.fill(0.0f);
    for (KeySlot& k : keys) {
        k.down = false;
        k.up = false;
    }
    // The index advances only when nothing is erased, because erasing moves the next touch into
    // the same position. Both vectors are erased together, since slot i belongs to touch i.
    for (size_t i = 0; i < touches.size();) {
        Touch& t = touches[i];
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            touches.erase(touches.begin() + static_cast<ptrdiff_t>(i));
            touchSlots.erase(touchSlots.begin() + static_cast<ptrdiff_t>(i));
            continue;
        }
        TouchSlot& slot = touchSlots[i];
        t.deltaPosition = glm::vec2(0.0f);
        // A touch that was released in its first frame gets its final phase here, one frame late,
        // and is removed by the next BeginFrame.
        t.phase =
            slot.pendingEnd ? (slot.pendingCancel ? TouchPhase::Canceled : TouchPhase::Ended) : TouchPhase::Stationary;
        slot.pendingEnd = slot.pendingCancel = false;
        // Movement in the new frame is measured from where the finger is now.
        slot.frameStart = t.position;
        ++i;
    }
}

void TouchControls::Note(InputSource source) {
    // A script or an on-screen widget does not change the last-used device.
    if (source == InputSource::Script || source == InputSource::OnScreen) return;
    SetLastDevice(source);
}

void TouchControls::SetLastDevice(InputSource device) {
    if (device != InputSource::KeyboardMouse && device != InputSource::Gamepad && device != InputSource::Touch) return;
    if (device == lastDevice) return;
    // Stored before the event fires, so a listener that asks for the last device gets the new one,
    // and a nested call with the same device returns early.
    lastDevice = device;
    DeviceChanged.Invoke(device);
}

void TouchControls::DeclareControls(std::span<const std::string_view> buttonNames,
                                    std::span<const std::string_view> axisNames) {
    for (std::string_view n : buttonNames) declaredButtons.emplace(n);
    for (std::string_view n : axisNames) declaredAxes.emplace(n);
}

bool TouchControls::IsDeclaredButton(std::string_view name) const {
    // With nothing declared every name is accepted; the first declared button turns checking on
    // for all buttons. Axes have their own list and switch on separately.
    return declaredButtons.empty() || declaredButtons.find(name) != declaredButtons.end();
}
bool TouchControls::IsDeclaredAxis(std::string_view name) const {
    return declaredAxes.empty() || declaredAxes.find(name) != declaredAxes.end();
}

bool TouchControls::CheckButton(std::string_view name) const {
    if (IsDeclaredButton(name)) return true;
    // emplace reports whether the name is new, so each unknown name is logged once even if it is
    // queried every frame. Buttons and axes share this set.
    if (reportedNames.emplace(name).second)
        Log::Error("Unknown control button '{}': it is not in the game's control table.", name);
    return false;
}
bool TouchControls::CheckAxis(std::string_view name) const {
    if (IsDeclaredAxis(name)) return true;
    if (reportedNames.emplace(name).second)
        Log::Error("Unknown control axis '{}': it is not in the game's control table.", name);
    return false;
}

void TouchControls::SetButton(std::string_view name, bool down, InputSource source) {
    if (!ValidSource(source)) return;
    auto it = buttons.find(name);
    if (it == buttons.end()) {
        if (!down || !CheckButton(name)) return;  // releasing a button nobody pressed creates nothing
        it = buttons.emplace(std::string(name), Button{}).first;
    }
    Button& b = it->second;
    // Edges come from the merged state, not from one source. If the keyboard holds a button (mask
    // 1) and the gamepad presses it too (mask 3), there is no second down edge, and up is set only
    // when the mask returns to 0.
    const uint8_t before = b.heldBy;
    if (down) b.heldBy |= Bit(source);
    else b.heldBy &= static_cast<uint8_t>(~Bit(source));
    // down and up are separate flags that stay until BeginFrame, so a press and release within one
    // frame reports both even though the button is no longer held.
    if (before == 0 && b.heldBy != 0) b.down = true;
    if (before != 0 && b.heldBy == 0) b.up = true;
    // Only a press marks the device as used; writing a release does not.
    if (down) Note(source);
}

bool TouchControls::GetButton(std::string_view name) const {
    auto it = buttons.find(name);
    // A query does not create an entry. The comma expression runs the name check for its log
    // message and then returns false.
    if (it == buttons.end()) return (void)CheckButton(name), false;
    return it->second.heldBy != 0;
}
bool TouchControls::GetButtonDown(std::string_view name) const {
    auto it = buttons.find(name);
    if (it == buttons.end()) return (void)CheckButton(name), false;
    return it->second.down;
}
bool TouchControls::GetButtonUp(std::string_view name) const {
    auto it = buttons.find(name);
    if (it == buttons.end()) return (void)CheckButton(name), false;
    return it->second.up;
}
bool TouchControls::HasButton(std::string_view name) const { return buttons.find(name) != buttons.end(); }

void TouchControls::SetButtonVisible(std::string_view name, bool visible) {
    auto it = buttons.find(name);
    if (it == buttons.end()) {
        if (!CheckButton(name)) return;
        // Unlike a release, hiding must create the entry, since the flag needs somewhere to live
        // before the first press.
        it = buttons.emplace(std::string(name), Button{}).first;
    }
    it->second.visible = visible;
}
bool TouchControls::IsButtonVisible(std::string_view name) const {
    auto it = buttons.find(name);
    // A name without an entry counts as visible, matching what happens for buttons nobody has
    // hidden.
    return it == buttons.end() || it->second.visible;
}

// The steady value and the impulse of one source are added and then limited: 0.8 + 0.5 reads as 1.
float TouchControls::Axis::Of(size_t s) const { return CleanAxis(value[s] + impulse[s]); }

void TouchControls::SetAxis(std::string_view name, float value, InputSource source) {
    if (!ValidSource(source)) return;
    value = CleanAxis(value);
    auto it = axes.find(name);
    if (it == axes.end()) {
        // Zero is what a missing axis reads as anyway, so it neither creates an entry nor triggers
        // the name check.
        if (value == 0.0f || !CheckAxis(name)) return;
        it = axes.emplace(std::string(name), Axis{}).first;
    }
    it->second.value[Index(source)] = value;
    if (value != 0.0f) Note(source);
}

void TouchControls::SetAxisMomentary(std::string_view name, float value, InputSource source) {
    if (!ValidSource(source)) return;
    // The range is twice that of a steady value, so an impulse can fully overcome an opposite
    // deflection: -1 + 2 = 1. Infinite values become 0 here, whereas SetAxis turns them into full
    // deflection.
    value = std::isfinite(value) ? std::clamp(value, -2.0f, 2.0f) : 0.0f;
    auto it = axes.find(name);
    if (it == axes.end()) {
        if (value == 0.0f || !CheckAxis(name)) return;
        it = axes.emplace(std::string(name), Axis{}).first;
    }
    // Replaces this source's impulse instead of adding to it, so a caller with several movements
    // in a frame must pass their sum.
    it->second.impulse[Index(source)] = value;
    if (value != 0.0f) Note(source);
}

float TouchControls::GetAxis(std::string_view name) const {
    auto it = axes.find(name);
    if (it == axes.end()) return (void)CheckAxis(name), 0.0f;
    // Sources are not added together; the strongest wins. Keyboard 0.4 and gamepad -0.7 give -0.7,
    // and on equal magnitude the source with the lower number is kept.
    float best = 0.0f;
    for (size_t s = 0; s < InputSourceCount; ++s) {
        const float v = it->second.Of(s);
        if (std::fabs(v) > std::fabs(best)) best = v;
    }
    return best;
}
float TouchControls::GetAxis(std::string_view name, InputSource source) const {
    auto it = axes.find(name);
    return it == axes.end() || !ValidSource(source) ? 0.0f : it->second.Of(Index(source));
}

void TouchControls::SetKey(Key key, bool down, InputSource source) {
    const auto i = static_cast<size_t>(key);
    // Key::Unknown is refused here, so its slot stays empty and GetKeyState reports it as not held
    // without a special case.
    if (key == Key::Unknown || i >= keys.size() || !ValidSource(source)) return;
    KeySlot& k = keys[i];
    const uint8_t before = k.heldBy;
    if (down) k.heldBy |= Bit(source);
    else k.heldBy &= static_cast<uint8_t>(~Bit(source));
    if (before == 0 && k.heldBy != 0) k.down = true;
    if (before != 0 && k.heldBy == 0) k.up = true;
    if (down) Note(source);
}
TouchControls::KeyState TouchControls::GetKeyState(Key key) const {
    const auto i = static_cast<size_t>(key);
    if (i >= keys.size()) return {};
    return {keys[i].heldBy != 0, keys[i].down, keys[i].up};
}
bool TouchControls::GetKey(Key key) const { return GetKeyState(key).held; }
bool TouchControls::GetKeyDown(Key key) const { return GetKeyState(key).down; }
bool TouchControls::GetKeyUp(Key key) const { return GetKeyState(key).up; }

int TouchControls::TouchIndex(int fingerId) const {
    for (size_t i = 0; i < touches.size(); ++i)
        if (touches[i].fingerId == fingerId) return static_cast<int>(i);
    return -1;
}

// The pointer goes into the touch vector; do not keep it across TouchBegan or BeginFrame, which
// add and remove elements.
const Touch* TouchControls::FindTouch(int fingerId) const {
    const int i = TouchIndex(fingerId);
    return i < 0 ? nullptr : &touches[static_cast<size_t>(i)];
}

void TouchControls::TouchBegan(int fingerId, glm::vec2 position, InputSource source) {
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) return;
    // A finger id appears in the list at most once. A new press with an id still present drops the
    // old touch without an ended phase and starts afresh at the back.
    if (const int i = TouchIndex(fingerId); i >= 0) {
        touches.erase(touches.begin() + i);
        touchSlots.erase(touchSlots.begin() + i);
    }
    touches.push_back({fingerId, TouchPhase::Began, position, glm::vec2(0.0f), source});
    touchSlots.push_back({position, false, false});
    Note(source);
}

void TouchControls::TouchMoved(int fingerId, glm::vec2 position, InputSource source) {
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) return;
    const int i = TouchIndex(fingerId);
    if (i < 0) return;  // a move without a press (the mouse hovering) is no touch
    Touch& t = touches[static_cast<size_t>(i)];
    TouchSlot& slot = touchSlots[static_cast<size_t>(i)];
    // Once a release is recorded, late moves are ignored, so they cannot shift the final position
    // or revive the touch.
    if (slot.pendingEnd || t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) return;
    if (t.phase == TouchPhase::Began) {
        // A touch starts where it is at the end of its first frame; its first movement shows next frame.
        t.position = position;
        slot.frameStart = position;
    } else {
        t.position = position;
        // The delta is the net movement since the frame began, not the last step: from x = 100 to
        // 110 and then to 105 gives 5. Going back to exactly 100 makes the touch Stationary again.
        t.deltaPosition = position - slot.frameStart;
        t.phase = t.deltaPosition == glm::vec2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
    }
    Note(source);
}

void TouchControls::TouchEnded(int fingerId, glm::vec2 position, bool cancelled, InputSource source) {
    (void)source;
    const int i = TouchIndex(fingerId);
    if (i < 0) return;
    Touch& t = touches[static_cast<size_t>(i)];
    TouchSlot& slot = touchSlots[static_cast<size_t>(i)];
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) return;
    // A tap shorter than a frame must still be seen as Began, so the end is only noted here and
    // BeginFrame applies it. The release position is not used in this case.
    if (t.phase == TouchPhase::Began) {
        slot.pendingEnd = true;
        slot.pendingCancel = cancelled;
        return;
    }
    // An unusable position does not block the release; the touch ends where it was last seen.
    if (std::isfinite(position.x) && std::isfinite(position.y)) {
        t.position = position;
        t.deltaPosition = position - slot.frameStart;
    }
    t.phase = cancelled ? TouchPhase::Canceled : TouchPhase::Ended;
}

// Sizes are at least 1, so dividing by them is always defined. A dpi that is not finite or not
// above 1 falls back to 96.
void TouchControls::SetScreen(int width, int height, float dpi) {
    screenWidth = std::max(1, width);
    screenHeight = std::max(1, height);
    screenDpi = std::isfinite(dpi) && dpi > 1.0f ? dpi : 96.0f;
}

void TouchControls::ReleaseAll(InputSource source) {
    if (!ValidSource(source)) return;
    // Goes through SetButton so that the up edge appears, and only if no other source still holds
    // the button. Axes have no edges and are zeroed directly.
    for (auto& [name, b] : buttons)
        if (b.heldBy & Bit(source)) SetButton(name, false, source);
    for (auto& [name, a] : axes) {
        a.value[Index(source)] = 0.0f;
        a.impulse[Index(source)] = 0.0f;
    }
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i].heldBy & Bit(source)) SetKey(static_cast<Key>(i), false, source);
}

void TouchControls::ForEachButton(const std::function<void(const std::string&, const ButtonState&)>& fn) const {
    for (const auto& [name, b] : buttons)
        fn(name, ButtonState{b.heldBy != 0, b.down, b.up, b.visible, b.heldAtFrameStart});
}
void TouchControls::ForEachAxis(const std::function<void(const std::string&, float)>& fn) const {
    // Passes the merged value from GetAxis, not that of a single source.
    for (const auto& [name, a] : axes) fn(name, GetAxis(name));
}

// Only merged results are hashed, so it makes no difference which source holds a button. The frame
// counter is left out too, so equal input at different frame numbers hashes alike.
void TouchControls::HashState(StateHasher& h) const {
    for (const auto& [name, b] : buttons) {
        // Buttons that were only ever released or made visible carry no input; skip them so that a kit
        // that never saw a name and one that saw it go idle hash alike.
        if (b.heldBy == 0 && !b.down && !b.up && b.visible) continue;
        h.Add(std::string_view(name));
        h.Add(b.heldBy != 0);
        h.Add(b.down);
        h.Add(b.up);
        h.Add(b.visible);
    }
    for (const auto& [name, a] : axes) {
        const float v = GetAxis(name);
        if (v == 0.0f) continue;
        h.Add(std::string_view(name));
        h.Add(v);
    }
    for (size_t i = 0; i < keys.size(); ++i) {
        const KeySlot& k = keys[i];
        if (k.heldBy == 0 && !k.down && !k.up) continue;
        // The index identifies the key; without it, two different keys in the same state would add
        // the same data.
        h.Add(static_cast<int>(i));
        h.Add(k.heldBy != 0);
        h.Add(k.down);
        h.Add(k.up);
    }
    for (const Touch& t : touches) {
        h.Add(t.fingerId);
        h.Add(static_cast<int>(t.phase));
        h.Add(t.position.x);
        h.Add(t.position.y);
        h.Add(t.deltaPosition.x);
        h.Add(t.deltaPosition.y);
    }
    h.Add(screenWidth);
    h.Add(screenHeight);
    h.Add(screenDpi);
    h.Add(static_cast<int>(lastDevice));
}

uint64_t TouchControls::StateHash() const {
    StateHasher h;
    HashState(h);
    return h.Value();
}

// Uses the same conditions as HashState to skip idle entries, so when two hashes differ, comparing
// the dumps is a good place to start.
std::string TouchControls::DumpState() const {
    std::string out = fmt::format("screen {}x{} dpi {} device {}\n", screenWidth, screenHeight, screenDpi,
                                  InputSourceName(lastDevice));
    for (const auto& [name, b] : buttons)
        if (b.heldBy || b.down || b.up || !b.visible)
            out += fmt::format("button {} held={} down={} up={} visible={}\n", name, b.heldBy != 0, b.down, b.up,
                               b.visible);
    for (const auto& [name, a] : axes)
        if (GetAxis(name) != 0.0f) out += fmt::format("axis {} {}\n", name, GetAxis(name));
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i].heldBy || keys[i].down || keys[i].up)
            out += fmt::format("key {} held={} down={} up={}\n", KeyName(static_cast<Key>(i)), keys[i].heldBy != 0,
                               keys[i].down, keys[i].up);
    for (const Touch& t : touches)
        out += fmt::format("touch {} {} ({}, {}) d=({}, {})\n", t.fingerId, TouchPhaseName(t.phase), t.position.x,
                           t.position.y, t.deltaPosition.x, t.deltaPosition.y);
    return out;
}

}  // namespace Engine
