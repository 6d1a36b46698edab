// The switch between a person's behaviour modules: the choice as a table at its boundaries (memory,
// distances, temperament, armed or not, the hero on foot or in a vehicle), then a person in a small world
// stepped by hand for what the choice does to his modules and his body.
#include "game/ai/AIScanner.h"
#include "game/ai/AIScannerZonesAsset.h"
#include "game/ai/AITransitions.h"
#include "game/ai/AggressionTracker.h"
#include "game/ai/BurningAIModule.h"
#include "game/ai/FightAIModule.h"
#include "game/ai/FleeAIModule.h"
#include "game/ai/FreeWalkAIModule.h"
#include "game/ai/NavmeshWalker.h"
#include "game/ai/ShotAIModule.h"
#include "game/core/AttackZone.h"
#include "game/core/DamageTypes.h"
#include "game/core/Health.h"
#include "game/core/Tags.h"
#include "game/player/PlayerMonitor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Engine;
using App::AI::AITemperament;
using App::AI::AITransitions;
using Module = App::AI::AITransitions::Module;

namespace {

// The step of the hand-driven world in seconds. Changes made between ticks show in the modules a
// frame later, which is why many tests run for exactly one Frame.
constexpr float Frame = 0.1f;

// Gives a module as text, so that a failed comparison prints a name instead of a number. A value
// outside the enum yields "?".
const char* Name(Module m) {
    switch (m) {
        case Module::None: return "None";
        case Module::FreeWalk: return "FreeWalk";
        case Module::Flee: return "Flee";
        case Module::Fight: return "Fight";
        case Module::Shot: return "Shot";
    }
    return "?";
}

}  // namespace

// A Fearful person flees from any attack, a Brave one only when shot and unarmed, and a Policeman
// not even then. The distance limit is exclusive: 89.9 m flees, 90.0 m does not.
TEST(AITransitionsChoice, FleeingNeedsAFearfulAttackedOrAnUnarmedBraveShotWithin90m) {
    struct Case {
        AITemperament temperament;
        bool attacked, shot, armed;
        float distance;
        bool flee;
    } cases[] = {
        {AITemperament::Fearful, true, false, false, 80.0f, true},
        {AITemperament::Fearful, true, false, false, 89.9f, true},
        {AITemperament::Fearful, true, false, false, 90.0f, false},
        {AITemperament::Fearful, true, false, false, 95.0f, false},
        {AITemperament::Fearful, false, false, false, 10.0f, false},
        {AITemperament::Fearful, true, true, true, 10.0f, true},  // armed or not
        {AITemperament::Brave, true, true, false, 10.0f, true},
        {AITemperament::Brave, true, true, true, 10.0f, false},
        {AITemperament::Brave, true, false, false, 10.0f, false},  // punched: fights instead
        {AITemperament::Policeman, true, true, false, 10.0f, false},
    };
    for (const Case& c : cases) {
        AITransitions::Situation s;
        s.temperament = c.temperament;
        s.attacked = c.attacked;
        s.shot = c.shot;
        s.armed = c.armed;
        s.distance = c.distance;
        // With a track, the attacked could also qualify for aggression. Setting it in every row
        // shows that fleeing wins over fighting back.
        s.hasTrack = true;
        const AITransitions::Decision d = AITransitions::Decide(s);
        SCOPED_TRACE(testing::Message() << App::AI::AITemperamentName(c.temperament) << " attacked " << c.attacked
                                        << " shot " << c.shot << " armed " << c.armed << " at " << c.distance);
        EXPECT_EQ(d.flee, c.flee);
        EXPECT_EQ(d.switchTo == Module::Flee, c.flee);
        if (c.flee) {
            EXPECT_FALSE(d.aggressive);
        }
    }
}

