// The event pump turns SDL's events into ours: keys by position on the keyboard, positions in y-up
// drawable pixels, touches with small stable ids, controller sticks with +Y forward.
#include "engine/render/EventPump.h"
#include "engine/render/Renderer.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace Engine;

namespace {

// Feeds hand-made SDL events to an event pump on a hidden 200 by 100 window and reads back what
// comes out. Position checks rely on that size.
class EventPumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must be set before SDL starts its video system, which reads it then; the 1 overrides a
        // value from the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        RendererOptions o;
        o.width = 200;
        o.height = 100;
        o.hidden = true;
        o.resizable = false;
        renderer = Renderer::Create(o, &error);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use renderer
        // and pump without checking them.
        ASSERT_NE(renderer, nullptr) << "no window under SDL_VIDEODRIVER=offscreen: " << error;
        pump = std::make_unique<EventPump>(*renderer);
        // Creating the window queues events of its own; they are emptied out so that Next returns
        // what the test pushed.
        WindowEvent drain;
        while (pump->Poll(drain)) {}
    }
    void TearDown() override {
        // The pump was built on a reference to the renderer, so it goes first.
        pump.reset();
        renderer.reset();
    }
    // SDL ends each pumping round with a sentinel, so an event pushed after a poll shows in the next round.
    bool Poll(WindowEvent& e) { return pump->Poll(e) || pump->Poll(e); }
    // If nothing arrives, the failure is recorded and a default event is returned, so the caller's
    // checks still run.
    WindowEvent Next() {
        WindowEvent e;
        EXPECT_TRUE(Poll(e));
        return e;
    }
    std::string error;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<EventPump> pump;
};

}  // namespace

TEST_F(EventPumpTest, KeysMapByScancodeAndUnknownKeysAreSkipped) {
    struct Case {
        SDL_Scancode sc;
        Key key;
    };
    const Case cases[] = {
        {SDL_SCANCODE_W, Key::W},        {SDL_SCANCODE_0, Key::Digit0},         {SDL_SCANCODE_1, Key::Digit1},
        {SDL_SCANCODE_F12, Key::F12},    {SDL_SCANCODE_LSHIFT, Key::LeftShift}, {SDL_SCANCODE_UP, Key::Up},
        {SDL_SCANCODE_SPACE, Key::Space}};
    for (const auto& c : cases) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        // Only the scancode is filled in and the key symbol stays 0, so a mapping by symbol could
        // not pass.
        e.key.keysym.scancode = c.sc;
        SDL_PushEvent(&e);
        WindowEvent w = Next();
        EXPECT_EQ(w.type, WindowEvent::Type::KeyDown);
        EXPECT_EQ(w.key, c.key) << SDL_GetScancodeName(c.sc);
    }
    SDL_Event unknown{};
    unknown.type = SDL_KEYUP;
    unknown.key.keysym.scancode = SDL_SCANCODE_KP_5;
    SDL_PushEvent(&unknown);
    WindowEvent w;
    // Poll tries two rounds, so false means the event was dropped and not merely late.
    EXPECT_FALSE(Poll(w));
}

TEST_F(EventPumpTest, MouseAndTouchPositionsAreYUpPixels) {
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_RIGHT;
    down.button.x = 20;
    // SDL counts y from the top: 10 in a window 100 high becomes 100 - 10 = 90.
    down.button.y = 10;
    SDL_PushEvent(&down);
    WindowEvent m = Next();
    EXPECT_EQ(m.type, WindowEvent::Type::MouseDown);
    EXPECT_EQ(m.mouseButton, MouseButton::Right);
    EXPECT_EQ(m.position, Vec2(20.0f, 90.0f));

    // Pushed ahead of the finger event, so the next event can be a touch only if this one was
    // skipped.
    SDL_Event fromTouch = down;
    fromTouch.button.which = SDL_TOUCH_MOUSEID;
    SDL_PushEvent(&fromTouch);
    SDL_Event f1{};
    f1.type = SDL_FINGERDOWN;
    f1.tfinger.fingerId = 987654321;
    // SDL gives finger positions as fractions of the window: 0.5 * 200 = 100 across and (1 - 0.25)
    // * 100 = 75 up.
    f1.tfinger.x = 0.5f;
    f1.tfinger.y = 0.25f;
    SDL_PushEvent(&f1);
    WindowEvent t = Next();
    EXPECT_EQ(t.type, WindowEvent::Type::TouchDown) << "the mouse event made from a touch is dropped";
    EXPECT_EQ(t.finger, 1);
    EXPECT_EQ(t.position, Vec2(100.0f, 75.0f));
    // The first finger is still down, so the second must get the next free number, 2.
    SDL_Event f2 = f1;
    f2.tfinger.fingerId = 5;
    SDL_PushEvent(&f2);
    EXPECT_EQ(Next().finger, 2);
    SDL_Event up = f1;
    up.type = SDL_FINGERUP;
    SDL_PushEvent(&up);
    // The release still carries number 1; the number becomes free only after it.
    EXPECT_EQ(Next().finger, 1);
    // Finger 2 is still held, so the new touch must take the lowest free number, not restart the
    // count.
    SDL_Event again = f1;
    again.tfinger.fingerId = 42;
    SDL_PushEvent(&again);
    EXPECT_EQ(Next().finger, 1) << "a lifted finger's id is reused";
}

TEST_F(EventPumpTest, ControllerSticksPointForwardAndTriggersStayPositive) {
    struct Case {
        Uint8 axis;
        Sint16 raw;
        GamepadAxis expectAxis;
        float expect;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_AXIS_LEFTY, -32768, GamepadAxis::LeftY, 1.0f},  // pushed away
        {SDL_CONTROLLER_AXIS_LEFTX, 32767, GamepadAxis::LeftX, 1.0f},
        {SDL_CONTROLLER_AXIS_RIGHTY, 16384, GamepadAxis::RightY, -0.5f},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, GamepadAxis::RightTrigger, 1.0f},
    };
    // SDL reports a stick pushed away as negative, so the Y axes change sign: -32768 gives 1 and
    // 16384 gives about -0.5. X axes and triggers keep theirs.
    for (const auto& c : cases) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = 3;
        e.caxis.axis = c.axis;
        e.caxis.value = c.raw;
        SDL_PushEvent(&e);
        WindowEvent w = Next();
        EXPECT_EQ(w.type, WindowEvent::Type::PadAxis);
        EXPECT_EQ(w.padAxis, c.expectAxis);
        EXPECT_NEAR(w.value, c.expect, 1e-3f);
        EXPECT_EQ(w.pad, 3);
    }
}

TEST_F(EventPumpTest, WindowCloseAndFocusReachTheGame) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    // The renderer's own id marks the event as one for this window.
    e.window.windowID = renderer->WindowId();
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    EXPECT_EQ(Next().type, WindowEvent::Type::FocusLost);
    // The same event is sent again with only its kind changed, so the window id still matches.
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&e);
    EXPECT_EQ(Next().type, WindowEvent::Type::Quit);
}
