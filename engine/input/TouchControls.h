#pragma once
// The touch-controls kit: named buttons and named axes that every input source writes into (keyboard and
// mouse, game controller, the on-screen widgets, an input script) and that the game reads. The game never
// looks at a device.
//
// Frame rule: the app calls BeginFrame() once per frame before it feeds the frame's device events and
// before World::Tick. A button that went down since the last BeginFrame reads "down this frame"
// (GetButtonDown) for the whole frame, even if it also went up again (a tap shorter than a frame).
//
// Several sources may hold one button: it is held while any of them holds it, and it goes down or up
// only when the first source presses it or the last one lets go. An axis keeps one value per source and
// reads the value of largest magnitude (the earlier source in InputSource order wins a tie).
//
// Last-used device: every press, non-zero axis value and touch notes its source as the last-used device
// (script and on-screen widget writes do not; a replay restores the recorded device itself). The on-screen
// controls are shown while the touch screen is the last-used device and hidden while the keyboard, the
// mouse or a game controller is, unless the player asked to keep them shown.
//
// Reading a name nothing has written answers "not held" or 0. Main thread only.
#include "engine/core/Event.h"
#include "engine/core/WorldSystem.h"
#include "engine/input/InputTypes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class StateHasher;
class World;

class TouchControls : public WorldSystem {
public:
    static constexpr SystemOrder Order = SystemOrder::Input;
    TouchControls();

    // The world's kit (created on first use), for components to look up once at creation.
    static TouchControls& Of(World& world);

    // Starts a new input frame: clears the down/up edges, ages touches (began -> stationary, ended touches
    // leave the list) and zeroes momentary axis values.
    void BeginFrame();
    uint64_t Frame() const { return frame; }  // number of BeginFrame calls so far

    // ---- the control table ----
    // Once the game declares its control names, the kit answers only those: writing or reading any other
    // name logs an error once per name ("Unknown control ...") and does nothing (reads answer not held,
    // 0). Before a declaration every name is accepted (engine tests, tools).
    void DeclareControls(std::span<const std::string_view> buttonNames, std::span<const std::string_view> axisNames);
    bool IsDeclaredButton(std::string_view name) const;  // true while nothing is declared
    bool IsDeclaredAxis(std::string_view name) const;

    // ---- buttons ----
    void SetButton(std::string_view name, bool down, InputSource source);
    bool GetButton(std::string_view name) const;      // held
    bool GetButtonDown(std::string_view name) const;  // went down this frame
    bool GetButtonUp(std::string_view name) const;    // went up this frame
    bool HasButton(std::string_view name) const;
    // Whether the on-screen picture of the button is drawn; independent of whether it can be touched.
    // Buttons are visible until told otherwise.
    void SetButtonVisible(std::string_view name, bool visible);
    bool IsButtonVisible(std::string_view name) const;

    // ---- axes (values clamped to -1..1; NaN reads as 0) ----
    void SetAxis(std::string_view name, float value, InputSource source);
    // A value that lasts until the next BeginFrame (mouse and view-pad movement of one frame). It adds to
    // the source's steady value (a key held on the same axis keeps its value after the frame).
    void SetAxisMomentary(std::string_view name, float value, InputSource source);
    float GetAxis(std::string_view name) const;
    float GetAxis(std::string_view name, InputSource source) const;  // one source's own value

    // ---- raw keys (development fallbacks such as crouch and walk, and the back key) ----
    void SetKey(Key key, bool down, InputSource source);
    bool GetKey(Key key) const;
    bool GetKeyDown(Key key) const;
    bool GetKeyUp(Key key) const;

    // ---- raw touches (the mouse's left button counts as finger MouseFingerId) ----
    static constexpr int MouseFingerId = 0;
    // A finger id that is still down starts over (its old touch is dropped).
    void TouchBegan(int fingerId, glm::vec2 position, InputSource source = InputSource::Touch);
    void TouchMoved(int fingerId, glm::vec2 position, InputSource source = InputSource::Touch);
    // A touch that ends in the frame it began still reads "began" this frame and "ended" the next.
    void TouchEnded(int fingerId, glm::vec2 position, bool cancelled = false, InputSource source = InputSource::Touch);
    const std::vector<Touch>& Touches() const { return touches; }
    const Touch* FindTouch(int fingerId) const;

    // ---- screen metrics (pixels, dots per inch) ----
    void SetScreen(int width, int height, float dpi);
    int ScreenWidth() const { return screenWidth; }
    int ScreenHeight() const { return screenHeight; }
    float ScreenDpi() const { return screenDpi; }

    // ---- last-used device ----
    InputSource LastDevice() const { return lastDevice; }
    void SetLastDevice(InputSource device);
    bool OnScreenControlsShown() const { return alwaysShown || lastDevice == InputSource::Touch; }
    // The player's setting: the on-screen controls stay shown whatever device was used last.
    void SetOnScreenControlsAlwaysShown(bool on) { alwaysShown = on; }
    bool OnScreenControlsAlwaysShown() const { return alwaysShown; }
    Event<InputSource> DeviceChanged;

    // Lets go of every button, key and axis value of one source (window focus lost, controller unplugged).
    void ReleaseAll(InputSource source);

    // Visits state in name order, for the script recorder and dumps.
    struct ButtonState {
        bool held = false;
        bool down = false;  // went down this frame
        bool up = false;    // went up this frame
        bool visible = true;
        bool heldAtFrameStart = false;  // tells a tap (down, then up) from a re-press (up, then down)
    };
    struct KeyState {
        bool held = false;
        bool down = false;
        bool up = false;
    };
    void ForEachButton(const std::function<void(const std::string&, const ButtonState&)>& fn) const;
    void ForEachAxis(const std::function<void(const std::string&, float)>& fn) const;
    KeyState GetKeyState(Key key) const;

    void HashState(StateHasher& hasher) const;
    uint64_t StateHash() const;
    std::string DumpState() const;  // readable text of the whole state, for test failures

private:
    struct Button {
        uint8_t heldBy = 0;  // one bit per InputSource
        bool down = false;
        bool up = false;
        bool heldAtFrameStart = false;
        bool visible = true;
    };
    struct Axis {
        std::array<float, InputSourceCount> value{};    // steady value per source
        std::array<float, InputSourceCount> impulse{};  // this frame's momentary value per source
        float Of(size_t s) const;
    };
    struct KeySlot {
        uint8_t heldBy = 0;
        bool down = false;
        bool up = false;
    };
    struct TouchSlot {
        glm::vec2 frameStart{0.0f};  // position when this frame began
        bool pendingEnd = false;
        bool pendingCancel = false;
    };

    void Note(InputSource source);
    // False (and one error per name) for a name outside a declared table.
    bool CheckButton(std::string_view name) const;
    bool CheckAxis(std::string_view name) const;
    int TouchIndex(int fingerId) const;

    std::set<std::string, std::less<>> declaredButtons;  // empty: every name is accepted
    std::set<std::string, std::less<>> declaredAxes;
    mutable std::set<std::string, std::less<>> reportedNames;
    std::map<std::string, Button, std::less<>> buttons;
    std::map<std::string, Axis, std::less<>> axes;
    std::array<KeySlot, static_cast<size_t>(Key::Count)> keys{};
    std::vector<Touch> touches;
    std::vector<TouchSlot> touchSlots;  // parallel to touches
    int screenWidth = 1280;
    int screenHeight = 720;
    float screenDpi = 96.0f;
    InputSource lastDevice = InputSource::Touch;
    bool alwaysShown = false;
    uint64_t frame = 0;
};

}  // namespace Engine
