#pragma once
// The on-screen controls of the city on foot: a virtual joystick in the lower-left corner (moving the
// hero), the view pad over the right half of the screen (turning the camera) and the action buttons in
// the lower-right corner, on a canvas of their own that scales with the screen.
//
// Buttons of modes that are not in the game yet are built too, so the kit knows their names, but they
// start dormant: not drawn and not touchable (an invisible button would otherwise swallow the touches
// meant for the view pad behind it). A dormant button wakes, for good, the first time something makes it
// visible in the kit (`TouchControls::SetButtonVisible(name, true)`); from then on it is an ordinary
// button, whose picture the kit may hide again while it keeps its touch.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphics.h"

#include <glm/vec2.hpp>

#include <span>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
class Scene;
class TouchControls;
class OnScreenControls;
}  // namespace Engine

namespace Content::Controls {

inline constexpr const char* CanvasName = "TouchControls";
inline constexpr const char* JoystickName = "LeftJoystick";
inline constexpr const char* KnobName = "Knob";

// One action button: the control name the game reads, its short label, its centre measured from the
// screen corner it is anchored to (canvas units; from the lower-right corner x to the left is negative,
// y up) and its diameter.
struct ButtonLayout {
    const char* name;
    const char* label;
    glm::vec2 centre;
    float diameter;
    bool shownAtStart;             // false: dormant until its mode shows it
    glm::vec2 corner{1.0f, 0.0f};  // the anchor: (1, 0) lower right, (0, 0) lower left
    bool LeftSide() const { return corner.x < 0.5f; }
};

// The action buttons, back to front.
std::span<const ButtonLayout> ActionButtons();

// Builds the canvas with the joystick, the view pad and the buttons into the scene. Call once per scene
// load, after the hero is placed.
void BuildTouchControls(Engine::Scene& scene);

// The state dump's "touchControls": the action buttons a player sees, comma-separated in layout order
// (the object live, its picture not hidden by the kit, not dormant).
void RegisterTouchControlsDump();
// The same list for one scene.
std::string ShownButtons(Engine::Scene& scene);

// Lights a button's face while the kit holds it (a finger, a key or a controller button).
class ControlLook : public Engine::Component {
public:
    std::string controlName;
    std::vector<Engine::Handle<Engine::Image>> face;
    Engine::Color normalColor{0.05f, 0.06f, 0.08f, 0.5f};
    Engine::Color pressedColor{0.12f, 0.42f, 0.85f, 0.8f};  // the white label stays readable on it

    void OnCreate() override;
    void OnLate() override;

private:
    void Paint(bool held);
    Engine::TouchControls* kit = nullptr;
    const Engine::OnScreenControls* controls = nullptr;  // nothing is painted while the widgets are not in use
    bool painted = false;
    bool lastHeld = false;
};

// Keeps a button of a mode that is not built yet out of the way (see the top of this file). Added after
// the button's TouchControlView, so its late call runs after the view has enabled the widget.
class DormantButton : public Engine::Component {
public:
    std::string controlName;
    bool Awake() const { return awake; }

    void OnCreate() override;
    void OnEnable() override;
    void OnLate() override;

private:
    void Check();
    Engine::TouchControls* kit = nullptr;
    Engine::OnScreenControls* controls = nullptr;
    bool awake = false;
};

}  // namespace Content::Controls
