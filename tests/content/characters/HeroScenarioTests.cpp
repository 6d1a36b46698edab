// The hero in the real city, driven by an input script the way a replay drives him.
#include "content/ContentRegistry.h"
#include "content/characters/HeroTemplate.h"
#include "content/city/CityGenerator.h"
#include "content/city/CitySceneBuilder.h"
#include "content/scenes/CityServices.h"

#include "game/core/Layers.h"
#include "game/core/Tags.h"
#include "game/gui/SimpleFollowCamera.h"
#include "game/player/CharacterControl.h"
#include "game/player/CharacterModesHandler.h"

#include "engine/core/DrawPoses.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StateDump.h"
#include "engine/core/World.h"
#include "engine/input/InputPlayer.h"
#include "engine/input/InputScript.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/SceneLoader.h"
#include "engine/platform/SceneRegistry.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace {

// Runs the hero through the city under scripted input and checks where he ends up, what the state
// dump says and how he is drawn. A CityRun loads a scene made of services, city and hero; tests
// then play script text through Play, or drive the touch controls by hand when they must sample or
// decide something per frame. Both ways keep one order per frame: BeginFrame, then input, then
// Tick. Scripts played one after another act on the same world, so each starts where the last one
// left the hero.
constexpr float Frame = 1.0f / 60.0f;

struct CityRun {
    Engine::World world{11};
    Engine::TouchControls* kit = nullptr;
    Engine::GameObject* hero = nullptr;

    // Content must be registered before the scene loads, and the services are built before the
    // hero, whose armour reads the save. No frame is ticked here, so a test first plays some
    // frames to let him settle. The hero stays null if nothing carries the player tag, hence the
    // assertion that opens the tests.
    CityRun() {
        Content::RegisterAllContent(world);
        // The city, its services and the hero, without the on-screen controls.
        Engine::SceneRegistry::Register("HeroScenarioCity", -1, [](Engine::Scene& s) {
            Content::Scenes::BuildCityServices(s);
            Content::City::BuildCityScene(s);
            Content::Characters::PlaceHero(s);
        });
        Engine::SceneLoader::Of(world).LoadScene("HeroScenarioCity");
        kit = &Engine::TouchControls::Of(world);
        hero = world.FindWithTag(App::Tags::Player);
    }

    // Plays a script to its end; returns the frames played.
    int Play(const std::string& text) {
        // Each call builds a new player, so frame numbers in a script count from 0 again, however
        // long the world has been running.
        Engine::InputPlayer player(*kit, Engine::InputScript::Parse(text, "scenario.txt"));
        int frames = 0;
        for (;;) {
            kit->BeginFrame();
            // Input is applied before the tick, so an event at frame N acts on tick N. The pass
            // that meets the end is not ticked: a script with "870 end" ticks frames 0 to 869 and
            // returns 870.
            if (!player.ApplyFrame()) break;
            world.Tick(Frame);
            ++frames;
        }
        return frames;
    }
    Engine::Vec3 Position() const { return hero->GetTransform().Position(); }
};

