// The criminality, its stars, its decay and the arrest, stepped by hand with the thresholds 10, 100,
// 300, 600.
#include "game/core/IPanels.h"
#include "game/core/ServiceLocator.h"
#include "game/core/Tags.h"
#include "game/player/CrimeManager.h"
#include "game/player/CrimeType.h"
#include "game/player/RagdollInteractor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace Engine;
using App::GUI::PanelType;
using App::Player::CrimeManager;
using App::Player::CrimeType;

namespace {

constexpr float Frame = 1.0f / 60.0f;

// Stands in for the game's panels and keeps the order in which they were asked for; the last one
// shown counts as the active one, and Unknown is reported before the first.
struct FakePanels : App::IPanels {
    std::vector<PanelType> shown;
    void ShowPanel(PanelType type) override { shown.push_back(type); }
    bool HasPanel(PanelType) const override { return true; }
    bool CompareActivePanel(PanelType type) const override { return !shown.empty() && shown.back() == type; }
    PanelType ActivePanelType() const override { return shown.empty() ? PanelType::Unknown : shown.back(); }
};

struct CrimeFixture {
    World world;
    CrimeManager* crime = nullptr;
    FakePanels* panels = nullptr;
    App::Player::RagdollInteractor* heroBody = nullptr;
    LogCapture log;  // the bare hero lacks the body parts its interactor asks for

    // Most cases need no hero. With one, a RagdollInteractor is added, whose stand-up block the
    // arrest sets.
    explicit CrimeFixture(bool withHero = false) {
        // The tags are defined before SetTag below uses one.
        App::Tags::DefineAll();
        // Nothing hands this object to the CrimeManager; being in the same world is enough for the
        // arrest to reach it.
        panels = &world.CreateObject("Panels").AddComponent<FakePanels>();
        crime = &world.CreateObject("CrimeManager").AddComponent<CrimeManager>();
        // Set before the first tick, so no frame runs with the default thresholds.
        crime->criminalityTresholds = {10.0f, 100.0f, 300.0f, 600.0f};
        if (withHero) {
            GameObject& hero = world.CreateObject("Hero");
            hero.SetTag(App::Tags::Player);
            heroBody = &hero.AddComponent<App::Player::RagdollInteractor>();
        }
        world.Tick(Frame);
    }
    // Whole seconds of frames at 1/60 s, or any time in `step` slices.
    void Run(float seconds, float step = Frame) {
        // Half a step of slack absorbs the rounding of the summed floats, which could otherwise
        // add a tick. With 5 s in steps of 0.1 the limit is 4.95, and t runs from 0 to about 4.9:
        // 50 ticks.
        for (float t = 0.0f; t < seconds - step * 0.5f; t += step) world.Tick(step);
    }
};

}  // namespace

TEST(CrimeManager, StarsBeginAtEachThresholdOwnValue) {
    struct Case {
        float criminality;
        int stars;
    };
    const Case cases[] = {{0.0f, 0},   {5.0f, 0},   {9.99f, 0},  {10.0f, 1},  {25.0f, 1},  {99.9f, 1},  {100.0f, 2},
                          {299.9f, 2}, {300.0f, 3}, {599.9f, 3}, {600.0f, 4}, {999.0f, 4}, {1000.0f, 4}};
    CrimeFixture f;
    for (const Case& c : cases) {
        f.crime->SetCrime(c.criminality);
        EXPECT_EQ(f.crime->StarCount(), c.stars) << "criminality " << c.criminality;
        // The same value goes through the static function as well, so the count the manager keeps
        // and the plain calculation cannot drift apart. No tick lies between, which means SetCrime
        // itself refreshes the stars.
        EXPECT_EQ(CrimeManager::StarsFor(c.criminality, f.crime->criminalityTresholds), c.stars);
    }
    // The defaults (all 0) would give 4 stars at any criminality: a scene sets its own.
    EXPECT_EQ(CrimeManager::StarsFor(0.0f, {0.0f, 0.0f, 0.0f, 0.0f}), 4);
}

