#pragma once
// Puts an on-screen control of the touch-controls kit on a user-interface object. While the object is
// live (its panel is shown) the widget takes touches inside the object's rectangle on screen; the picture
// (the object and everything below it) is hidden, the touch area kept, while the kit marks the button
// invisible or a game controller is the last-used device. The rectangle is copied to the widget after every
// frame's layout (late phase), so a widget follows its panel with one frame of delay at most. While the
// widgets are not in use (OnScreenControls::InUse, false in headless runs) the view does no work at all.
//
// The object's name is the control's name unless `controlName` is set ("JumpButton", "CameraPad").
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace Engine {

class GameObject;
class OnScreenControls;
class TouchControls;

class TouchControlView : public Component {
public:
    enum class Kind { Button, Joystick, ViewPad };

    Kind kind = Kind::Button;
    std::string controlName;                            // "" = the object's name
    std::string horizontalAxis = "HorizontalJoystick";  // joystick: "HorizontalJoystick"; view pad: "Horizontal"
    std::string verticalAxis = "VerticalJoystick";
    float axesPerInch = 4.0f;  // view pad sensitivity
    Handle<GameObject> knob;   // joystick: moved with the finger, if set

    const std::string& Name() const;
    bool Hidden() const;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLate() override;

private:
    void Sync();
    TouchControls* kit = nullptr;  // world systems: they live as long as the world
    OnScreenControls* controls = nullptr;
    bool registered = false;
};

}  // namespace Engine
