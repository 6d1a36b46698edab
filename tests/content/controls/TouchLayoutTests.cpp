// The city's on-screen layout in a headless world: touches go in through the kit, as the window feeds
// them, and the game's reads come out of the kit.
#include "content/controls/TouchLayout.h"
#include "game/core/Controls.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/OnScreenControls.h"
#include "engine/input/TouchControls.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <string>

namespace {

using Content::Controls::ActionButtons;
using Content::Controls::ButtonLayout;
using Engine::TouchControls;

// An upright rectangle in screen pixels, with y growing upwards, so max.y is the top edge.
struct Box {
    glm::vec2 min{0.0f}, max{0.0f};
    glm::vec2 Centre() const { return (min + max) * 0.5f; }
    // Half the width; the height is not looked at, so it is a true radius only for a widget as
    // wide as it is high.
    float Radius() const { return (max.x - min.x) * 0.5f; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y; }
    // The comparisons are strict, so boxes that merely share an edge do not overlap: with x ranges
    // 0 to 10 and 10 to 20 the test 10 < 10 fails.
    bool Overlaps(const Box& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

// The fixture of these tests: a world holding only the touch layout, at a chosen screen size.
// Touches enter through Frame, and results are read from the kit or from the interface's draw
// list.
struct Layout {
    Engine::World world{3};
    TouchControls& kit = TouchControls::Of(world);
    Engine::OnScreenControls& controls = Engine::OnScreenControls::Of(world);
    Engine::UiSystem& ui = Engine::UiSystem::Of(world);

    explicit Layout(glm::ivec2 screen = {1280, 720}) {
        // Kit and interface get the same size before the scene is built. The density of 160 dots
        // per inch is what the expected view axis values are worked out from.
        kit.SetScreen(screen.x, screen.y, 160.0f);
        ui.SetScreenSize(glm::vec2(screen));
        world.LoadScene("ControlsTest", -1, [](Engine::Scene& s) { Content::Controls::BuildTouchControls(s); });
        Frame();  // the widgets take their rectangles from the first layout
    }
    // One frame as the app runs it: the frame's touches, the on-screen widgets, then the world.
    void Frame(const std::function<void()>& feed = {}) {
        kit.BeginFrame();
        if (feed) feed();
        // Runs after the feed so the widgets see this frame's touches; the tests read a press
        // straight after the frame that delivered it.
        controls.Update();
        world.Tick(1.0f / 60.0f);
    }
    // Finds a widget's rectangle from its opposite corners 0 and 2. A missing object fails the
    // test but does not stop it, because ASSERT cannot be used in a function that returns a value;
    // the caller then gets a box of zeros.
    Box ScreenBox(const std::string& name) {
        Engine::GameObject* o = world.FindByName(name);
        EXPECT_NE(o, nullptr) << name;
        std::array<glm::vec2, 4> c{};
        if (!o || !ui.ScreenCorners(*o, c)) return {};
        return {c[0], c[2]};
    }
    // How many quads of the draw list have their middle inside the box.
    int QuadsIn(const Box& box) {
        // Only the middle of a quad counts. A large quad that covers the box but is centred
        // elsewhere is left out, while another widget's quad centred inside it is counted.
        int n = 0;
        for (const Engine::UiQuad& q : ui.BuildDrawList().quads)
            if (box.Contains((q.corners[0] + q.corners[2]) * 0.5f)) ++n;
        return n;
    }
};

// Two sizes of the same 16:9 shape, a long 19.5:9 phone shape and a 4:3 one, so both scaling and
// changes of shape are covered.
const glm::ivec2 Screens[] = {{1280, 720}, {2560, 1440}, {2340, 1080}, {1024, 768}};

// Drags one finger from the stick's centre in the four main directions. Half the radius must read
// 0.5, and 1.6 radii must be held at 1, with the finger well outside the stick but still driving
// it.
TEST(TouchLayoutTest, JoystickDraggedToItsEdgeReadsFullDeflectionAndZeroOnRelease) {
    struct Case {
        glm::vec2 direction;
        float horizontal, vertical;
    };
    const Case cases[] = {{{1, 0}, 1, 0}, {{-1, 0}, -1, 0}, {{0, 1}, 0, 1}, {{0, -1}, 0, -1}};
    for (glm::ivec2 screen : Screens)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << screen.x << "x" << screen.y << " towards " << c.direction.x << "," << c.direction.y);
            Layout f(screen);
            const Box stick = f.ScreenBox(Content::Controls::JoystickName);
            ASSERT_LT(stick.max.x, screen.x * 0.5f) << "the stick sits in the left half";
            const glm::vec2 centre = stick.Centre();
            const float radius = stick.Radius();
            // Touching the exact centre gives no deflection; the values that follow come from the
            // movement alone.
            f.Frame([&] { f.kit.TouchBegan(1, centre); });
            EXPECT_FLOAT_EQ(f.kit.GetAxis("HorizontalJoystick"), 0.0f);
            f.Frame([&] { f.kit.TouchMoved(1, centre + c.direction * radius * 0.5f); });
            EXPECT_NEAR(f.kit.GetAxis("HorizontalJoystick"), c.horizontal * 0.5f, 1e-4f) << "half way";
            EXPECT_NEAR(f.kit.GetAxis("VerticalJoystick"), c.vertical * 0.5f, 1e-4f) << "half way";
            f.Frame([&] { f.kit.TouchMoved(1, centre + c.direction * radius * 1.6f); });
            EXPECT_FLOAT_EQ(f.kit.GetAxis("HorizontalJoystick"), c.horizontal) << "past the edge";
            EXPECT_FLOAT_EQ(f.kit.GetAxis("VerticalJoystick"), c.vertical) << "past the edge";
            EXPECT_FLOAT_EQ(f.kit.GetAxis("Horizontal"), 0.0f) << "the stick's finger never turns the view";
            const Box knob = f.ScreenBox(Content::Controls::KnobName);
            // The finger is 1.6 radii out, but the drawn knob must sit one radius from the centre,
            // give or take a pixel.
            EXPECT_NEAR(glm::length(knob.Centre() - centre), radius, 1.0f) << "the knob stops at the rim";
            f.Frame([&] { f.kit.TouchEnded(1, centre + c.direction * radius * 1.6f); });
            // Release must bring the axes to exactly zero within the same frame, not let them
            // fade.
            EXPECT_EQ(f.kit.GetAxis("HorizontalJoystick"), 0.0f);
            EXPECT_EQ(f.kit.GetAxis("VerticalJoystick"), 0.0f);
        }
}

// Follows a button through press, hold and release over separate frames: GetButtonDown is true in
// the first frame only, GetButton until the release, and GetButtonUp in the frame of the release.
TEST(TouchLayoutTest, JumpTapReadsPressedInItsFrameOnly) {
    Layout f;
    const glm::vec2 jump = f.ScreenBox("JumpButton").Centre();
    f.Frame([&] { f.kit.TouchBegan(1, jump); });
    EXPECT_TRUE(f.kit.GetButtonDown("JumpButton"));
    EXPECT_TRUE(f.kit.GetButton("JumpButton"));
    f.Frame();
    EXPECT_FALSE(f.kit.GetButtonDown("JumpButton")) << "held, no longer pressed";
    EXPECT_TRUE(f.kit.GetButton("JumpButton"));
    f.Frame([&] { f.kit.TouchEnded(1, jump); });
    EXPECT_TRUE(f.kit.GetButtonUp("JumpButton"));
    EXPECT_FALSE(f.kit.GetButton("JumpButton"));
    f.Frame();
    EXPECT_FALSE(f.kit.GetButtonDown("JumpButton"));

    // A tap shorter than a frame still reads pressed in that frame, and only then.
    f.Frame([&] {
        // Both events arrive in one feed, so the button is already up when the frame is read. The
        // press must still be reported, or a quick tap would be lost.
        f.kit.TouchBegan(2, jump);
        f.kit.TouchEnded(2, jump);
    });
    EXPECT_TRUE(f.kit.GetButtonDown("JumpButton"));
    f.Frame();
    EXPECT_FALSE(f.kit.GetButtonDown("JumpButton"));
    EXPECT_FALSE(f.kit.GetButton("JumpButton"));
    for (const char* other : {"AttackButton", "kick", "VehicleButton"})
        EXPECT_FALSE(f.kit.GetButton(other)) << other << " is not under the jump button";
}

TEST(TouchLayoutTest, EachVisibleButtonWritesItsOwnName) {
    for (glm::ivec2 screen : Screens)
        for (const ButtonLayout& b : ActionButtons()) {
            if (!b.shownAtStart) continue;
            SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y << " " << b.name);
            // A fresh layout for each button, so no touch from the button before is still down.
            Layout f(screen);
            const glm::vec2 at = f.ScreenBox(b.name).Centre();
            f.Frame([&] { f.kit.TouchBegan(1, at); });
            // The other buttons are checked too, hidden ones included, so one touch may set its
            // own name and nothing else.
            for (const ButtonLayout& other : ActionButtons())
                EXPECT_EQ(f.kit.GetButton(other.name), std::string(other.name) == b.name) << other.name;
        }
}

