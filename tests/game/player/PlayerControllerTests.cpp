/*
 * Steps a complete hero through simulated frames and checks how input, character modes and
 * movement act on each other. Joystick and jump mostly go in through the fixture's Frame and
 * Frames. For other buttons a test opens the input frame with BeginFrame, sets them and then
 * steps. Results are read from the body, the animator flags, the drivers and the navigator.
 * Several effects are spread over two frames, such as a latched jump or a cancelled vehicle entry,
 * so the number of frames between an action and its check matters.
 */
#include "HeroFixture.h"

#include "game/core/Controls.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace App::Player;
using HeroTest::World;

// The press and the take-off fall in different frames. The latch carries the request over the
// frame that ends the climb, to the next step that the controller governs.
TEST(PlayerController, JumpWhileClimbingIsLatchedAndConsumedOnlyByTheControlledStep) {
    World w;
    w.Frames(30);
    w.anim->SetClimb(true);
    w.Frame();
    ASSERT_EQ(w.modes->GetRunningMode(), CharacterMode::Climb);

    w.Frame(0, 0, /*jump=*/true);
    EXPECT_TRUE(w.controller->JumpLatched());
    EXPECT_FALSE(w.anim->Climb()) << "a jump lets go of the wall in the same frame";
    EXPECT_LT(w.body->Velocity().y, 1.0f) << "no take-off before the next physics step";

    // No jump is pressed in this frame, so the upward speed can come only from the latch.
    w.Frame();
    EXPECT_FALSE(w.controller->JumpLatched());
    EXPECT_GT(w.body->Velocity().y, 5.0f) << "the next controlled step jumps";
}

// Takes control away in three ways and expects the same result each time. The jump latched in the
// last controlled frame serves as a probe: it stays latched as long as no controlled step consumes
// it.
TEST(PlayerController, WithoutEffectiveControlNoButtonIsReadAndTheHeroComesToRest) {
    enum class Cause { Uncontrolled, Ragdolled, Dead };
    for (Cause cause : {Cause::Uncontrolled, Cause::Ragdolled, Cause::Dead}) {
        World w;
        // Brings the hero up to speed first, as coming to rest means nothing for a hero who was
        // standing.
        w.Frames(120, 0.0f, 1.0f);  // running
        ASSERT_GT(w.HorizontalSpeed(), 3.0f);
        w.Frame(0.0f, 1.0f, /*jump=*/true);  // latched, not yet consumed
        ASSERT_TRUE(w.controller->JumpLatched());

        switch (cause) {
            case Cause::Uncontrolled: w.controller->controlled = false; break;
            case Cause::Ragdolled: w.ragdoll->state = RagdollState::ragdolled; break;
            case Cause::Dead: w.hero->GetComponent<App::Util::Health>()->Kill(); break;
        }
        const Engine::Vec3 before = w.Position();
        w.controls->BeginFrame();
        w.controls->SetButton("VehicleButton", true, Engine::InputSource::Script);
        w.Frames(90, 0.0f, 1.0f);  // the joystick is still pushed
        EXPECT_TRUE(w.controller->JumpLatched()) << static_cast<int>(cause);
        EXPECT_LT(w.HorizontalSpeed(), 0.2f) << static_cast<int>(cause);
        EXPECT_LT(std::abs(w.body->Velocity().y), 0.5f) << "no jump happened";
        // Leaves room for slowing down but not for running on. At sixty frames a second, 90 frames
        // at more than 3 units per second would cover over 4.5 units.
        EXPECT_LT(glm::length(w.Position() - before), 4.0f);
        EXPECT_FALSE(w.car->running);
    }
}

// A push of (1, 1) has length 1.41. Unless it is normalised, the hero would run faster on
// diagonals than straight ahead.
TEST(PlayerController, DiagonalJoystickIsNormalisedAndSpeedComesFromTheAnimation) {
    World w;
    w.Frames(180, 1.0f, 1.0f);
    EXPECT_NEAR(w.HorizontalSpeed(), 4.0f, 0.25f) << "the run clip's root motion, not 1.41 times it";
    const Engine::Vec3 f = w.hero->GetTransform().Forward();
    // The angle is measured from +Z around the up axis, so equal pushes right and forward give 45
    // degrees.
    EXPECT_NEAR(Engine::SignedAngle({0, 0, 1}, f, {0, 1, 0}), 45.0f, 5.0f) << "turned towards the push";

    World half;
    half.Frames(180, 0.0f, 0.5f);
    // Half of the running speed would be 2.0. Expecting 1.5 shows that the speed is that of the
    // walk clip and not a scaled run.
    EXPECT_NEAR(half.HorizontalSpeed(), 1.5f, 0.2f) << "half a push walks at the walk clip's speed";
}