// For a Brave person the attack switches the scanner on, unless he was shot and has no gun. For a
// Policeman one star is enough without an attack. A Fearful one gets no scanner even when armed.
TEST(AITransitionsChoice, TheScannerLooksForTheHeroOnlyForThoseWhoWouldFightBack) {
    struct Case {
        AITemperament temperament;
        bool attacked, shot, armed;
        int stars;
        bool scanner;
    } cases[] = {
        {AITemperament::Brave, true, false, false, 0, true},
        {AITemperament::Brave, true, true, false, 0, false},  // shot and unarmed: he runs
        {AITemperament::Brave, true, true, true, 0, true},
        {AITemperament::Fearful, true, false, true, 0, false},
        {AITemperament::Brave, false, false, true, 3, false},
        {AITemperament::Policeman, false, false, true, 0, false},
        {AITemperament::Policeman, false, false, true, 1, true},
        {AITemperament::Policeman, true, true, false, 0, false},
    };
    for (const Case& c : cases) {
        AITransitions::Situation s;
        s.temperament = c.temperament;
        s.attacked = c.attacked;
        s.shot = c.shot;
        s.armed = c.armed;
        s.starCount = c.stars;
        SCOPED_TRACE(testing::Message() << App::AI::AITemperamentName(c.temperament) << " attacked " << c.attacked
                                        << " shot " << c.shot << " armed " << c.armed << " stars " << c.stars);
        EXPECT_EQ(AITransitions::Decide(s).scannerOn, c.scanner);
    }
}

// Three conditions have to meet: a track, a distance below 90 m, and a reason. An attack is a
// reason for both temperaments here, while stars count for the Policeman alone: five of them leave
// an unattacked Brave person calm.
TEST(AITransitionsChoice, AggressionNeedsATrackWithin90mAndAnAttackOrAWantedHeroForPolice) {
    struct Case {
        AITemperament temperament;
        bool attacked;
        int stars;
        bool track;
        float distance;
        bool aggressive;
    } cases[] = {
        {AITemperament::Brave, true, 0, true, 50.0f, true},
        {AITemperament::Brave, true, 0, false, 50.0f, false},
        {AITemperament::Brave, true, 0, true, 90.0f, false},
        {AITemperament::Brave, false, 5, true, 10.0f, false},
        {AITemperament::Policeman, false, 1, true, 89.0f, true},
        {AITemperament::Policeman, false, 0, true, 10.0f, false},
        {AITemperament::Policeman, true, 0, true, 10.0f, true},
    };
    for (const Case& c : cases) {
        AITransitions::Situation s;
        s.temperament = c.temperament;
        s.attacked = c.attacked;
        s.starCount = c.stars;
        s.hasTrack = c.track;
        s.distance = c.distance;
        s.armed = true;
        SCOPED_TRACE(testing::Message() << App::AI::AITemperamentName(c.temperament) << " attacked " << c.attacked
                                        << " stars " << c.stars << " track " << c.track << " at " << c.distance);
        const AITransitions::Decision d = AITransitions::Decide(s);
        EXPECT_EQ(d.aggressive, c.aggressive);
        // The enabled module is left at its default, so an aggressive decision has to name a new
        // one. Which of the two it is depends on arms and distance and is tested separately.
        EXPECT_EQ(d.switchTo == Module::Shot || d.switchTo == Module::Fight, c.aggressive);
    }
}