TEST(CrimeManager, EachCrimeAddsItsWeightAndTheStarsFollowAtOnce) {
    struct Case {
        CrimeType type;
        float value;
        int stars;
    };
    const Case cases[] = {{CrimeType::PunchPerson, 5.0f, 0},    {CrimeType::ShotPerson, 25.0f, 1},
                          {CrimeType::KillPerson, 110.0f, 2},   {CrimeType::HitPersonByVehicle, 5.0f, 0},
                          {CrimeType::StealVehicle, 35.0f, 1},  {CrimeType::KillPersonGanster, 35.0f, 1},
                          {static_cast<CrimeType>(99), 0.0f, 0}};
    CrimeFixture f;
    for (const Case& c : cases) {
        // Without the reset the weights would add up from case to case. The last case, a number
        // outside the enum, must add 0 rather than pick some weight.
        f.crime->ResetStates();
        f.crime->MarkCrime(c.type);
        EXPECT_FLOAT_EQ(f.crime->criminalityValue, c.value) << App::Player::CrimeTypeName(c.type);
        EXPECT_EQ(f.crime->StarCount(), c.stars) << App::Player::CrimeTypeName(c.type);
    }
}

TEST(CrimeManager, CrimesOfOneFrameAddUpAndStopAtTheCap) {
    CrimeFixture f;
    // A shot that kills reports both.
    f.crime->MarkCrime(CrimeType::ShotPerson);
    f.crime->MarkCrime(CrimeType::KillPerson);
    // 25 for the shot plus 110 for the killing.
    EXPECT_FLOAT_EQ(f.crime->criminalityValue, 135.0f);
    f.crime->SetCrime(990.0f);
    // 990 + 110 = 1100 is cut to 1000.
    f.crime->MarkCrime(CrimeType::KillPerson);
    EXPECT_FLOAT_EQ(f.crime->criminalityValue, 1000.0f);
    f.crime->MarkCrime(CrimeType::PunchPerson);
    EXPECT_FLOAT_EQ(f.crime->criminalityValue, 1000.0f) << "a crime at the cap adds nothing";
}