// With shift held, a full push counts as 0.5 and gives the same 1.5 as the half push in the test
// above.
TEST(PlayerController, LeftShiftHalvesTheMoveAndCrouchSuppressesTheJump) {
    World w;
    w.controls->SetKey(Engine::Key::LeftShift, true, Engine::InputSource::KeyboardMouse);
    w.Frames(180, 0.0f, 1.0f);
    EXPECT_NEAR(w.HorizontalSpeed(), 1.5f, 0.2f);
    w.controls->SetKey(Engine::Key::LeftShift, false, Engine::InputSource::KeyboardMouse);

    w.controls->SetKey(Engine::Key::C, true, Engine::InputSource::KeyboardMouse);
    w.Frame(0, 0, true);
    w.Frames(5);
    EXPECT_TRUE(w.controller->Crouch());
    // A request left in the latch would come out as a jump on a later step, after the crouch has
    // ended.
    EXPECT_FALSE(w.controller->JumpLatched()) << "the request was consumed";
    EXPECT_LT(w.body->Velocity().y, 0.5f) << "but crouching kept the hero on the ground";
    EXPECT_TRUE(w.locomotion->Grounded());
}

// Covers two things that leaving a vehicle must not do: end the approach halfway, or set off a
// jump that was pressed while the car mode ran.
TEST(PlayerController, VehicleButtonWhileDrivingStopsTheDriverAndDropsAJumpPressedAtTheWheel) {
    World w;
    w.Frames(10);
    // Both flags are set by hand to put the driver on its way to a handle without needing a
    // vehicle in the world.
    w.car->running = true;  // walking onto a handle
    w.car->moveTowardVehicleHandle = true;
    w.Frame(0, 0, /*jump=*/true);
    EXPECT_EQ(w.modes->GetRunningMode(), CharacterMode::Car);
    w.Frame();
    EXPECT_FALSE(w.controller->JumpLatched());

    w.controls->BeginFrame();
    w.controls->SetButton("VehicleButton", true, Engine::InputSource::Script);
    w.world.Tick(1.0f / 60.0f);
    // The button clears the approach flag in this step; the driver is still allowed to run until
    // the next one.
    EXPECT_FALSE(w.car->moveTowardVehicleHandle);
    w.Frame();  // the driver ends the cancelled entry in the next frame
    EXPECT_FALSE(w.car->running);
    // Gives a forgotten jump request ten frames in which to show itself.
    w.Frames(10);
    EXPECT_LT(w.body->Velocity().y, 0.5f) << "stepping out does not jump";
}

TEST(PlayerController, InputCancelsTheWalkToAVehicleDoorOnlyAfterItsFirstHalfSecond) {
    World w;
    Engine::GameObject& handle = w.world.CreateObject("Handle");
    // Far enough away that the walk cannot finish during the test, so the navigation can end only
    // by being cancelled.
    handle.GetTransform().SetPosition({0.0f, 1.0f, 30.0f});
    w.Frames(5);
    w.navigator->NavigateTo(&handle);
    ASSERT_TRUE(w.navigator->Navigating());
    // NavigateTo hands the target to the walker at once, before any frame has run.
    EXPECT_EQ(w.walker->followed, &handle);
    EXPECT_TRUE(w.walker->Enabled());
    w.Frames(3);
    EXPECT_TRUE(w.navigator->Navigating()) << "no input, no interrupt";
    const Engine::Vec3 at = w.Position();
    w.Frames(20, 0.3f, 0.0f);
    EXPECT_TRUE(w.navigator->Navigating()) << "input cannot cancel it in its first 0.5 s";
    EXPECT_LT(glm::length(w.Position() - at), 0.1f) << "and the joystick does not move him while he is led";
    // These frames carry no input. The push made during the protected time must be forgotten, not
    // kept and applied once the half second is over.
    w.Frames(10);  // past the first half second
    EXPECT_TRUE(w.navigator->Navigating());
    w.Frame(0.3f, 0.0f);
    EXPECT_FALSE(w.navigator->Navigating());
    EXPECT_FALSE(w.navigator->Enabled());
    EXPECT_FALSE(w.walker->Enabled());
    // The cancel must stop the walker exactly once.
    EXPECT_EQ(w.walker->stops, 1);
}

