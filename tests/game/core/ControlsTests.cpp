// The control table: the kit answers only its names once declared, and everything shipped that names
// controls (the touch layout, the bindings asset) uses names from it.
#include "game/core/Controls.h"

#include "engine/core/Log.h"
#include "engine/input/InputBindings.h"
#include "engine/input/TouchControls.h"

#include <gtest/gtest.h>

namespace {

TEST(Controls, ADeclaredKitRefusesAMisspeltNameWithOneErrorAndKeepsTheRealOnes) {
    Engine::TouchControls kit;
    // Declaring the table is what makes the kit strict, so it comes before the first use of a
    // name.
    App::Controls::DeclareAll(kit);
    Engine::LogCapture log;
    kit.SetButton("JumpButon", true, Engine::InputSource::Script);
    EXPECT_FALSE(kit.GetButton("JumpButon"));
    EXPECT_FALSE(kit.GetButtonDown("JumpButon"));
    kit.SetAxis("VerticalJoystik", 1.0f, Engine::InputSource::Script);
    EXPECT_EQ(kit.GetAxis("VerticalJoystik"), 0.0f);
    // The five uses above, three of one name and two of the other, come to two errors.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2) << "one error per unknown name, not per use";
    EXPECT_TRUE(log.Contains("JumpButon"));

    kit.SetButton(App::Controls::JumpButton, true, Engine::InputSource::Script);
    kit.SetAxis(App::Controls::VerticalJoystick, 1.0f, Engine::InputSource::Script);
    EXPECT_TRUE(kit.GetButtonDown(App::Controls::JumpButton));
    EXPECT_EQ(kit.GetAxis(App::Controls::VerticalJoystick), 1.0f);
    // The count is still two, so writing and reading declared names added no error.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2);
}

TEST(Controls, TheShippedBindingsNameOnlyControlsOfTheTable) {
    Engine::InputBindings bindings;
    // Asserted, because after a failed load the loops below could pass without checking anything.
    ASSERT_TRUE(bindings.LoadAsset());
    for (const auto& b : bindings.buttons) EXPECT_TRUE(App::Controls::IsButton(b.control)) << b.control;
    for (const auto& a : bindings.axes) EXPECT_TRUE(App::Controls::IsAxis(a.control)) << a.control;
    // An empty list would satisfy the loop over buttons without a single check.
    EXPECT_FALSE(bindings.buttons.empty());
}

}  // namespace