TEST(TouchLayoutTest, ViewPadBehindTheButtonsWritesTheViewAxes) {
    Layout f;
    const glm::vec2 open{880.0f, 520.0f};  // right half, clear of every button
    f.Frame([&] { f.kit.TouchBegan(1, open); });
    f.Frame([&] { f.kit.TouchMoved(1, open + glm::vec2(16.0f, -8.0f)); });
    // 16 px at 160 dpi is 0.1 in: 0.4 axis units at 4 per inch.
    EXPECT_NEAR(f.kit.GetAxis("Horizontal"), 0.4f, 1e-4f);
    // Minus 8 px is -0.05 in, and times 4 gives -0.2.
    EXPECT_NEAR(f.kit.GetAxis("Vertical"), -0.2f, 1e-4f);
    EXPECT_EQ(f.kit.GetAxis("HorizontalJoystick"), 0.0f);
    // Unlike the stick, the view axes report movement during the frame, not the distance from
    // where the finger came down, so a resting finger reads zero.
    f.Frame();
    EXPECT_EQ(f.kit.GetAxis("Horizontal"), 0.0f) << "a still finger turns nothing";
    f.Frame([&] { f.kit.TouchEnded(1, open + glm::vec2(16.0f, -8.0f)); });

    // A finger on a button keeps to the button, however it moves.
    const glm::vec2 attack = f.ScreenBox("AttackButton").Centre();
    f.Frame([&] { f.kit.TouchBegan(2, attack); });
    f.Frame([&] { f.kit.TouchMoved(2, attack + glm::vec2(-12.0f, 6.0f)); });
    EXPECT_TRUE(f.kit.GetButton("AttackButton"));
    EXPECT_EQ(f.kit.GetAxis("Horizontal"), 0.0f);
    f.Frame([&] { f.kit.TouchEnded(2, attack); });

    // The left half away from the stick is no view pad.
    f.Frame([&] { f.kit.TouchBegan(3, {400.0f, 600.0f}); });
    // This drag is 40 px, which on the view pad would read 40 / 160 * 4 = 1.0, so a zero shows
    // clearly that nothing picked it up.
    f.Frame([&] { f.kit.TouchMoved(3, {440.0f, 600.0f}); });
    EXPECT_EQ(f.kit.GetAxis("Horizontal"), 0.0f);
}