TEST(CrimeManager, SetCrimeIsClampedToZeroAndTheCap) {
    struct Case {
        float set;
        float value;
    };
    // NaN needs care of its own: comparisons with it are false, so an ordinary clamp would let it
    // through, and from then on each decay step would yield NaN again. Here it has to end as 0.
    const Case cases[] = {{-50.0f, 0.0f},
                          {250.0f, 250.0f},
                          {5000.0f, 1000.0f},
                          {std::numeric_limits<float>::infinity(), 1000.0f},
                          {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    CrimeFixture f;
    for (const Case& c : cases) {
        f.crime->SetCrime(c.set);
        EXPECT_FLOAT_EQ(f.crime->criminalityValue, c.value) << c.set;
    }
    // After a clamped set the decay starts from the cap, not from the value asked for.
    f.crime->SetCrime(5000.0f);
    f.Run(1.0f);
    // One second at 2 units a second, taken from 1000. Had the 5000 been kept somewhere, the value
    // would still stand at the cap.
    EXPECT_NEAR(f.crime->criminalityValue, 998.0f, 0.01f);
}

TEST(CrimeManager, AKillingDecaysToOneHundredInFiveSecondsThenDropsAStar) {
    CrimeFixture f;
    // A killing weighs 110, and 5 s of decay take 10 of it.
    f.crime->MarkCrime(CrimeType::KillPerson);
    EXPECT_EQ(f.crime->StarCount(), 2);
    f.Run(5.0f, 0.1f);
    // Checked with a tolerance because 50 subtractions of 0.2 need not land on exactly 100. That
    // is also why the threshold itself is tested below with a value set afresh.
    EXPECT_NEAR(f.crime->criminalityValue, 100.0f, 1e-3f);
    // Exactly at the threshold the second star still holds; a hair of time later it is gone.
    f.crime->SetCrime(100.0f);
    // A tick of zero length runs the manager's update without any decay, so 100 stays 100.
    f.world.Tick(0.0f);
    EXPECT_EQ(f.crime->StarCount(), 2);
    // 0.01 s takes 0.02, and 99.98 lies below the second threshold.
    f.world.Tick(0.01f);
    EXPECT_EQ(f.crime->StarCount(), 1);
}

TEST(CrimeManager, DecayFollowsGameTimeAndStopsAtZero) {
    struct Case {
        float start, seconds, timeScale, value;
    };
    const Case cases[] = {
        {30.0f, 10.0f, 1.0f, 10.0f},  // 2 units a second
        {30.0f, 20.0f, 1.0f, 0.0f},   // never below 0
        {30.0f, 10.0f, 0.5f, 20.0f},  // half speed: half the decay
        {30.0f, 10.0f, 0.0f, 30.0f},  // stopped (busted, dead): none
    };
    for (const Case& c : cases) {
        // A new world for each case, since the time scale would otherwise carry over into the next
        // one.
        CrimeFixture f;
        f.crime->SetCrime(c.start);
        f.world.GetTime().SetTimeScale(c.timeScale);
        // The seconds are those handed to the ticks, before scaling. At half speed 10 s become 5 s
        // of game time: 30 - 5 * 2 = 20.
        f.Run(c.seconds);
        EXPECT_NEAR(f.crime->criminalityValue, c.value, 0.05f) << c.seconds << " s at scale " << c.timeScale;
    }
}

TEST(CrimeManager, ResetClearsTheStarsAtOnce) {
    CrimeFixture f;
    f.crime->SetCrime(700.0f);
    ASSERT_EQ(f.crime->StarCount(), 4);
    f.crime->ResetStates();
    EXPECT_EQ(f.crime->StarCount(), 0) << "before any frame";
    EXPECT_EQ(f.crime->criminalityValue, 0.0f);
}

TEST(CrimeManager, WantedStarsPickAValueInsideTheirBand) {
    CrimeFixture f;
    // Four thresholds make five bands, 0 to 4 stars, so the upper bound is included.
    for (int stars = 0; stars <= CrimeManager::ThresholdCount; ++stars) {
        f.crime->SetCrime(f.crime->CriminalityForStars(stars));
        EXPECT_EQ(f.crime->StarCount(), stars);
        // A second costs 2 units, so the chosen value must lie at least that far above its
        // threshold. Exactly 100 for two stars would pass the first check and fail this one.
        f.Run(1.0f);
        EXPECT_EQ(f.crime->StarCount(), stars) << "still " << stars << " after a second of decay";
    }
    // A request above the highest band is treated as one for 4 stars.
    EXPECT_EQ(f.crime->CriminalityForStars(9), f.crime->CriminalityForStars(4));
}

TEST(CrimeManager, BustedKeepsTheHeroDownShowsItsPanelAndStopsTime) {
    CrimeFixture f(true);
    // A value above 0 is needed for the check below: with time running, 3 s would bring 50 down to
    // 44.
    f.crime->SetCrime(50.0f);
    f.crime->SetBusted(true);
    EXPECT_TRUE(f.crime->Busted());
    EXPECT_TRUE(f.heroBody->standUpBlocked);
    EXPECT_EQ(f.panels->ActivePanelType(), PanelType::Busted);
    EXPECT_EQ(f.world.GetTime().TimeScale(), 0.0f);
    f.Run(3.0f);
    EXPECT_FLOAT_EQ(f.crime->criminalityValue, 50.0f) << "no decay while time stands";

    // Releasing clears only the flag and the block: the respawn brings the game panel and the time back.
    f.crime->SetBusted(false);
    EXPECT_FALSE(f.crime->Busted());
    EXPECT_FALSE(f.heroBody->standUpBlocked);
    EXPECT_EQ(f.panels->ActivePanelType(), PanelType::Busted);
    // Still one entry after the release, so letting the hero go showed no panel, not even the same
    // one again.
    EXPECT_EQ(f.panels->shown.size(), 1u);
}

TEST(CrimeType, NamesAndNumbersParse) {
    // Starts with a value neither successful parse yields, so a parser that returned true without
    // writing to `t` would be caught.
    App::Player::CrimeType t = CrimeType::KillPerson;
    EXPECT_TRUE(App::Player::ParseCrimeType("StealVehicle", t));
    EXPECT_EQ(t, CrimeType::StealVehicle);
    EXPECT_TRUE(App::Player::ParseCrimeType("5", t));
    EXPECT_EQ(t, CrimeType::KillPersonGanster);
    // Nothing to read, one past the last number, a negative number, the wrong case, and a number
    // with text after it. The whole string has to match.
    for (const char* bad : {"", "6", "-1", "stealvehicle", "2x"})
        EXPECT_FALSE(App::Player::ParseCrimeType(bad, t)) << bad;
}
