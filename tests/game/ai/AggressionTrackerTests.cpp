/*
 * Checks how a pedestrian remembers being attacked and which attacks become crimes on the hero's
 * record. Damage goes into the Health on the pedestrian's root; the tracker on the child "AI"
 * object stamps the time by kind of damage and, when the hero is to blame, reports a crime to the
 * scene's CrimeManager. The tests then ask whether a stamp is younger than a given number of
 * seconds and read the list of reported crimes. Game time moves only when the world is ticked, so
 * memory spans are exact to a frame.
 */
#include "game/ai/AggressionTracker.h"

#include "game/core/DamageTypes.h"
#include "game/core/Health.h"
#include "game/core/Tags.h"
#include "game/player/CrimeManager.h"

#include "engine/core/Log.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace Engine;
using App::AI::AggressionTracker;
using App::Player::CrimeType;

namespace {

constexpr float Frame = 0.1f;

// The log capture is the first member, so it is set up before the world and torn down after it,
// and covers both. One 0.1 s frame has already run when a test body starts.
struct Person {
    LogCapture log;  // the bare hero lacks the parts the player model asks for
    World world;
    App::Player::CrimeManager* crimes = nullptr;
    GameObject* root = nullptr;
    App::Util::Health* health = nullptr;
    AggressionTracker* tracker = nullptr;
    GameObject* hero = nullptr;

    Person() {
        App::Tags::DefineAll();
        crimes = &world.CreateObject("CrimeManager").AddComponent<App::Player::CrimeManager>();
        root = &world.CreateObject("Pedestrian");
        root->SetTag(App::Tags::Enemy);
        health = &root->AddComponent<App::Util::Health>();
        health->maxHealth = 100.0f;
        tracker = &world.CreateObject("AI", root).AddComponent<AggressionTracker>();
        hero = &world.CreateObject("Hero");
        hero->SetTag(App::Tags::Player);
        world.Tick(Frame);
    }
    // The small margin absorbs float rounding in the running sum. For 0.3 s the loop runs at t =
    // 0, 0.1 and 0.2, then stops at 0.3, giving three frames and not four.
    void RunFor(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += Frame) world.Tick(Frame);
    }
};

}  // namespace

TEST(AggressionTracker, APunchIsRememberedForLessThanTheIntervalAndReportedOnce) {
    Person p;
    EXPECT_FALSE(p.tracker->AttackedRecently(30.0f)) << "-1 = never";
    p.health->ApplyDamage(5.0f, App::DamageTypes::Punch, p.hero);
    EXPECT_TRUE(p.tracker->PunchedRecently(30.0f));
    EXPECT_FALSE(p.tracker->ShotRecently(30.0f));
    ASSERT_EQ(p.tracker->ReportedCrimes().size(), 1u);
    EXPECT_EQ(p.tracker->ReportedCrimes()[0], CrimeType::PunchPerson);
    EXPECT_GT(p.crimes->criminalityValue, 0.0f) << "reported to the scene's crime manager";
    p.RunFor(29.0f);
    EXPECT_TRUE(p.tracker->AttackedRecently(30.0f));
    // Now 30.5 s have passed since the punch: too old for a 30 s question, still young enough for
    // a 31 s one. The span belongs to the question, not to the stamp.
    p.RunFor(1.5f);
    EXPECT_FALSE(p.tracker->AttackedRecently(30.0f)) << "30 s of memory";
    EXPECT_TRUE(p.tracker->AttackedRecently(31.0f));
}