// The two distances form a dead band that stops a person flipping between modules. A shooter
// starts fighting at 1.4 m, still fights at 3.5 m and shoots again at 3.6 m; in between he keeps
// what he is doing. None as the result means no change.
TEST(AITransitionsChoice, AnArmedOneShootsFromAfarClosesUnder1_5mFightsUpTo3_5mAndFightsAHeroInAVehicle) {
    struct Case {
        bool armed;
        float distance;
        bool inVehicle;
        Module enabled;
        Module switchTo;
    } cases[] = {
        {true, 10.0f, false, Module::FreeWalk, Module::Shot},
        {true, 10.0f, false, Module::Shot, Module::None},
        {true, 3.6f, false, Module::Shot, Module::None},
        {true, 1.6f, false, Module::Shot, Module::None},  // closing in, still shooting
        {true, 1.4f, false, Module::Shot, Module::Fight},
        {true, 1.4f, false, Module::Fight, Module::None},
        {true, 3.5f, false, Module::Fight, Module::None},  // keeps fighting up to 3.5 m
        {true, 3.6f, false, Module::Fight, Module::Shot},
        {true, 2.0f, false, Module::FreeWalk, Module::Shot},
        {true, 10.0f, true, Module::Shot, Module::Fight},  // the hero got into a car
        {true, 10.0f, true, Module::Fight, Module::None},
        {false, 10.0f, false, Module::FreeWalk, Module::Fight},
        {false, 10.0f, false, Module::Fight, Module::None},
        {false, 1.0f, true, Module::None, Module::Fight},
    };
    for (const Case& c : cases) {
        AITransitions::Situation s;
        // An attacked Policeman with a track is aggressive without any stars and does not flee
        // when unarmed, so each row tests nothing but the choice between shooting and fighting.
        s.temperament = AITemperament::Policeman;
        s.attacked = true;
        s.hasTrack = true;
        s.armed = c.armed;
        s.distance = c.distance;
        s.heroInVehicle = c.inVehicle;
        s.enabled = c.enabled;
        SCOPED_TRACE(testing::Message() << "armed " << c.armed << " at " << c.distance << " inVehicle " << c.inVehicle
                                        << " from " << Name(c.enabled));
        // EXPECT_STREQ compares the characters; a plain EXPECT_EQ on these pointers would compare
        // addresses.
        EXPECT_STREQ(Name(AITransitions::Decide(s).switchTo), Name(c.switchTo));
    }
}

// The range is inclusive, so exactly 15 m still counts, unlike the 90 m limit. Being near is not
// enough: the calm person at 5 m gets no test.
TEST(AITransitionsChoice, ShootabilityIsTestedWithin15mOfAnAggressivePerson) {
    for (float distance : {14.9f, 15.0f, 15.1f}) {
        AITransitions::Situation s;
        s.attacked = true;
        s.hasTrack = true;
        s.armed = true;
        s.distance = distance;
        EXPECT_EQ(AITransitions::Decide(s).trackShootable, distance <= 15.0f) << distance;
    }
    AITransitions::Situation calm;
    calm.distance = 5.0f;
    EXPECT_FALSE(AITransitions::Decide(calm).trackShootable);
}

TEST(AITransitionsChoice, CalmAgainAShooterOrFighterWalksOnUnlessHeRides) {
    for (Module enabled : {Module::Shot, Module::Fight, Module::Flee, Module::FreeWalk, Module::None})
        for (bool riding : {false, true}) {
            AITransitions::Situation s;
            s.distance = 5.0f;
            s.enabled = enabled;
            s.streetVehicleOn = riding;
            const AITransitions::Decision d = AITransitions::Decide(s);
            // Only the two aggressive modules are replaced, and only when he is not riding.
            // Fleeing, walking and having no module on are left as they are.
            const bool walkOn = (enabled == Module::Shot || enabled == Module::Fight) && !riding;
            SCOPED_TRACE(testing::Message() << Name(enabled) << " riding " << riding);
            EXPECT_STREQ(Name(d.switchTo), walkOn ? "FreeWalk" : "None") << "a fleeing person keeps fleeing";
            // A decision counts as calm only when no switch is left to make, so a shooter on foot
            // is first sent walking and is calm from a later decision on.
            EXPECT_EQ(d.calm, !walkOn);
        }
}

namespace {

// A person with the real switch, memory, scanner (seeing all round at any distance) and modules, and a
// bare hero at a distance along +z. No navigation mesh: the walker plans nothing.
struct PersonWorld {
    // Declared before the world so that it is built first and destroyed last, and also captures
    // what the world logs while being set up and torn down.
    LogCapture log;  // the bare hero and person lack the body parts their components ask for
    World world;
    GameObject* hero = nullptr;
    GameObject* root = nullptr;
    App::Util::Health* health = nullptr;
    AITransitions* transitions = nullptr;
    App::AI::AggressionTracker* tracker = nullptr;
    App::AI::AIScanner* scanner = nullptr;
    App::AI::FreeWalkAIModule* freeWalk = nullptr;
    App::AI::FleeAIModule* flee = nullptr;
    App::AI::FightAIModule* fight = nullptr;
    App::AI::ShotAIModule* shot = nullptr;
    App::AI::BurningAIModule* burning = nullptr;
    GameObject* zone = nullptr;

