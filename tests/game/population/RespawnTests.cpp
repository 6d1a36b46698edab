// The hero's respawn after a death or an arrest, stepped by hand: the death timer, the stop at time scale
// 0, the 3 s of running time after the resume, the place, the resets and the advert hook; the re-drop of
// RespawnController.
#include "game/core/Health.h"
#include "game/core/IPanels.h"
#include "game/core/Resetor.h"
#include "game/core/ServiceLocator.h"
#include "game/core/Tags.h"
#include "game/player/CrimeManager.h"
#include "game/population/PlayerRespawner.h"
#include "game/population/Reklamaa.h"
#include "game/population/RespawnController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;
using App::GUI::PanelType;
using App::Player::CrimeManager;
using App::Spawn::PlayerRespawner;

namespace {

// Sixty steps to the second. The margins of 0.1 s used below are therefore six frames wide.
constexpr float Frame = 1.0f / 60.0f;

// Keeps the requested panels in order and treats the last one as active, so a test reads the
// latest request. Before a first request it answers Unknown.
struct FakePanels : App::IPanels {
    std::vector<PanelType> shown;
    void ShowPanel(PanelType type) override { shown.push_back(type); }
    bool HasPanel(PanelType) const override { return true; }
    bool CompareActivePanel(PanelType type) const override { return ActivePanelType() == type; }
    PanelType ActivePanelType() const override { return shown.empty() ? PanelType::Unknown : shown.back(); }
};

// The three places lie far apart on the ground plane, so a comparison within 1e-4 tells them
// apart: still on the street, at the hospital or at the police station.
const Vec3 Hospital{90.0f, 0.0f, -57.5f};
const Vec3 Police{-57.5f, 0.0f, -90.0f};
const Vec3 Street{0.0f, 0.0f, -36.5f};

// Member order matters: the log capture is built before the world and destroyed after it, so it
// spans the world's teardown. The connection comes last and is released first, while the respawner
// it belongs to still exists.
struct RespawnFixture {
    LogCapture log;  // the bare hero lacks most of the parts the player model looks for
    World world;
    FakePanels* panels = nullptr;
    CrimeManager* crime = nullptr;
    PlayerRespawner* respawner = nullptr;
    App::Util::Health* health = nullptr;
    GameObject* hero = nullptr;
    App::Spawn::Reklamaa* advert = nullptr;
    int afterRespawn = 0;
    Connection afterRespawnConnection;

    // The panels, the crime manager, both markers and the hero are made before the respawner, so
    // whatever it looks up when it starts is already there.
    explicit RespawnFixture(bool withAdvert = false) {
        App::Tags::DefineAll();
        panels = &world.CreateObject("Panels").AddComponent<FakePanels>();
        crime = &world.CreateObject("CrimeManager").AddComponent<CrimeManager>();
        // A crime of 150 lies above the first two thresholds. 700 lies above all four, which the
        // wanted-level test reads as 4 stars.
        crime->criminalityTresholds = {10.0f, 100.0f, 300.0f, 600.0f};
        // The text serves as both name and tag. The yaw is in degrees, and the two markers differ
        // in it (0 and 90), so the hero's rotation also shows which marker was used.
        auto marker = [&](const char* tag, const Vec3& at, float yaw) {
            GameObject& o = world.CreateObject(tag);
            o.SetTag(tag);
            o.GetTransform().SetPositionAndRotation(at, EulerToQuat({0.0f, yaw, 0.0f}));
        };
        marker(App::Tags::HospitalSpawnPosition, Hospital, 0.0f);
        marker(App::Tags::PoliceSpawnPosition, Police, 90.0f);
        hero = &world.CreateObject("Hero");
        hero->SetTag(App::Tags::Player);
        hero->GetTransform().SetPosition(Street);
        health = &hero->AddComponent<App::Util::Health>();
        health->maxHealth = 500.0f;
        hero->AddComponent<App::Spawn::Resetor>();
        if (withAdvert) {
            GameObject& music = world.CreateObject("MusicPlayer");
            music.SetTag(App::Tags::MusicPlayer);
            advert = &music.AddComponent<App::Spawn::Reklamaa>();
        }
        respawner = &world.CreateObject("PlayerRespawner").AddComponent<PlayerRespawner>();
        // One tick lets the components start before a test touches them. The counter is connected
        // after it, so afterRespawn counts from the finished setup.
        world.Tick(Frame);
        // The callback holds this fixture's address, so the fixture must stay where it was built:
        // a copy or a move would leave the callback counting in the old object.
        afterRespawnConnection = respawner->AfterRespawn.Connect([this] { ++afterRespawn; });
    }
    // Steps the world by whole frames, also at time scale 0, where frames pass but game time
    // stands still. The half frame taken off the limit absorbs the rounding of the summed t: for
    // 0.1 s the limit is 0.0917, so t runs from 0 to 0.0833 and gives exactly six ticks.
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds - Frame * 0.5f; t += Frame) world.Tick(Frame);
    }
    float TimeScale() { return world.GetTime().TimeScale(); }
    Vec3 HeroAt() const { return hero->GetTransform().Position(); }
};