// Buttons not shown at the start must be invisible and let touches through, yet stay known to the
// controls and the kit. The rope button is then woken and hidden again, to show that hiding after
// waking is a different state from never having been shown.
TEST(TouchLayoutTest, DormantButtonsDoNotDrawOrTakeTouchesButTheKitKeepsTheirNames) {
    Layout f;
    // The car's steering lies where the stick is; the stick is hidden, as at the wheel.
    f.world.FindByName(Content::Controls::JoystickName)->SetActive(false);
    // The stick's quads would be counted in the boxes of the steering buttons, so a frame has to
    // pass with it hidden before the counting starts.
    f.Frame();
    int dormant = 0;
    for (const ButtonLayout& b : ActionButtons()) {
        SCOPED_TRACE(b.name);
        EXPECT_TRUE(f.controls.HasWidget(b.name));
        EXPECT_EQ(f.kit.IsButtonVisible(b.name), b.shownAtStart);
        // A hidden button still has a rectangle, which is how the empty place can be checked for
        // quads.
        const int quads = f.QuadsIn(f.ScreenBox(b.name));
        if (b.shownAtStart) {
            EXPECT_GT(quads, 10) << "rim, face and label";
        } else {
            EXPECT_EQ(quads, 0);
            EXPECT_TRUE(f.kit.HasButton(b.name));
            ++dormant;
        }
    }
    // The count is fixed on purpose: adding a button to the layout that starts hidden, or showing
    // one of these from the start, means changing it here.
    EXPECT_EQ(dormant, 7);  // the rope, In/Out, the pedals and the steering: they show near a car and at its wheel;
                            // the throwable switch while one is carried (the throw button is the game
                            // panel's to show)
    for (const char* shown : {"JumpButton", "AttackButton", "kick"}) EXPECT_TRUE(f.kit.IsButtonVisible(shown)) << shown;

    // A finger where the rope button waits goes to the view pad instead.
    const glm::vec2 rope = f.ScreenBox("RopeButton").Centre();
    f.Frame([&] { f.kit.TouchBegan(1, rope); });
    // The finger lies on the hidden button's place, so 16 px must turn the view by 0.4 exactly as
    // on open ground.
    f.Frame([&] { f.kit.TouchMoved(1, rope + glm::vec2(16.0f, 0.0f)); });
    EXPECT_FALSE(f.kit.GetButton("RopeButton"));
    EXPECT_NEAR(f.kit.GetAxis("Horizontal"), 0.4f, 1e-4f);
    f.Frame([&] { f.kit.TouchEnded(1, rope); });

    // Once its mode shows it, it draws and takes touches like any other, and keeps its touch while hidden.
    f.kit.SetButtonVisible("RopeButton", true);
    f.Frame();
    EXPECT_GT(f.QuadsIn(f.ScreenBox("RopeButton")), 10);
    f.Frame([&] { f.kit.TouchBegan(2, rope); });
    EXPECT_TRUE(f.kit.GetButtonDown("RopeButton"));
    // Hidden while finger 2 is still down on it; the picture must go but the button must stay
    // held.
    f.kit.SetButtonVisible("RopeButton", false);
    f.Frame();
    EXPECT_EQ(f.QuadsIn(f.ScreenBox("RopeButton")), 0);
    EXPECT_TRUE(f.kit.GetButton("RopeButton")) << "awake: hiding the picture keeps the touch";
    f.Frame([&] { f.kit.TouchEnded(2, rope); });
    // A new touch also works while the woken button is hidden, whereas the same touch before it
    // was first shown went to the view pad.
    f.Frame([&] { f.kit.TouchBegan(3, rope); });
    EXPECT_TRUE(f.kit.GetButton("RopeButton"));
}