    // Builds the hero first, then the person with his body parts at the root and the switch,
    // memory, scanner and modules together on one child object.
    explicit PersonWorld(AITemperament temperament, float distance = 10.0f) {
        // The tags have to be defined before SetTag uses them below.
        App::Tags::DefineAll();
        hero = &world.CreateObject("Hero");
        hero->SetTag(App::Tags::Player);
        hero->AddComponent<App::Player::PlayerMonitor>();
        hero->GetTransform().SetPosition({0.0f, 0.0f, distance});
        root = &world.CreateObject("Pedestrian");
        root->SetTag(App::Tags::Enemy);
        health = &root->AddComponent<App::Util::Health>();
        // With 100 points, the 10 points of damage the tests deal leave him alive, so he reacts
        // instead of dying.
        health->maxHealth = 100.0f;
        zone = &world.CreateObject("AttackZone", root);
        zone->AddComponent<App::Util::AttackZone>();
        GameObject& ai = world.CreateObject("AI", root);
        transitions = &ai.AddComponent<AITransitions>();
        transitions->temperament = temperament;
        tracker = &ai.AddComponent<App::AI::AggressionTracker>();
        scanner = &ai.AddComponent<App::AI::AIScanner>();
        auto zones = std::make_shared<App::AI::AIScannerZonesAsset>();
        // One zone reaching 200 m, all round and without sight lines, with tracks of 60 s. That
        // outlasts the 30 s for which an attack is remembered, so when a person calms down it is
        // his memory that ended, not his track.
        zones->zones.push_back({200.0f, true, 60.0f, true, false, false});
        scanner->zones = zones;
        // Starts off, so that a test finding it enabled knows the switch turned it on.
        scanner->SetEnabled(false);
        freeWalk = &ai.AddComponent<App::AI::FreeWalkAIModule>();
        flee = &ai.AddComponent<App::AI::FleeAIModule>();
        fight = &ai.AddComponent<App::AI::FightAIModule>();
        shot = &ai.AddComponent<App::AI::ShotAIModule>();
        burning = &ai.AddComponent<App::AI::BurningAIModule>();
        // FreeWalk is the one module left on, which makes walking the state every test starts
        // from.
        for (Component* m : std::initializer_list<Component*>{flee, fight, shot, burning}) m->SetEnabled(false);
        ai.AddComponent<App::AI::NavmeshWalker>();
        // This frame lets the switch act once before a test looks; the attack zone, for example,
        // is already inactive when the constructor returns.
        world.Tick(Frame);
    }
    void RunFor(float seconds) {
        // The small margin keeps rounding in the sum of steps from adding a frame. RunFor(Frame)
        // runs once: 0 is below 0.0999, and 0.1 no longer is.
        for (float t = 0.0f; t < seconds - 1e-4f; t += Frame) world.Tick(Frame);
    }
    float Now() { return world.GetTime().GameTime(); }
    // Gives an empty string when no module is on, which the ragdoll and reset tests rely on.
    std::string Module() { return transitions->EnabledModuleName(); }
    // Taken before and after a death, the count shows a dropped pick-up of whatever kind without
    // having to know its name.
    size_t ObjectCount() {
        size_t n = 0;
        world.ForEachObject(true, [&](GameObject&) {
            ++n;
            return true;
        });
        return n;
    }
};

}  // namespace