void ExpectAt(const Vec3& actual, const Vec3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

}  // namespace

// The cases share one path: the event, the stop, a long stay at time scale 0, the resume, and the
// respawn 3 s later. A new fixture for each case starts the counters and the clock afresh.
TEST(PlayerRespawner, StopsTheGameThenRespawnsThreeSecondsAfterTheResume) {
    enum class Event { Death, Arrest, DeathWhileBusted };
    struct Case {
        const char* name;
        Event event;
        float untilStop;  // s of game time from the event to the stopped panel
        PanelType stoppedPanel;
        Vec3 spawn;
        float spawnYaw;
    };
    const Case cases[] = {
        {"death", Event::Death, 3.0f, PanelType::Dead, Hospital, 0.0f},
        {"arrest", Event::Arrest, 0.0f, PanelType::Busted, Police, 90.0f},
        // Showing the dead panel restarts the respawn timer, and he is still busted: the police station.
        {"death while busted", Event::DeathWhileBusted, 3.0f, PanelType::Dead, Police, 90.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RespawnFixture f;
        // Gives the respawn something to clear; without it the checks for 0 stars and 0
        // criminality would hold even if nothing were reset.
        f.crime->SetCrime(150.0f);
        // A plain death takes the second branch, an arrest the first, and the death while busted
        // takes both, in this order: he must already be busted when he is killed.
        if (c.event != Event::Death) f.crime->SetBusted(true);
        if (c.event != Event::Arrest) f.health->Kill();
        // The arrest has set the time scale to 0, so the death timer cannot run. Five seconds of
        // frames are longer than its 3 s, so a timer that ignored the time scale would show the
        // dead panel here.
        if (c.event == Event::DeathWhileBusted) {
            // Killed on the busted panel: nothing moves until the revive, then the dead panel comes first.
            f.Run(5.0f);
            EXPECT_EQ(f.panels->ActivePanelType(), PanelType::Busted);
            f.world.GetTime().SetTimeScale(1.0f);  // what the revive does
        }
        // Brackets the stop: at 2.9 s the game still runs, at 3.1 s it must have stopped. An
        // arrest stops the game within SetBusted itself, so it has nothing to wait for.
        if (c.untilStop > 0.0f) {
            f.Run(c.untilStop - 0.1f);
            EXPECT_EQ(f.TimeScale(), 1.0f) << "not stopped yet";
            EXPECT_NE(f.panels->ActivePanelType(), PanelType::Dead);
            f.Run(0.2f);
        }
        EXPECT_EQ(f.panels->ActivePanelType(), c.stoppedPanel);
        EXPECT_EQ(f.TimeScale(), 0.0f);
        // Stopped: however long the panel stays, nothing moves on.
        f.Run(30.0f);
        EXPECT_EQ(f.respawner->respawnCount, 0);
        ExpectAt(f.HeroAt(), Street, "still where it happened");

        // Stands for the player's resume. The ticks run since the stop added no game time, so the
        // next 3 s count from here: no respawn at 2.9 s, one at 3.1 s.
        f.world.GetTime().SetTimeScale(1.0f);
        f.Run(3.0f - 0.1f);
        EXPECT_EQ(f.respawner->respawnCount, 0) << "3 s of running time are not over";
        f.Run(0.2f);
        EXPECT_EQ(f.respawner->respawnCount, 1);
        // The signal must fire once for the one respawn, which a listener such as this counter
        // relies on.
        EXPECT_EQ(f.afterRespawn, 1);
        ExpectAt(f.HeroAt(), c.spawn, "at the spawn point");
        EXPECT_NEAR(f.hero->GetTransform().EulerAngles().y, c.spawnYaw, 1e-3f);
        EXPECT_FALSE(f.health->Dead());
        EXPECT_FLOAT_EQ(f.health->GetCurrentHealthNumeric(), 500.0f);
        EXPECT_FALSE(f.crime->Busted());
        EXPECT_EQ(f.crime->StarCount(), 0);
        // Stricter than the star count: a leftover of 5 would also give 0 stars, being under the
        // first threshold of 10.
        EXPECT_EQ(f.crime->criminalityValue, 0.0f);
        EXPECT_EQ(f.panels->ActivePanelType(), PanelType::Game);
        // And nothing more follows: no second respawn, no late dead panel.
        f.Run(10.0f);
        EXPECT_EQ(f.respawner->respawnCount, 1);
        EXPECT_EQ(f.panels->ActivePanelType(), PanelType::Game);
        EXPECT_EQ(f.TimeScale(), 1.0f);
    }
}

// No tick runs between Respawn and the check, so the wanted level has to be cleared inside the
// call and not by a later update.
TEST(PlayerRespawner, ARespawnClearsTheWantedLevelAtOnce) {
    RespawnFixture f;
    f.crime->SetCrime(700.0f);
    ASSERT_EQ(f.crime->StarCount(), 4);
    f.respawner->Respawn();
    EXPECT_EQ(f.crime->StarCount(), 0) << "before the next frame";
}

// Counted from the resume, the arrest's respawn is due at 3 s. The death at 1 s would bring the
// dead panel at 4 s, but the respawn revives him first. The run ends at 6 s, well past that
// moment, so a death timer left running would be seen.
TEST(PlayerRespawner, ALivingHeroRespawnedBeforeHisDeadPanelNeverSeesIt) {
    RespawnFixture f;
    f.crime->SetBusted(true);
    // The arrest stopped the clock; without this the following runs would add no game time and
    // neither timer would advance.
    f.world.GetTime().SetTimeScale(1.0f);
    f.Run(1.0f);
    f.health->Kill();  // the dead panel would come 3 s later, after the arrest's respawn at 3 s
    f.Run(5.0f);
    EXPECT_EQ(f.respawner->respawnCount, 1);
    EXPECT_FALSE(f.health->Dead());
    EXPECT_EQ(f.panels->ActivePanelType(), PanelType::Game);
    EXPECT_EQ(f.TimeScale(), 1.0f);
}

TEST(PlayerRespawner, TheAdvertIsAskedForAtEverySecondRespawn) {
    RespawnFixture f(true);
    // The advert also asks once by itself after a scene loads; only the respawns count here.
    const int before = f.advert->requests;
    std::vector<int> requests;
    // Respawn is called directly and the world is not ticked in between, so the advert's own timed
    // request cannot slip into the count.
    for (int i = 0; i < 6; ++i) {
        f.respawner->Respawn();
        requests.push_back(f.advert->requests - before);
    }
    // The running total rises at the second, fourth and sixth respawn. reklamaCount starts over
    // after each pair, so it ends at 0, while respawnCount keeps the full 6.
    EXPECT_EQ(requests, (std::vector<int>{0, 1, 1, 2, 2, 3}));
    EXPECT_EQ(f.respawner->reklamaCount, 0);
    EXPECT_EQ(f.respawner->respawnCount, 6);
}

// Three respawns include the second, the one at which an advert would be asked for. With none in
// the scene that step must be passed over and the signal still sent.
TEST(PlayerRespawner, WithoutTheAdvertTheRespawnsStillCount) {
    RespawnFixture f;
    for (int i = 0; i < 3; ++i) f.respawner->Respawn();
    EXPECT_EQ(f.respawner->respawnCount, 3);
    EXPECT_EQ(f.afterRespawn, 3);
}

// The music object is carried over the scene load, so the component that asks afterwards is the
// one that existed before it. Both menu names are tried, since they differ in more than capitals.
TEST(Reklamaa, AsksOnceATenthOfASecondAfterACityLoadsAndNeverAfterTheMenu) {
    struct Case {
        const char* scene;
        int requests;
    };
    const Case cases[] = {{"SmallCity (Simple)", 1}, {"Menu", 0}, {"mainMenu", 0}};
    for (const Case& c : cases) {
        World world;
        GameObject& music = world.CreateObject("MusicPlayer");
        auto& advert = music.AddComponent<App::Spawn::Reklamaa>();
        world.Tick(Frame);
        world.DontDestroyOnLoad(music);
        world.LoadScene(c.scene, 1, [](Scene&) {});
        world.Tick(Frame);
        // Frame plus 0.05 makes about 0.067 s since the load, still under 0.1. The next 0.06
        // brings it to about 0.127, and one more frame leaves room for a request made a tick late.
        world.Tick(0.05f);
        EXPECT_EQ(advert.requests, 0) << c.scene << ": not before 0.1 s";
        world.Tick(0.06f);
        world.Tick(Frame);
        EXPECT_EQ(advert.requests, c.requests) << c.scene;
    }
}

TEST(RespawnController, DropsTheObjectFromARandomPointOfTheAreaAtFirstRunAndOnTheCollider) {
    World world;
    world.GetOrAddSystem<PhysicsWorld>();
    GameObject& floor = world.CreateObject("Floor");
    // The box is 1 m high and centred at -0.5, so its top face lies at y 0 and heights read as
    // metres above the floor.
    floor.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    auto& floorBox = floor.AddComponent<BoxCollider>();
    floorBox.SetSize({200.0f, 1.0f, 200.0f});
    GameObject& prop = world.CreateObject("Prop");
    prop.AddComponent<Rigidbody>();
    prop.AddComponent<BoxCollider>();
    auto& controller = prop.AddComponent<App::Spawn::RespawnController>();
    // The rectangle's x and width run along world x, its y and height along world z; the drop
    // height is set by separate fields.
    controller.StartingRange = {10.0f, -20.0f, 4.0f, 2.0f};  // x 10..14, z -20..-18
    controller.RespawnCollider = &floorBox;
    auto inArea = [&](const Vec3& p, const char* when) {
        EXPECT_GE(p.x, 10.0f) << when;
        EXPECT_LE(p.x, 14.0f) << when;
        EXPECT_GE(p.z, -20.0f) << when;
        EXPECT_LE(p.z, -18.0f) << when;
    };
    world.Tick(Frame);
    const Vec3 first = prop.GetTransform().Position();
    inArea(first, "first run");
    // The lower bound sits 1 m under the default minimum of 20, because the prop may already have
    // begun to fall in this same tick.
    EXPECT_GE(first.y, 19.0f);
    EXPECT_LE(first.y, 40.0f);
    // It falls about 20 m in about 2 s, touches the floor and goes back up.
    float lowest = first.y;
    int drops = 0;
    float previous = first.y;
    // Eight seconds suffice even for the highest drop: under ordinary gravity a fall from 40 m
    // takes just under 3 s.
    for (int i = 0; i < 60 * 8; ++i) {
        world.Tick(Frame);
        const float y = prop.GetTransform().Position().y;
        lowest = std::min(lowest, y);
        // A rise of more than 5 m in one frame would need a speed of 300 m/s, so a bounce cannot
        // be mistaken for a re-drop.
        if (y > previous + 5.0f) {
            ++drops;
            inArea(prop.GetTransform().Position(), "re-drop");
            EXPECT_GE(y, 19.0f);
        }
        previous = y;
    }
    EXPECT_LT(lowest, 2.0f) << "it reached the floor";
    EXPECT_GE(drops, 1);
}

// The drop point, called by hand: heights and the area's two ranges, each reached from end to end; only a
// touch of the given collider drops the object again.
TEST(RespawnController, PicksItsPointUniformlyInTheAreaAndHeightsAndOnlyTheGivenColliderDropsIt) {
    struct Case {
        float minHeight, maxHeight;
        App::Spawn::RespawnController::Rect range;
        float lowest, highest;  // the heights allowed
    };
    const Case cases[] = {
        {20.0f, 40.0f, {}, 20.0f, 40.0f},                           // the defaults: x and z -5..5
        {30.0f, 30.0f, {100.0f, 50.0f, 2.0f, 8.0f}, 30.0f, 30.0f},  // one height; x 100..102, z 50..58
        {25.0f, 10.0f, {-1.0f, -1.0f, 2.0f, 2.0f}, 25.0f, 25.0f},   // a maximum below the minimum
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minHeight);
        World world;
        GameObject& prop = world.CreateObject("Prop");
        auto& controller = prop.AddComponent<App::Spawn::RespawnController>();
        controller.StartingMinHeight = c.minHeight;
        controller.StartingMaxHeight = c.maxHeight;
        controller.StartingRange = c.range;
        // Both start beyond any possible point, so the first draw replaces them and they then hold
        // the smallest and largest value on each axis.
        Vec3 low(1e9f), high(-1e9f);
        // The chance that 400 uniform draws all miss a given 5 % end is 0.95 to the power 400,
        // about one in a billion, so the end checks below do not fail by bad luck.
        for (int i = 0; i < 400; ++i) {
            controller.Respawn();
            const Vec3 p = prop.GetTransform().Position();
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
        const float xSpan = c.range.width, zSpan = c.range.height, ySpan = c.highest - c.lowest;
        EXPECT_GE(low.x, c.range.x);
        EXPECT_LE(high.x, c.range.x + xSpan);
        EXPECT_GE(low.z, c.range.y);
        EXPECT_LE(high.z, c.range.y + zSpan);
        EXPECT_GE(low.y, c.lowest);
        EXPECT_LE(high.y, c.highest);
        // Uniform over the whole of each range: 400 draws come within 5 % of both ends.
        EXPECT_LT(low.x, c.range.x + 0.05f * xSpan);
        EXPECT_GT(high.x, c.range.x + 0.95f * xSpan);
        EXPECT_LT(low.z, c.range.y + 0.05f * zSpan);
        EXPECT_GT(high.z, c.range.y + 0.95f * zSpan);
        // Unlike x and z, the height may have a span of 0, as with 30 to 30 or a maximum of 10
        // under a minimum of 25. Hence the comparisons that allow equality: together with the
        // bounds above they then demand exactly 25.
        EXPECT_LE(low.y, c.lowest + 0.05f * ySpan);
        EXPECT_GE(high.y, c.highest - 0.05f * ySpan);
    }

    World world;
    world.GetOrAddSystem<PhysicsWorld>();
    GameObject& prop = world.CreateObject("Prop");
    auto& controller = prop.AddComponent<App::Spawn::RespawnController>();
    auto& ground = world.CreateObject("Ground").AddComponent<BoxCollider>();
    auto& ledge = world.CreateObject("Ledge").AddComponent<BoxCollider>();
    controller.RespawnCollider = &ground;
    // Rests far below the default minimum drop height of 20, so the height alone tells whether a
    // touch dropped the prop.
    const Vec3 resting{3.0f, 0.5f, 3.0f};
    struct Touch {
        const char* what;
        Collider* other;
        bool drops;
    };
    for (const Touch& t : {Touch{"another collider", &ledge, false}, Touch{"no collider", nullptr, false},
                           Touch{"the respawn collider", &ground, true}}) {
        // Put back before each touch, so a drop from an earlier round cannot pass for this one's.
        prop.GetTransform().SetPosition(resting);
        Collision touch;
        touch.collider = t.other;
        controller.OnCollisionEnter(touch);
        EXPECT_EQ(prop.GetTransform().Position().y >= 20.0f, t.drops) << t.what;
    }
}

// A hero replaced by the character selector: the new one's death is the one that brings the Dead panel.
TEST(PlayerRespawner, FollowsAHeroReplacedByTheCharacterSelector) {
    RespawnFixture f;
    // The old hero is switched off but not destroyed, so his object still exists, tag included,
    // beside the new one.
    f.hero->SetActive(false);
    GameObject& next = f.world.CreateObject("NextHero");
    next.SetTag(App::Tags::Player);
    auto& nextHealth = next.AddComponent<App::Util::Health>();
    next.AddComponent<App::Spawn::Resetor>();
    // Gives the respawner a few frames to notice the change; the death must come after that to be
    // taken as the new hero's.
    f.Run(0.1f);
    EXPECT_EQ(f.respawner->player.Get(), &next);
    nextHealth.Kill();
    f.Run(3.1f);
    EXPECT_EQ(f.panels->ActivePanelType(), PanelType::Dead);
    f.world.GetTime().SetTimeScale(1.0f);
    f.Run(3.1f);
    EXPECT_EQ(f.respawner->respawnCount, 1);
    ExpectAt(next.GetTransform().Position(), Hospital, "the new hero at the hospital");
    EXPECT_FALSE(nextHealth.Dead());
}