// A gamepad press empties the whole draw list, not just the button it drives, and any touch brings
// the pictures back.
TEST(TouchLayoutTest, PicturesHideWhileAGamepadIsInUseAndComeBackOnTouch) {
    Layout f;
    EXPECT_FALSE(f.ui.BuildDrawList().quads.empty());
    f.Frame([&] { f.kit.SetButton("JumpButton", true, Engine::InputSource::Gamepad); });
    EXPECT_TRUE(f.ui.BuildDrawList().quads.empty());
    f.Frame([&] { f.kit.SetButton("JumpButton", false, Engine::InputSource::Gamepad); });
    // This point lies near the top of the screen, above the controls, which end at 0.8 * 720 =
    // 576. The touch therefore need not land on a widget.
    f.Frame([&] { f.kit.TouchBegan(1, {640.0f, 700.0f}); });
    EXPECT_FALSE(f.ui.BuildDrawList().quads.empty());
}

TEST(TouchLayoutTest, ButtonFaceLightsWhileTheButtonIsHeldByAnySource) {
    Layout f;
    const Box jump = f.ScreenBox("JumpButton");
    // Takes the strongest blue among the plain, untextured quads centred within 5 px of the
    // button's middle. Quads with another texture are left out, so only the colour of the button's
    // own shapes is measured.
    auto faceBlue = [&] {
        float most = 0.0f;
        for (const Engine::UiQuad& q : f.ui.BuildDrawList().quads)
            if (q.texture == Engine::UiDrawList::WhiteTexture &&
                glm::length(((q.corners[0] + q.corners[2]) * 0.5f) - jump.Centre()) < 5.0f)
                most = std::max(most, q.color.b);
        return most;
    };
    const float idle = faceBlue();
    f.kit.SetOnScreenControlsAlwaysShown(true);  // a key would hide them otherwise
    f.Frame([&] { f.kit.SetButton("JumpButton", true, Engine::InputSource::KeyboardMouse); });
    EXPECT_GT(faceBlue(), idle + 0.5f) << "lit by the space key";
    f.Frame([&] { f.kit.SetButton("JumpButton", false, Engine::InputSource::KeyboardMouse); });
    // After the release the colour must be back at its starting value, so the light leaves no
    // trace.
    EXPECT_FLOAT_EQ(faceBlue(), idle);
}

