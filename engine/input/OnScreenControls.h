#pragma once
// The on-screen touch widgets: buttons, virtual joysticks and the view pad. They read the kit's raw
// touches each frame and write buttons and axes back as source OnScreen (the finger itself already made
// its device, Touch or KeyboardMouse for the mouse's left button, the last-used one). Rectangles are screen pixels
// (origin lower-left, y up); the GUI keeps them in step with its layout and says which widgets its
// current panel shows (SetEnabled).
//
// Call Update() once per frame after the frame's touches were fed and before World::Tick.
// A touch that begins is captured by the front-most enabled widget under it (widgets added later are in
// front); the view pad comes last of all. A captured touch stays with its widget until it ends, wherever
// it slides. While takeover is on, a touch held on a button that slides into the view pad also turns the
// view from then on (the button stays held).
#include "engine/core/WorldSystem.h"
#include "engine/input/InputTypes.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class TouchControls;
class World;

struct ScreenRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y; }
};

class OnScreenControls : public WorldSystem {
public:
    static constexpr SystemOrder Order = SystemOrder::Input;
    explicit OnScreenControls(TouchControls& kit);
    // The world's widgets, writing into the world's kit (created on first use).
    static OnScreenControls& Of(World& world);

    // A button writing kit button `name`. Adding a name twice replaces the first one's rectangle.
    void AddButton(std::string name, ScreenRect rect);
    // A joystick writing two axes: the offset of the finger from `center` over `radius` pixels, its length
    // clamped to 1 (so the edge reads +-1 along an axis), back to 0 on release. A touch begins it
    // anywhere inside `touchArea` (default: the circle's bounding square).
    void AddJoystick(std::string name, std::string horizontalAxis, std::string verticalAxis, glm::vec2 center,
                     float radius);
    void SetJoystickTouchArea(std::string_view name, ScreenRect area);
    // The view pad: finger movement of a frame, in inches times `axesPerInch`, written as momentary values
    // of the two axes (clamped to -1..1).
    void SetViewPad(ScreenRect rect, std::string horizontalAxis = "Horizontal", std::string verticalAxis = "Vertical",
                    float axesPerInch = 4.0f);
    // Lets the view pad ("CameraPad") take over touches that slide into it from a button.
    void SetTakeover(bool on);
    bool Takeover() const { return takeover; }

    void SetRect(std::string_view name, ScreenRect rect);  // button, or joystick circle's bounding square
    // A disabled widget lets go of its touches at once and captures none (its panel is not shown).
    void SetEnabled(std::string_view name, bool enabled);
    bool IsEnabled(std::string_view name) const;
    // Touches that begin where this answers true are left to the rest of the interface.
    std::function<bool(glm::vec2)> blockedAt;

    void Update();

    // False while nothing can see or touch the widgets (a headless run): Update does nothing and the
    // views skip their layout and picture work, so the controls cost nothing per frame. Set it before the
    // scene loads; true by default.
    void SetInUse(bool on) { inUse = on; }
    bool InUse() const { return inUse; }

    bool HasWidget(std::string_view name) const { return Find(name) != nullptr; }
    // The joystick's knob offset in pixels from its centre, for drawing.
    glm::vec2 KnobOffset(std::string_view joystick) const;
    // Widget names in the order they were added.
    std::vector<std::string> Names() const;

    static constexpr std::string_view ViewPadName = "CameraPad";

private:
    enum class Kind { Button, Joystick, Pad };
    struct Widget {
        Kind kind = Kind::Button;
        std::string name;
        ScreenRect rect;
        bool enabled = true;
        // joystick
        std::string hAxis, vAxis;
        glm::vec2 center{0.0f};
        float radius = 1.0f;
        bool customArea = false;
        glm::vec2 value{0.0f};
        std::vector<int> fingers;  // captured touches
    };
    Widget* Find(std::string_view name);
    const Widget* Find(std::string_view name) const;
    void Release(Widget& w);
    void Write(Widget& w);

    TouchControls* kit;
    std::vector<Widget> widgets;
    Widget pad;
    bool hasPad = false;
    bool takeover = false;
    bool inUse = true;
    std::vector<int> padTakenOver;  // fingers the pad follows that began on a button
};

}  // namespace Engine