TEST(AITransitions, AFearfulPunched29sAgoFleesAt31sHeDoesNot) {
    for (float ago : {29.0f, 31.0f}) {
        PersonWorld p(AITemperament::Fearful, 80.0f);
        // Time has to pass first so that the stamp set below stays positive: at 40 s, 31 s ago is
        // 9 s.
        p.RunFor(40.0f);
        // The memory is written directly instead of dealing damage, which would stamp the current
        // time. After the next frame the ages are about 29.1 and 31.1 s, on either side of the 30
        // s limit.
        p.tracker->lastAgressionTime = p.tracker->lastPunchTime = p.Now() - ago;
        p.RunFor(Frame);
        EXPECT_EQ(p.Module(), ago < 30.0f ? "FleeAIModule" : "FreeWalkAIModule") << ago << " s ago";
    }
}

TEST(AITransitions, ABravePunchedFightsOnceHisScannerSeesTheHeroAndOnlyTheFighterHasFists) {
    PersonWorld p(AITemperament::Brave, 5.0f);
    EXPECT_FALSE(p.zone->ActiveSelf()) << "no fists while walking";
    // The hero is passed as the source of the damage; the person remembers it and reacts on the
    // next frame.
    p.health->ApplyDamage(10.0f, App::DamageTypes::Punch, p.hero);
    p.RunFor(Frame);
    EXPECT_TRUE(p.scanner->Enabled());
    // Becoming aggressive takes two stages: the attack switches the scanner on, and only the track
    // from its check allows the switch to fighting.
    p.RunFor(1.0f);  // the first check
    EXPECT_TRUE(p.scanner->HasTrackToPlayer());
    EXPECT_EQ(p.Module(), "FightAIModule");
    EXPECT_TRUE(p.transitions->Aggressive());
    // The fists are looked at a frame after the module, so they may follow the switch with a short
    // delay.
    p.RunFor(Frame);
    EXPECT_TRUE(p.zone->ActiveSelf());
}

TEST(AITransitions, AnArmedBraveShotFromAfarShootsBackAndTheShooterWalksOnOnceCalm) {
    PersonWorld p(AITemperament::Brave, 20.0f);
    // The gun type on the shot module is what makes him armed. Without it, a Brave person who has
    // been shot would flee.
    p.shot->gunType = App::GunType::Pistol;
    p.health->ApplyDamage(10.0f, App::DamageTypes::Shot, p.hero);
    p.RunFor(1.0f);
    EXPECT_EQ(p.Module(), "ShotAIModule");
    EXPECT_FALSE(p.scanner->TrackShootable()) << "20 m is beyond the shootable range";
    // 12 m is inside the 15 m range for testing shootability, and the switch has to notice the
    // move without changing module.
    p.hero->GetTransform().SetPosition({0.0f, 0.0f, 12.0f});
    p.RunFor(Frame);
    EXPECT_TRUE(p.scanner->TrackShootable());
    // About 31 s have then passed since the shot, so the memory has run out although the 60 s
    // track has not.
    p.RunFor(30.0f);
    EXPECT_EQ(p.Module(), "FreeWalkAIModule") << "30 s after the shot he calms down";
    EXPECT_FALSE(p.scanner->Enabled());
}

TEST(AITransitions, TheDeadChooseNothingAndAnUnarmedBodyDropsNothing) {
    PersonWorld p(AITemperament::Brave, 5.0f);
    p.health->ApplyDamage(10.0f, App::DamageTypes::Punch, p.hero);
    p.RunFor(1.0f);
    ASSERT_TRUE(p.scanner->Enabled());
    // Counted after he has begun to react, so that objects made on the way there are not taken for
    // loot.
    const size_t before = p.ObjectCount();
    // The scanner was on just before, so finding it off shows that the switch shuts it down for
    // the dead instead of merely stopping its own choices.
    p.health->Kill();
    p.RunFor(Frame);
    EXPECT_FALSE(p.scanner->Enabled());
    EXPECT_EQ(p.ObjectCount(), before) << "no pick-up of any kind";
}

