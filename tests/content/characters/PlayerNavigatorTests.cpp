// The hero's auto-walk to a door handle, with the real hero and walker on open ground (no navigation
// mesh: the walker steers straight at the handle).
#include "content/ContentRegistry.h"
#include "content/characters/HeroTemplate.h"
#include "content/scenes/CityServices.h"

#include "game/ai/NavmeshWalker.h"
#include "game/core/Layers.h"
#include "game/core/Tags.h"
#include "game/player/PlayerMonitor.h"
#include "game/player/PlayerNavigator.h"
#include "game/player/drivers/CarDriver.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

namespace {

using App::Player::PlayerNavigator;
using Engine::Vec3;
// Sends the hero on automatic walks to a door handle and checks how they end; a last test covers
// the monitor that reports distance and vehicle. Street builds flat ground and the hero and counts
// the navigator's reached event. That event fires once whether the handle is touched, the time
// runs out or the target vanishes, so a listener cannot take it as proof of arrival.
constexpr float Frame = 1.0f / 60.0f;

struct Street {
    Engine::World world{31};
    Engine::GameObject* hero = nullptr;
    PlayerNavigator* navigator = nullptr;
    int reached = 0;
    Engine::Connection reachedConn;

    // The services and the start marker must exist before the hero is placed. The ground box is 1
    // m thick and centred at -0.5, so its top lies at y = 0, and it reaches 400 m each way, enough
    // for the handle set 350 m off. Half a second lets him settle.
    Street() {
        Content::RegisterAllContent(world);
        Content::Scenes::BuildCityServices(world.ActiveScene());  // the hero's armour reads the save
        Engine::GameObject& g = world.CreateObject("Ground");
        g.SetLayer(App::Layers::Ground);
        g.GetTransform().SetPosition(Vec3(0, -0.5f, 0));
        g.AddComponent<Engine::BoxCollider>().SetSize(Vec3(800, 1, 800));
        Engine::GameObject& marker = world.CreateObject("Start");
        marker.SetTag(App::Tags::PlayerInitPosition);
        hero = Content::Characters::PlaceHero(world.ActiveScene());
        Run(0.5f);
        navigator = hero->GetComponent<PlayerNavigator>();
        // The callback keeps this object's address, so a Street must not be copied or moved once
        // built.
        reachedConn = navigator->OnReachTargetHandle.Connect([this] { ++reached; });
    }
    // A door-handle trigger, the way vehicles carry them.
    Engine::GameObject& Handle(Vec3 at) {
        Engine::GameObject& h = world.CreateObject("Handle");
        h.SetTag(App::Tags::HandleTrigger);
        h.GetTransform().SetPosition(at);
        auto& box = h.AddComponent<Engine::BoxCollider>();
        // The tests pass y = 0.9, half of the 1.8 m height, so the box stands on the ground.
        box.SetSize(Vec3(0.8f, 1.8f, 0.8f));
        box.SetIsTrigger(true);
        return h;
    }
    void Run(float seconds) {
        // Rounds up to whole frames: a call with exactly Frame ticks once, and one with zero or
        // less not at all.
        for (int i = 0; i * Frame < seconds; ++i) world.Tick(Frame);
    }
    // Tests the condition before each tick and returns the seconds ticked so far: 0 if it already
    // holds, -1 if the time runs out.
    template <class F>
    float RunUntil(float maxSeconds, F&& done) {
        for (int i = 0; i * Frame < maxSeconds; ++i) {
            if (done()) return i * Frame;
            world.Tick(Frame);
        }
        return -1.0f;
    }
};

float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

TEST(PlayerNavigator, RunsTheHeroToTheHandleAndTellsWhenItIsTouched) {
    Street s;
    Engine::GameObject& handle = s.Handle(Vec3(4, 0.9f, 10));
    s.navigator->NavigateTo(&handle);
    EXPECT_TRUE(s.navigator->Navigating());
    auto* walker = s.hero->GetComponentInChildren<App::AI::NavmeshWalker>(true);
    ASSERT_NE(walker, nullptr);
    EXPECT_TRUE(walker->Enabled());
    EXPECT_EQ(walker->Speed(), App::AI::NavmeshWalkerSpeed::RunFast);
    // One tick lets the walker update, after which its mode can be checked.
    s.Run(Frame);
    EXPECT_EQ(walker->Mode(), App::AI::NavmeshWalkerMode::Free) << "no mesh here: straight at the handle";
    const float took = s.RunUntil(8.0f, [&] { return s.reached > 0; });
    ASSERT_GE(took, 0.0f);
    EXPECT_LT(took, 6.0f) << "about 11 m at a run";
    // The trigger reaches 0.4 m out from its centre, so he touches it before the two centres meet.
    EXPECT_LT(Flat(s.hero->GetTransform().Position(), handle.GetTransform().Position()), 1.0f);
    EXPECT_EQ(s.reached, 1);
    EXPECT_FALSE(s.navigator->Navigating());
    EXPECT_FALSE(walker->Enabled());
    EXPECT_EQ(walker->State(), App::AI::NavmeshWalkerState::Stay);
}

TEST(PlayerNavigator, GivesUpAfter20s) {
    Street s;
    // 350 m in 20 s would take 17.5 m/s, far beyond his run, so only the time limit can end this
    // walk.
    Engine::GameObject& handle = s.Handle(Vec3(0, 0.9f, 350));
    s.navigator->NavigateTo(&handle);
    s.Run(19.8f);
    EXPECT_TRUE(s.navigator->Navigating());
    EXPECT_EQ(s.reached, 0);
    // 19.8 + 0.3 = 20.1 s, so the two checks close in on the limit from both sides.
    s.Run(0.3f);
    EXPECT_FALSE(s.navigator->Navigating());
    EXPECT_EQ(s.reached, 1) << "the controller then tries the doors anyway";
}

TEST(PlayerNavigator, AGoneTargetEndsTheWalkAtOnce) {
    Street s;
    // At 40 m he is still on his way after one second, when the handle is destroyed.
    Engine::GameObject& handle = s.Handle(Vec3(0, 0.9f, 40));
    s.navigator->NavigateTo(&handle);
    s.Run(1.0f);
    ASSERT_TRUE(s.navigator->Navigating());
    s.world.Destroy(&handle);
    s.Run(3 * Frame);
    EXPECT_FALSE(s.navigator->Navigating()) << "not 20 s of running towards nothing";
    EXPECT_EQ(s.reached, 1);
}

TEST(PlayerNavigator, WithoutAWalkerNothingStartsAndItIsLogged) {
    Engine::World world(3);
    Engine::GameObject& o = world.CreateObject("Hero");
    auto& nav = o.AddComponent<PlayerNavigator>();
    // Needed so that the new object is in the world before it is used. The log capture starts
    // after it, so the single line expected below comes from NavigateTo.
    world.FlushCreations();
    Engine::LogCapture log;
    nav.NavigateTo(&o);
    EXPECT_FALSE(nav.Navigating());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, Engine::LogLevel::Error);
}

TEST(PlayerMonitor, DistanceFromTheHeroAndWhetherHeSitsInAVehicle) {
    Street s;
    auto* monitor = s.hero->GetComponent<App::Player::PlayerMonitor>();
    ASSERT_NE(monitor, nullptr);
    const Vec3 at = s.hero->GetTransform().Position();
    // Offsets of 3 and 4 m make a 3-4-5 triangle, hence exactly 5 m.
    EXPECT_NEAR(monitor->GetDistance(at + Vec3(3, 0, 4)), 5.0f, 1e-4f);
    EXPECT_FALSE(monitor->SittingInVehicle());
    EXPECT_EQ(monitor->GetVehicleDriver(), nullptr);
    auto* car = s.hero->GetComponent<App::Player::CarDriver>();
    // Set directly, without a real car: the monitor names a driver as soon as it runs, while
    // sitting is decided separately.
    car->running = true;  // holding a car, not yet seated
    EXPECT_EQ(monitor->GetVehicleDriver(), car);
    EXPECT_FALSE(monitor->SittingInVehicle()) << "sitting means the sitting animation plays";
}