TEST(AggressionTracker, EachDamageKindStampsAndReportsItsOwnCrime) {
    // The three flags are the expected answers and the last number is how many crimes get
    // reported. A burn by the hero counts as an attack but is neither shot nor punch and no crime;
    // without him it leaves no trace.
    struct Case {
        int type;
        bool byHero;
        bool attacked, shot, punched;
        int crimes;
    } cases[] = {
        {App::DamageTypes::Punch, true, true, false, true, 1},
        {App::DamageTypes::Shot, true, true, true, false, 1},
        {App::DamageTypes::Laser, true, true, true, false, 1},
        {App::DamageTypes::Burn, true, true, false, false, 0},
        {App::DamageTypes::Burn, false, false, false, false, 0},
        // Run over by a vehicle nobody (or no hero) drives: no aggression at all.
        {App::DamageTypes::HitByVehicle, true, false, false, false, 0},
        {0, true, false, false, false, 0},
    };
    // A new person for each row, because stamps and reported crimes from one kind of damage would
    // carry over into the next.
    for (const Case& c : cases) {
        Person p;
        p.health->ApplyDamage(1.0f, c.type, c.byHero ? p.hero : nullptr);
        SCOPED_TRACE(testing::Message() << "type " << c.type << " byHero " << c.byHero);
        EXPECT_EQ(p.tracker->AttackedRecently(30.0f), c.attacked);
        EXPECT_EQ(p.tracker->ShotRecently(30.0f), c.shot);
        EXPECT_EQ(p.tracker->PunchedRecently(30.0f), c.punched);
        EXPECT_EQ(static_cast<int>(p.tracker->ReportedCrimes().size()), c.crimes);
    }
}

TEST(AggressionTracker, NoAggressorTheVictimHimselfOrAnotherPersonIsRememberedButNoCrime) {
    // The first letter of the text picks the aggressor: 'h' and 'a' build one, and 'n' leaves it
    // null. Rewording a label can therefore change its case.
    for (const char* who : {"no aggressor", "his own gun", "a policeman"}) {
        Person p;
        GameObject* aggressor = nullptr;
        // The damage names a gun parented to the victim, not the victim himself, and no hero
        // stands above it.
        if (who[0] == 'h') aggressor = &p.root->GetWorld().CreateObject("Gun", p.root);
        if (who[0] == 'a') {
            GameObject& policeman = p.world.CreateObject("Policeman");
            policeman.SetTag(App::Tags::Enemy);
            aggressor = &p.world.CreateObject("Gun", &policeman);
        }
        p.health->ApplyDamage(1.0f, App::DamageTypes::Shot, aggressor);
        EXPECT_TRUE(p.tracker->ShotRecently(30.0f));
        EXPECT_TRUE(p.tracker->ReportedCrimes().empty()) << who;
        p.health->Kill();
        EXPECT_TRUE(p.tracker->ReportedCrimes().empty()) << "nobody's death";
        EXPECT_EQ(p.crimes->criminalityValue, 0.0f);
    }
}

TEST(AggressionTracker, AKillByTheHeroIsAGangstersKillingOnlyForAGangster) {
    for (bool ganster : {false, true}) {
        Person p;
        p.tracker->Ganster = ganster;
        // 500 points against a maximum of 100 kill at once, so a single hit reports two crimes,
        // with the killing second.
        p.health->ApplyDamage(500.0f, App::DamageTypes::Shot, p.hero);
        ASSERT_EQ(p.tracker->ReportedCrimes().size(), 2u);
        EXPECT_EQ(p.tracker->ReportedCrimes()[1], ganster ? CrimeType::KillPersonGanster : CrimeType::KillPerson);
    }
}

TEST(AggressionTracker, BeingPulledOutIsATheftAndResetForgetsEverything) {
    Person p;
    p.tracker->OnKickedOutOffVehicle();
    EXPECT_TRUE(p.tracker->KickedOutOffVehicleRecently(1.0f));
    EXPECT_TRUE(p.tracker->AttackedRecently(1.0f));
    EXPECT_EQ(p.tracker->ReportedCrimes().back(), CrimeType::StealVehicle);
    p.tracker->ResetStates();
    // Hardly any game time has passed, so a stamp that survived the reset would still fall well
    // inside 1000 s.
    EXPECT_FALSE(p.tracker->AttackedRecently(1000.0f));
    EXPECT_FALSE(p.tracker->KickedOutOffVehicleRecently(1000.0f));
}