// A draw at or below its limit wins: 40 for the gun and the set percentage, here 30, for money.
// The third draw is split in two: up to 25 gives a heal box, above that up to 40 gives armor, and
// 40.1 gives neither.
TEST(AITransitions, LootOfADeadShooterFollowsItsThreeDraws) {
    PersonWorld p(AITemperament::Brave);
    p.transitions->killMoneyPercentage = 30.0f;
    struct Case {
        float gun, money, box;
        bool dropGun, dropMoney, healBox, armor;
    } cases[] = {
        {40.0f, 30.0f, 25.0f, true, true, true, false},
        {40.1f, 30.1f, 25.1f, false, false, false, true},
        {0.0f, 100.0f, 40.0f, true, false, false, true},
        {100.0f, 0.0f, 40.1f, false, true, false, false},
    };
    for (const Case& c : cases) {
        // The draws are passed in rather than rolled, which makes the boundaries testable. The 17
        // is the amount of money, and it comes back as 0 when the money draw fails.
        const AITransitions::LootDrop d = p.transitions->ChooseLoot({c.gun, c.money, c.box, 17});
        SCOPED_TRACE(testing::Message() << c.gun << " " << c.money << " " << c.box);
        EXPECT_EQ(d.gun, c.dropGun);
        EXPECT_EQ(d.money, c.dropMoney);
        EXPECT_EQ(d.amount, c.dropMoney ? 17 : 0);
        EXPECT_EQ(d.healBox, c.healBox);
        EXPECT_EQ(d.armor, c.armor);
    }
}

// A punch during the fire does not interrupt the burning, but it is remembered: once the fire
// ends, the punched person flees and the other one walks.
TEST(AITransitions, ABurningPersonRunsAboutAndWalksAgainWhenTheFireEnds) {
    for (bool punched : {false, true}) {
        PersonWorld p(AITemperament::Fearful);
        p.transitions->burning = true;
        p.RunFor(Frame);
        EXPECT_EQ(p.Module(), "BurningAIModule");
        if (punched) p.health->ApplyDamage(10.0f, App::DamageTypes::Punch, p.hero);
        p.RunFor(Frame);
        EXPECT_EQ(p.Module(), "BurningAIModule") << "burning comes before fleeing";
        p.transitions->burning = false;
        p.RunFor(Frame);
        EXPECT_EQ(p.Module(), punched ? "FleeAIModule" : "FreeWalkAIModule") << "punched " << punched;
    }
}

TEST(AITransitions, FallingIntoTheRagdollStopsEveryModuleButTheRideAndStandingUpWalksOn) {
    PersonWorld p(AITemperament::Fearful);
    ASSERT_EQ(p.Module(), "FreeWalkAIModule");
    // Both calls act at once, without a tick between them and the check, so a falling body has no
    // frame in which a module still drives it.
    p.transitions->OnRagdolled(true);
    EXPECT_EQ(p.Module(), "");
    p.transitions->OnStandUpDone();
    EXPECT_EQ(p.Module(), "FreeWalkAIModule");
}

// A civilian's reset draws his temperament anew, while for anyone else it sets the gun from those
// he carries.
TEST(AITransitions, ResetGivesACivilianATemperamentAndAnyoneElseOneOfHisGuns) {
    PersonWorld p(AITemperament::Brave);
    p.transitions->civil = true;
    int fearful = 0;
    for (int i = 0; i < 200; ++i) {
        p.transitions->ResetStates();
        fearful += p.transitions->temperament == AITemperament::Fearful ? 1 : 0;
    }
    // With an even draw, 200 resets give about 100 Fearful with a standard deviation near 7. The
    // limits of 60 and 140 lie more than five deviations away, so chance will hardly ever fail the
    // test.
    EXPECT_GT(fearful, 60);
    EXPECT_LT(fearful, 140);
    EXPECT_EQ(p.Module(), "") << "reset leaves every module off";
    p.transitions->civil = false;
    // A pistol is set first so that the reset has something to overwrite; ending at Unknown then
    // shows that an old gun does not survive when he has none to choose from.
    p.shot->gunType = App::GunType::Pistol;
    p.transitions->ResetStates();
    EXPECT_EQ(p.shot->gunType, App::GunType::Unknown) << "he carries no gun";
}