// Rows with two flags set fix who wins: bike over car, car over fight, fight over climb, and fight
// over uncontrolled. Rows with one flag check that each mode is recognised by itself.
TEST(CharacterModesHandler, PriorityOfTheModes) {
    struct Case {
        bool car, bike, fight, climb, uncontrolled;
        CharacterMode expected;
    };
    const Case cases[] = {
        {false, false, false, false, false, CharacterMode::Default},
        {true, false, true, false, false, CharacterMode::Car},
        {true, true, false, false, false, CharacterMode::Bike},
        {false, false, true, true, false, CharacterMode::Fight},
        {false, false, false, true, false, CharacterMode::Climb},
        {false, false, false, false, true, CharacterMode::Uncontrolled},
        {false, false, true, false, true, CharacterMode::Fight},
    };
    World w;
    auto* bike = w.hero->GetComponent<BikeDriver>();
    // No frame runs inside the loop, so the mode must follow from the current flags. Each case
    // writes all five of them, so nothing carries over from the row before.
    for (const Case& c : cases) {
        w.car->running = c.car;
        bike->running = c.bike;
        w.anim->SetFight(c.fight);
        w.anim->SetClimb(c.climb);
        w.controller->controlled = !c.uncontrolled;
        // On failure the flags are printed as digits in table order: car with fight appears as
        // 10100.
        EXPECT_EQ(w.modes->GetRunningMode(), c.expected) << c.car << c.bike << c.fight << c.climb << c.uncontrolled;
    }
    // Starts two modes at once. Stopping just the car, which has priority, would leave Fight as
    // the running mode.
    w.controller->controlled = true;
    w.car->running = true;
    w.car->moveTowardVehicleHandle = true;
    w.anim->SetFight(true);
    w.modes->TryStopAll();
    w.Frame();  // the cancelled entry ends in the next frame
    EXPECT_EQ(w.modes->GetRunningMode(), CharacterMode::Default);
}

// The animator flag alone is not enough: Climb also needs the component that carries it out.
TEST(CharacterModesHandler, ClimbFlagWithoutAClimbControllerIsNoClimb) {
    World w(/*withClimb=*/false);
    w.anim->SetClimb(true);
    EXPECT_EQ(w.modes->GetRunningMode(), CharacterMode::Default);
}

// Each input gets its own world and a single frame. The None case goes through the same steps
// without input, which shows that the other walks end because of the input and not the time.
TEST(PlayerController, EachKindOfInputCancelsTheWalkToAVehicleDoor) {
    enum class Input { None, Horizontal, Vertical, Attack, Kick, Rope, Fly, Jump, Ragdoll };
    struct Case {
        Input input;
        bool cancels;
    };
    const Case cases[] = {{Input::None, false},  {Input::Horizontal, true}, {Input::Vertical, true},
                          {Input::Attack, true}, {Input::Kick, true},       {Input::Rope, true},
                          {Input::Fly, true},    {Input::Jump, true},       {Input::Ragdoll, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.input));
        World w;
        Engine::GameObject& handle = w.world.CreateObject("Handle");
        handle.GetTransform().SetPosition({0.0f, 1.0f, 30.0f});
        w.Frames(5);
        w.navigator->NavigateTo(&handle);
        w.Frames(40);  // past the half second in which nothing may interrupt
        ASSERT_TRUE(w.navigator->Navigating());
        w.controls->BeginFrame();
        auto button = [&](std::string_view name) { w.controls->SetButton(name, true, Engine::InputSource::Script); };
        switch (c.input) {
            case Input::None: break;
            case Input::Horizontal:
                w.controls->SetAxis(App::Controls::HorizontalJoystick, 0.2f, Engine::InputSource::Script);
                break;
            case Input::Vertical:
                // Negative on purpose: a test for values above zero would miss a pull backwards.
                w.controls->SetAxis(App::Controls::VerticalJoystick, -0.2f, Engine::InputSource::Script);
                break;
            case Input::Attack: button(App::Controls::AttackButton); break;
            case Input::Kick: button(App::Controls::Kick); break;
            case Input::Rope: button(App::Controls::RopeButton); break;
            case Input::Fly: button(App::Controls::FlyButton); break;
            case Input::Jump: button(App::Controls::JumpButton); break;
            // Not a button but a state of the body, which must end the walk as well.
            case Input::Ragdoll: w.ragdoll->state = RagdollState::ragdolled; break;
        }
        w.world.Tick(1.0f / 60.0f);
        EXPECT_EQ(w.navigator->Navigating(), !c.cancels);
    }
}

