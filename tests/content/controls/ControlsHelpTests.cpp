// The F1 controls list over the city's real layout and bindings.
#include "content/controls/ControlsHelp.h"
#include "content/controls/TouchLayout.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/InputBindings.h"
#include "engine/input/OnScreenControls.h"
#include "engine/input/TouchControls.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Content::Controls::ControlsHelp;
using Content::Controls::PlayerInputName;
using Engine::InputRef;

// A headless world with the touch layout and the loaded bindings. The kit and the controls are
// references obtained from the world, so world has to stay declared before them.
struct HelpFixture {
    Engine::World world{5};
    Engine::TouchControls& kit = Engine::TouchControls::Of(world);
    Engine::OnScreenControls& controls = Engine::OnScreenControls::Of(world);
    Engine::InputBindings bindings;

    HelpFixture() {
        // EXPECT is used because the fatal ASSERT macros return from the function and cannot be
        // used in a constructor; a failed load is reported and the test goes on.
        EXPECT_TRUE(bindings.LoadAsset());
        Engine::UiSystem::Of(world).SetScreenSize({1280, 720});
        world.LoadScene("HelpTest", -1, [](Engine::Scene& s) { Content::Controls::BuildTouchControls(s); });
        Frame();
    }
    // Runs one frame at 60 per second: the kit opens it, the widgets update, then the world ticks.
    void Frame() {
        kit.BeginFrame();
        controls.Update();
        world.Tick(1.0f / 60.0f);
    }
    // Builds the text anew on each call, so a test sees the state of the controls at that moment.
    std::string Help() const { return ControlsHelp(bindings, controls); }
};

// The expected lines end in a newline, so an extra input at the end of a line fails the search as
// well as a missing one. The search is case sensitive, which is why the unwanted "Button" and
// "kick:" do not clash with "mouse button" and "Kick:".
TEST(ControlsHelp, ListsWhatThePlayerCanDoInPlayerWords) {
    HelpFixture f;
    const std::string help = f.Help();
    for (const char* line : {"Move: W A S D, controller left stick\n",
                             "Turn the camera: arrow keys, controller right stick, the mouse with the right mouse "
                             "button held\n",
                             "Jump: Space, controller A\n", "Attack: left mouse button, controller right trigger\n",
                             "Kick: K, controller B\n", "Throw a grenade: G, controller left trigger\n",
                             "Fly: T, controller left stick press\n", "Fly up: Space, Z, controller right bumper\n",
                             "Fly down: Left Ctrl, X, controller left bumper\n",
                             "Fire the laser eyes (hold): right mouse button, L, controller right stick press\n",
                             "Climb a wall: push forward against it: W, controller left stick\n"})
        EXPECT_NE(help.find(line), std::string::npos) << "missing " << line << "in\n" << help;
    // Internal names, and the modes that are not in the game yet, stay out.
    for (const char* word :
         {"oci", "Joystick", "Button", "kick:", "Key:", "Pad:", "vehicle", "rope", "Shopping", "Garage", "Steer"})
        EXPECT_EQ(help.find(word), std::string::npos) << word << " in\n" << help;
}

// A dormant button that wakes (its mode arrived) joins the list, and a hidden panel's control leaves it.
TEST(ControlsHelp, FollowsWhichControlsAreLive) {
    HelpFixture f;
    // Proves the rope line is absent at first, so that its later appearance can only come from
    // showing the button.
    ASSERT_EQ(f.Help().find("Swing on the rope:"), std::string::npos);
    f.kit.SetButtonVisible("RopeButton", true);
    f.Frame();
    f.Frame();
    EXPECT_NE(f.Help().find("Swing on the rope: E, controller X\n"), std::string::npos) << f.Help();
    // No frame runs between hiding the button and reading the list, so the list has to follow the
    // object's active state at once.
    f.world.FindByName("JumpButton")->SetActive(false);
    EXPECT_EQ(f.Help().find("Jump:"), std::string::npos) << f.Help();
}

// Direction and axis details are dropped for the player: MouseAxis::Y reads just "the mouse", and
// RightY reads as the whole right stick. Digit7 loses its prefix and becomes "7".
TEST(ControlsHelp, InputNamesAreThePlayersWords) {
    struct Case {
        InputRef input;
        const char* words;
    } const cases[] = {
        {InputRef::Of(Engine::Key::Space), "Space"},
        {InputRef::Of(Engine::Key::Left), "Left arrow"},
        {InputRef::Of(Engine::Key::LeftShift), "Left Shift"},
        {InputRef::Of(Engine::Key::Digit7), "7"},
        {InputRef::Of(Engine::MouseButton::Right), "right mouse button"},
        {InputRef::Of(Engine::MouseAxis::Y), "the mouse"},
        {InputRef::Of(Engine::GamepadButton::RightShoulder), "controller right bumper"},
        {InputRef::Of(Engine::GamepadButton::DpadDown), "controller d-pad down"},
        {InputRef::Of(Engine::GamepadAxis::LeftTrigger), "controller left trigger"},
        {InputRef::Of(Engine::GamepadAxis::RightY, true), "controller right stick"},
    };
    for (const Case& c : cases) EXPECT_EQ(PlayerInputName(c.input), c.words);
}

}  // namespace