// Leaves height out, so a jump or a step down the kerb adds nothing to the distance covered.
float Flat(const Engine::Vec3& a, const Engine::Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

TEST(HeroScenario, WalksRunsAndJumpsInTheCityAndTheDumpTellsWhereHeEnded) {
    // Created before the run, so errors logged while the city is being built are counted at the
    // end too.
    Engine::LogCapture log(false);
    CityRun run;
    ASSERT_NE(run.hero, nullptr);
    run.Play("0 end\n30 end\n");  // settle on the ground
    const Engine::Vec3 start = run.Position();
    const Engine::Vec3 facing = run.hero->GetTransform().Forward();

    // Walk: half a push forward with Left Shift halving it again would creep; a half push walks.
    const int walked = run.Play("version 1\n0 axis VerticalJoystick -0.5\n840 axis VerticalJoystick 0\n870 end\n");
    EXPECT_EQ(walked, 870);
    const Engine::Vec3 afterWalk = run.Position();
    // 840 frames are 14 s, and 14 x 1.5 = 21 m; the window of 17.5 to 22.5 m leaves room for
    // turning, speeding up and stopping.
    EXPECT_NEAR(Flat(afterWalk, start), 20.0f, 2.5f) << "14 s at the walk clip's 1.5 m/s";
    // The dot product is the part of the walk that lies along his first facing. Below -17 it shows
    // that nearly all of the distance went straight backwards, with little drift to the side.
    EXPECT_LT(glm::dot(afterWalk - start, facing), -17.0f)
        << "turned round and walked straight away from the marker's facing";

    // Run for 3 s, jump while running, land and stop.
    run.Play("0 axis VerticalJoystick -1\n180 button JumpButton 1\n181 button JumpButton 0\n190 end\n");
    const Engine::Vec3 ranTo = run.Position();
    EXPECT_GT(Flat(ranTo, afterWalk), 11.0f) << "the run clip is faster than walking";
    EXPECT_GT(ranTo.y, 0.5f) << "in the air";
    // The release comes at frame 60, which leaves 120 frames, 2 s, for him to come to rest before
    // his height is compared with the ground.
    run.Play("60 axis VerticalJoystick 0\n180 end\n");
    const Engine::Vec3 afterRun = run.Position();
    Engine::RaycastHit below;
    // The ray starts 2 m above his position and is 5 m long, so it reaches 3 m below him. The mask
    // limits it to the ground layer.
    ASSERT_TRUE(run.world.GetSystem<Engine::PhysicsWorld>()->Raycast(
        afterRun + Engine::Vec3(0, 2, 0), {0, -1, 0}, below, 5.0f, Engine::LayerBit(App::Layers::Ground)));
    EXPECT_NEAR(afterRun.y, below.point.y, 0.02f) << "back on the ground, on top of it";

    // The dump is parsed back and compared with the live transform to within 1 mm, so it has to
    // describe this very moment; nothing may tick in between.
    nlohmann::json dump = nlohmann::json::parse(Engine::WriteStateDump(run.world));
    ASSERT_TRUE(dump["hero"]["present"].get<bool>());
    EXPECT_TRUE(dump["hero"]["grounded"].get<bool>());
    EXPECT_EQ(dump["hero"]["mode"].get<std::string>(), "Default");
    EXPECT_NEAR(dump["hero"]["position"][0].get<double>(), afterRun.x, 1e-3);
    EXPECT_NEAR(dump["hero"]["position"][2].get<double>(), afterRun.z, 1e-3);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

TEST(HeroScenario, JumpTakesTheHeroUpAndBackDown) {
    CityRun run;
    ASSERT_NE(run.hero, nullptr);
    run.Play("30 end\n");
    const float ground = run.Position().y;
    // The button is down for one tick. Twenty ticks are a third of a second, early enough to catch
    // him more than 1 m up; the 150 that follow give him 2.5 s to land.
    run.Play("0 button JumpButton 1\n1 button JumpButton 0\n20 end\n");
    EXPECT_GT(run.Position().y, ground + 1.0f);
    EXPECT_FALSE(run.hero->GetComponent<App::Player::CharacterControl>()->Grounded());
    run.Play("150 end\n");
    EXPECT_NEAR(run.Position().y, ground, 0.05f);
    EXPECT_TRUE(run.hero->GetComponent<App::Player::CharacterControl>()->Grounded());
}

TEST(HeroScenario, StepsOffTheKerbAndJumpsBackOntoThePavement) {
    // The start marker stands in the middle of the 4 m pavement in front of the plaza, facing east down
    // the street, with the road on his right; the pavement is raised to kerb height above the road.
    Engine::LogCapture log(false);
    CityRun run;
    ASSERT_NE(run.hero, nullptr);
    const float kerb = Content::City::DefaultCity().kerbHeight;
    // The later height checks allow 0.02 m either way, so they can tell road from pavement only if
    // the kerb is clearly higher than that.
    ASSERT_GT(kerb, 0.1f);
    run.Play("30 end\n");
    const Engine::Vec3 start = run.Position();
    // Taken once, before he turns, so the direction to the road stays fixed while his own right
    // changes.
    const Engine::Vec3 toRoad = run.hero->GetTransform().Right();
    const float kerbLine = 2.0f;  // metres from the start towards the road
    // Signed distance from the start towards the road, read afresh on each call: 0 at the start, 2
    // at the kerb, negative on the plaza side.
    auto out = [&] { return glm::dot(run.Position() - start, toRoad); };

    // Walk right, over the kerb and 1.5 m onto the road.
    run.Play("version 1\n0 axis HorizontalJoystick 0.5\n240 axis HorizontalJoystick 0\n270 end\n");
    EXPECT_GT(out(), kerbLine + 1.0f) << "past the kerb";
    EXPECT_NEAR(run.Position().y, start.y - kerb, 0.02f) << "down on the road";

    // Turn back, jump at the kerb while walking, land on the pavement and stop there.
    float peak = -1e9f;
    bool jumped = false;
    // Driven by hand because the jump depends on where he is, while a script can only name frame
    // numbers.
    for (int frame = 0; frame < 260; ++frame) {
        run.kit->BeginFrame();
        // Fires once, on the first frame he is less than 2.7 m out, which is 0.7 m short of the
        // kerb. The jumped flag then keeps the button up, so the press lasts a single frame.
        const bool jump = !jumped && out() < kerbLine + 0.7f;
        jumped |= jump;
        // He walks back for 150 frames, 2.5 s, and has the other 110 to land and stand still.
        run.kit->SetAxis("HorizontalJoystick", frame < 150 ? -0.5f : 0.0f, Engine::InputSource::Script);
        run.kit->SetButton("JumpButton", jump, Engine::InputSource::Script);
        run.world.Tick(Frame);
        peak = std::max(peak, run.Position().y);
    }
    const Engine::Vec3 end = run.Position();
    EXPECT_TRUE(jumped);
    EXPECT_GT(peak, start.y + 0.5f) << "he jumped";
    EXPECT_LT(out(), kerbLine - 0.3f) << "behind the kerb, off the road";
    EXPECT_GT(out(), -2.0f) << "in front of the plaza";
    EXPECT_NEAR(end.y, start.y, 0.02f) << "standing on the pavement top";

    nlohmann::json dump = nlohmann::json::parse(Engine::WriteStateDump(run.world));
    ASSERT_TRUE(dump["hero"]["present"].get<bool>());
    EXPECT_TRUE(dump["hero"]["grounded"].get<bool>());
    EXPECT_EQ(dump["hero"]["mode"].get<std::string>(), "Default");
    EXPECT_NEAR(dump["hero"]["position"][1].get<double>(), end.y, 1e-3);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

TEST(HeroScenario, ARunningHeroIsDrawnMovingTheSameDistanceEveryFrameAndTheCameraKeepsHimStill) {
    // Physics steps at 50 Hz under these 60 Hz frames: the simulated hero stands still on every sixth
    // frame. Drawn, he moves evenly, and the drawn camera moves with him.
    CityRun run;
    ASSERT_NE(run.hero, nullptr);
    Engine::GameObject* cam = run.world.FindWithTag(App::Tags::MainCamera);
    ASSERT_NE(cam, nullptr);
    auto* follow = cam->GetComponent<App::GUI::SimpleFollowCamera>();
    ASSERT_NE(follow, nullptr);
    Engine::DrawPoses& draw = Engine::DrawPoses::Of(run.world);
    run.Play("30 end\n");
    run.Play("0 axis VerticalJoystick -1\n60 end\n");  // up to speed
    // Stepped here instead of through Play, because both poses have to be sampled after each tick.
    Engine::InputPlayer player(*run.kit, Engine::InputScript::Parse("0 axis VerticalJoystick -1\n40 end\n", "run.txt"));
    std::vector<float> steps, simulatedSteps;
    std::vector<Engine::Vec3> fromCamera;
    // Seeded with the poses before the first sampled frame, so the first step is a real one and 40
    // ticks give 40 steps.
    Engine::Vec3 lastDrawn = draw.DrawnPosition(*run.hero), lastSimulated = run.Position();
    for (;;) {
        run.kit->BeginFrame();
        if (!player.ApplyFrame()) break;
        run.world.Tick(Frame);
        const Engine::Vec3 drawn = draw.DrawnPosition(*run.hero);
        steps.push_back(Flat(drawn, lastDrawn));
        simulatedSteps.push_back(Flat(run.Position(), lastSimulated));
        // If the camera follows evenly, this offset hardly changes between frames; a change in it
        // is what would show as jitter on screen.
        fromCamera.push_back(drawn - follow->DrawnPosition());
        lastDrawn = drawn;
        lastSimulated = run.Position();
    }
    ASSERT_EQ(steps.size(), 40u);
    float mean = 0.0f;
    for (float s : steps) mean += s / static_cast<float>(steps.size());
    // 0.05 m a frame is 3 m/s at 60 Hz, twice the walking speed.
    EXPECT_GT(mean, 0.05f) << "running";
    for (size_t i = 0; i < steps.size(); ++i) {
        // Undrawn physics steps would fail here: at 50 Hz a moving frame covers 60 / 50 = 1.2
        // times the mean and a still frame nothing, both outside the 10 % allowed.
        EXPECT_NEAR(steps[i], mean, 0.1f * mean) << "drawn frame " << i << " of " << steps.size();
        if (i > 0) {
            EXPECT_LT(glm::length(fromCamera[i] - fromCamera[i - 1]), 0.1f * mean) << "on screen, frame " << i;
        }
    }
    // A frame without a physics step leaves the position untouched, so the smallest step is
    // compared with exactly zero.
    EXPECT_EQ(*std::min_element(simulatedSteps.begin(), simulatedSteps.end()), 0.0f)
        << "game logic keeps the simulated pose, which stands still on some frames";
}

TEST(HeroScenario, DrawingTheDrawnPosesEveryFrameLeavesTheStateHashAsItIs) {
    // What a renderer asks of the drawn poses each frame must never reach the simulation.
    auto run = [](bool drawn) {
        CityRun r;
        Engine::DrawPoses& draw = Engine::DrawPoses::Of(r.world);
        Engine::InputPlayer player(*r.kit,
                                   Engine::InputScript::Parse("0 axis VerticalJoystick 1\n50 axis HorizontalJoystick "
                                                              "0.6\n70 button JumpButton 1\n71 button JumpButton 0\n"
                                                              "150 end\n",
                                                              "hash.txt"));
        for (;;) {
            r.kit->BeginFrame();
            if (!player.ApplyFrame()) break;
            r.world.Tick(Frame);
            if (!drawn) continue;
            draw.Prepare();
            // The matrices are thrown away; asking for them is what might disturb the state.
            r.world.ForEachObject(false, [&](Engine::GameObject& o) {
                (void)draw.DrawnMatrix(o);
                return true;
            });
        }
        return r.world.StateHash();
    };
    EXPECT_EQ(run(false), run(true));
}