// Checks the layout at every listed size: sides, screen edges, thumb size, and then each pair of
// controls for overlap.
TEST(TouchLayoutTest, EveryControlIsOnScreenAndNoneOverlapAnother) {
    for (glm::ivec2 screen : Screens) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        Layout f(screen);
        // The stick goes in first. As pairs are compared with i < j, it can only ever be the first
        // of a pair, and the exception for the steering buttons relies on that.
        std::vector<std::pair<std::string, Box>> boxes{
            {Content::Controls::JoystickName, f.ScreenBox(Content::Controls::JoystickName)}};
        std::vector<std::string> steering;  // the car's, on the joystick's place, which the car's panel hides
        for (const ButtonLayout& b : ActionButtons()) {
            const Box box = f.ScreenBox(b.name);
            if (b.LeftSide()) {
                EXPECT_LT(box.max.x, screen.x * 0.5f) << b.name << " lies on the stick's half";
                steering.emplace_back(b.name);
            } else {
                EXPECT_GT(box.min.x, screen.x * 0.5f) << b.name << " lies on the view pad's half";
            }
            boxes.emplace_back(b.name, box);
        }
        // Vectors compare in order, so this fixes both which buttons lie on the left and their
        // sequence in ActionButtons.
        EXPECT_EQ(steering, (std::vector<std::string>{"SteerLeftButton", "SteerRightButton"}));
        auto steers = [&](const std::string& n) {
            return std::find(steering.begin(), steering.end(), n) != steering.end();
        };
        const float scale = static_cast<float>(screen.y) / 720.0f;
        for (size_t i = 0; i < boxes.size(); ++i) {
            const Box& a = boxes[i].second;
            EXPECT_GE(a.min.x, 0.0f) << boxes[i].first;
            EXPECT_GE(a.min.y, 0.0f) << boxes[i].first;
            EXPECT_LE(a.max.x, static_cast<float>(screen.x)) << boxes[i].first;
            // With y growing upwards this keeps the top fifth free: on a screen 720 high no
            // control may reach above 576.
            EXPECT_LE(a.max.y, static_cast<float>(screen.y) * 0.8f) << boxes[i].first << " leaves the top for the HUD";
            // The limit shrinks on screens lower than 720 but does not grow on higher ones: at
            // 1440 the scale is 2, min gives 1, and 70 px stays the bound.
            EXPECT_GT(a.max.x - a.min.x, 70.0f * std::min(scale, 1.0f)) << boxes[i].first << " big enough for a thumb";
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                // The steering buttons may cover the stick because the two are not shown together;
                // they are still compared with the other buttons and with each other.
                if (boxes[i].first == Content::Controls::JoystickName && steers(boxes[j].first)) continue;
                EXPECT_FALSE(a.Overlaps(boxes[j].second)) << boxes[i].first << " and " << boxes[j].first;
            }
        }
    }
}

}  // namespace

// Ties the layout's names to the game's own list, so a misspelt or renamed button fails here. It
// works one way only: a game control without a button on screen is not noticed.
TEST(TouchLayoutTest, EveryButtonIsAControlOfTheGame) {
    for (const ButtonLayout& b : ActionButtons()) EXPECT_TRUE(App::Controls::IsButton(b.name)) << b.name;
}