// The limit is strict: -0.71 lets go while -0.7 exactly holds on. Off the ground even a full pull
// keeps the hero on the wall.
TEST(PlayerController, PullingDownHarderThan0Point7AtTheFootOfAWallLetsGoOfIt) {
    struct Case {
        float vertical;
        bool onGround;
        bool letsGo;
    };
    const Case cases[] = {{-1.0f, true, true},   {-0.71f, true, true}, {-0.7f, true, false},
                          {-0.69f, true, false}, {0.0f, true, false},  {-1.0f, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vertical);
        World w;
        w.Frames(30);
        // Holds the hero in the air: without gravity and with his speed cleared he stays at height
        // 3 and does not touch the ground.
        if (!c.onGround) {
            w.body->SetUseGravity(false);
            w.hero->GetTransform().SetPosition({0.0f, 3.0f, 0.0f});
            w.body->SetVelocity(Engine::Vec3(0.0f));
        }
        w.anim->SetClimb(true);
        w.Frame();
        ASSERT_EQ(w.modes->GetRunningMode(), CharacterMode::Climb);
        w.Frame(0.0f, c.vertical);
        // Compares two truth values: climbing must go on exactly when the row does not expect a
        // release.
        EXPECT_EQ(w.modes->GetRunningMode() == CharacterMode::Climb, !c.letsGo);
    }
}

// Starts each mode by itself in a new world, the drivers through their own flags and the other two
// through the animator.
TEST(CharacterModesHandler, TryStopAllStopsEveryModeThatRuns) {
    enum class Mode { Bike, Car, Bicycle, Gyroboard, Helicopter, Fight, Climb };
    for (Mode m : {Mode::Bike, Mode::Car, Mode::Bicycle, Mode::Gyroboard, Mode::Helicopter, Mode::Fight, Mode::Climb}) {
        SCOPED_TRACE(static_cast<int>(m));
        World w;
        w.Frames(5);
        // A driver walking onto its handle.
        auto approach = [](App::Player::AbstractVehicleDriver* d) { d->running = d->moveTowardVehicleHandle = true; };
        switch (m) {
            case Mode::Bike: approach(w.hero->GetComponent<BikeDriver>()); break;
            case Mode::Car: approach(w.car); break;
            case Mode::Bicycle: approach(w.hero->GetComponent<BicycleDriver>()); break;
            case Mode::Gyroboard: approach(w.hero->GetComponent<GyroboardDriver>()); break;
            case Mode::Helicopter: approach(w.hero->GetComponent<HelicopterDriver>()); break;
            case Mode::Fight: w.anim->SetFight(true); break;
            case Mode::Climb: w.anim->SetClimb(true); break;
        }
        // A mode that never started would pass the checks below without anything having been
        // stopped.
        ASSERT_NE(w.modes->GetRunningMode(), CharacterMode::Default);
        w.modes->TryStopAll();
        w.Frame();  // a cancelled entry ends in the next frame
        EXPECT_EQ(w.modes->GetRunningMode(), CharacterMode::Default);
        // Read directly as well, since the mode is worked out from several sources and does not
        // show each flag.
        EXPECT_FALSE(w.anim->Fight());
        EXPECT_FALSE(w.anim->Climb());
    }
}
