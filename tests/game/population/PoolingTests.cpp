/*
 * Tests two ways of reusing objects. SmartPooler makes copies of a named template when its stack
 * is empty, while EnemyPooler hands out a fixed set of characters by kind. Both follow the same
 * cycle: Pop resets an object and puts it in play without a parent, and Push takes it back,
 * inactive, under a parent kept for unused objects. The tests follow objects round this cycle and
 * check its edge cases: double pushes, destroyed objects, empty pools and unknown names.
 */
#include "game/population/EnemyPooler.h"
#include "game/population/Poolable.h"
#include "game/population/SmartPooler.h"

#include "game/core/IResetable.h"
#include "game/core/Resetor.h"

#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <set>

using namespace Engine;
using namespace App::Spawn::Pooling;
using App::Spawn::Resetor;

namespace {

constexpr float Frame = 1.0f / 60.0f;

// Tells two events apart: ResetStates belongs to each hand-out, OnCreate to the first time the
// object enters play.
struct ResetCount : Component, App::Spawn::IResetable {
    void ResetStates() override { ++resets; }
    void OnCreate() override { ++creations; }
    int resets = 0;
    int creations = 0;
};

// The grenade comes without a Poolable, so the pooler has to add one. The skeleton brings its own,
// set to return after 3 s.
void RegisterTemplates(World& world) {
    world.Templates().Register("Test/Grenade", [](GameObject& root) {
        root.AddComponent<Resetor>();
        root.AddComponent<ResetCount>();
    });
    world.Templates().Register("Test/Skeleton",
                               [](GameObject& root) { root.AddComponent<Poolable>().autoPushTime = 3.0f; });
}

}  // namespace

// The pool works as a stack: a is pushed before b, so b comes out first.
TEST(SmartPooler, SecondRequestWhileInPlayMakesASecondCopyAndTheLastReturnedComesOutFirst) {
    World world;
    RegisterTemplates(world);
    auto& pooler = world.CreateObject("Pools").AddComponent<SmartPooler>();
    world.Tick(Frame);

    GameObject* a = pooler.Pop("Test/Grenade");
    GameObject* b = pooler.Pop("Test/Grenade");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->Parent(), nullptr) << "in play = no parent";
    EXPECT_TRUE(a->ActiveInHierarchy());
    EXPECT_NE(a->GetComponent<Poolable>(), nullptr) << "added when the template lacks it";

    a->GetComponent<Poolable>()->Push();
    b->GetComponent<Poolable>()->Push();
    EXPECT_EQ(b->Parent(), pooler.InactiveParent());
    EXPECT_FALSE(b->ActiveInHierarchy());
    EXPECT_EQ(pooler.PooledCount("Test/Grenade"), 2u);
    EXPECT_EQ(pooler.Pop("Test/Grenade"), b);
    EXPECT_EQ(pooler.Pop("Test/Grenade"), a);
    EXPECT_NE(pooler.Pop("Test/Grenade"), a) << "the stack is empty again: a new copy";
}

TEST(SmartPooler, EveryHandOutIsResetAndCreationRunsOnceInPlay) {
    World world;
    RegisterTemplates(world);
    auto& pooler = world.CreateObject("Pools").AddComponent<SmartPooler>();
    world.Tick(Frame);
    GameObject* g = pooler.Pop("Test/Grenade");
    // The step gives OnCreate a chance to run before the counts are read.
    world.Tick(Frame);
    ResetCount* rc = g->GetComponent<ResetCount>();
    EXPECT_EQ(rc->resets, 1);
    EXPECT_EQ(rc->creations, 1);
    g->GetComponent<Poolable>()->Push();
    world.Tick(Frame);
    EXPECT_EQ(pooler.Pop("Test/Grenade"), g);
    // No step has run since Pop, so the reset must happen inside Pop itself. The caller gets an
    // object that is ready to use.
    EXPECT_EQ(rc->resets, 2);
    EXPECT_EQ(rc->creations, 1);
}

// If the second push were stored too, two callers would share one grenade. The count stays 1 and
// the second Pop makes a new copy.
TEST(SmartPooler, ADoublePushNeverHandsOneCopyToTwoCallers) {
    World world;
    RegisterTemplates(world);
    auto& pooler = world.CreateObject("Pools").AddComponent<SmartPooler>();
    world.Tick(Frame);
    GameObject* g = pooler.Pop("Test/Grenade");
    g->GetComponent<Poolable>()->Push();
    g->GetComponent<Poolable>()->Push();
    EXPECT_EQ(pooler.PooledCount("Test/Grenade"), 1u);
    GameObject* first = pooler.Pop("Test/Grenade");
    GameObject* second = pooler.Pop("Test/Grenade");
    EXPECT_EQ(first, g);
    EXPECT_NE(second, g);
}

TEST(SmartPooler, ACopyDestroyedBySomeoneElseIsDroppedOnPop) {
    World world;
    RegisterTemplates(world);
    auto& pooler = world.CreateObject("Pools").AddComponent<SmartPooler>();
    world.Tick(Frame);
    GameObject* a = pooler.Pop("Test/Grenade");
    GameObject* b = pooler.Pop("Test/Grenade");
    a->GetComponent<Poolable>()->Push();
    b->GetComponent<Poolable>()->Push();
    // Destroys the copy on top of the stack, the one Pop would take first. Pop must discard it and
    // go on to a.
    world.Destroy(b);
    world.Tick(Frame);
    EXPECT_EQ(pooler.Pop("Test/Grenade"), a);
}

// The second round takes the same copy again. It must last the full 3 s once more, so the timer
// has to restart on each hand-out.
TEST(SmartPooler, AutoPushReturnsTheCopyAfterEachEnable) {
    World world;
    RegisterTemplates(world);
    auto& pooler = world.CreateObject("Pools").AddComponent<SmartPooler>();
    world.Tick(Frame);
    for (int round = 0; round < 2; ++round) {
        GameObject* s = pooler.Pop("Test/Skeleton");
        world.Tick(0.1f);
        for (int i = 0; i < 28; ++i) world.Tick(0.1f);  // 2.9 s in play
        EXPECT_EQ(s->Parent(), nullptr) << round;
        // Brings the time in play from 2.9 s to 3.05 s, just past the limit.
        world.Tick(0.15f);
        EXPECT_EQ(s->Parent(), pooler.InactiveParent()) << round;
        EXPECT_EQ(pooler.PooledCount("Test/Skeleton"), 1u);
    }
    GameObject* g = pooler.Pop("Test/Grenade");
    // Six seconds, twice the time after which the skeleton goes back.
    for (int i = 0; i < 60; ++i) world.Tick(0.1f);
    EXPECT_EQ(g->Parent(), nullptr) << "the default -1 never returns by itself";
}

TEST(SmartPooler, UnknownTemplateGivesNone) {
    World world;
    auto& pooler = world.CreateObject("Pools").AddComponent<SmartPooler>();
    // Must exist before Pop so that it catches the error logged there.
    LogCapture log;
    EXPECT_EQ(pooler.Pop("Test/Missing"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Test/Missing"));
}

namespace {

// Three civilians and two policemen under one EnemyPooler, with no pool set for rescuers. The two
// lists keep the characters reachable for the tests while they are parked in their pools.
struct City {
    World world;
    EnemyPooler* enemies = nullptr;
    HumanPooler* civil = nullptr;
    HumanPooler* police = nullptr;
    std::vector<Resetor*> civilians, cops;

    City() {
        GameObject& root = world.CreateObject("EnemyPooler");
        enemies = &root.AddComponent<EnemyPooler>();
        civil = &MakePool(root, "Civil", 3, civilians);
        police = &MakePool(root, "Police", 2, cops);
        enemies->civilPooler.Set(civil);
        enemies->policePooler.Set(police);
        world.Tick(Frame);
    }
    // Creates the characters as children of the pool object before the first step. Nothing
    // registers them explicitly; the pool picks them up from there.
    HumanPooler& MakePool(GameObject& parent, const char* name, int n, std::vector<Resetor*>& out) {
        GameObject& o = world.CreateObject(name, &parent);
        HumanPooler& p = o.AddComponent<HumanPooler>();
        for (int i = 0; i < n; ++i) {
            GameObject& c = world.CreateObject(std::string(name) + std::to_string(i), &o);
            out.push_back(&c.AddComponent<Resetor>());
            c.AddComponent<ResetCount>();
        }
        return p;
    }
};

}  // namespace

TEST(EnemyPooler, PoolsStartFullWithEveryCharacterOutOfPlay) {
    City city;
    EXPECT_EQ(city.civil->PooledCount(), 3u);
    EXPECT_EQ(city.police->PooledCount(), 2u);
    for (Resetor* r : city.civilians) {
        EXPECT_EQ(r->Owner().Parent(), city.civil->ParentForUnused());
        EXPECT_FALSE(r->Owner().ActiveInHierarchy());
        // A step has already run, so the characters must have been taken out of play before their
        // creation was due.
        EXPECT_EQ(r->Owner().GetComponent<ResetCount>()->creations, 0) << "no creation until it enters play";
    }
    EXPECT_TRUE(city.enemies->HasCiviles());
    EXPECT_TRUE(city.enemies->HasPolices());
    EXPECT_FALSE(city.enemies->HasRescuers()) << "no rescuer pool set";
    EXPECT_EQ(city.enemies->Pop(EnemyType::Rescuer), nullptr);
}

TEST(EnemyPooler, PopResetsOnceAndAnEmptyKindGivesNone) {
    City city;
    Resetor* a = city.enemies->Pop(EnemyType::Police);
    Resetor* b = city.enemies->Pop(EnemyType::Police);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->Owner().Parent(), nullptr);
    EXPECT_EQ(a->Owner().GetComponent<ResetCount>()->resets, 1);
    // An empty kind gives null; Pop neither makes a new policeman nor falls back to civilians.
    EXPECT_EQ(city.enemies->Pop(EnemyType::Police), nullptr) << "all policemen in play";
    EXPECT_FALSE(city.enemies->HasPolices());
    EXPECT_TRUE(city.enemies->HasCiviles());
    // 7 is not a kind with a pool of its own, so the draw falls through to the civilians.
    EXPECT_NE(city.enemies->Pop(static_cast<EnemyType>(7)), nullptr) << "other values draw civilians";

    city.enemies->Push(a);
    EXPECT_EQ(a->Owner().Parent(), city.police->ParentForUnused()) << "back to the pool that owns it";
    city.enemies->Push(a);
    EXPECT_EQ(city.police->PooledCount(), 1u) << "a second push adds nothing";
    EXPECT_EQ(city.enemies->Pop(EnemyType::Police), a);
    // Just one policeman was returned, and b is still in play.
    EXPECT_EQ(city.enemies->Pop(EnemyType::Police), nullptr);
}

// Each draw is put back at once, so a stack would give the same character 40 times. With even
// random draws the chance of missing one of the three is below one in a million.
TEST(EnemyPooler, DrawsAreSpreadOverThePool) {
    City city;
    std::set<Resetor*> seen;
    for (int i = 0; i < 40; ++i) {
        Resetor* r = city.enemies->Pop(EnemyType::Civil);
        ASSERT_NE(r, nullptr);
        seen.insert(r);
        city.enemies->Push(r);
    }
    EXPECT_EQ(seen.size(), 3u);
}

// A character that no pool owns still has to go somewhere. It is stored with the civilians and can
// be drawn from there, yet the pool does not count it as its own.
TEST(EnemyPooler, AStrangerEndsInTheCivilPoolAndDestroyedCharactersAreDropped) {
    City city;
    GameObject& stranger = city.world.CreateObject("Stranger");
    Resetor& r = stranger.AddComponent<Resetor>();
    city.enemies->Push(&r);
    EXPECT_EQ(stranger.Parent(), city.civil->ParentForUnused());
    EXPECT_FALSE(city.civil->OwningItem(&r));
    EXPECT_EQ(city.civil->PooledCount(), 4u);

    // The pointers in civilians must not be used after the next step, as their objects are gone by
    // then.
    for (Resetor* c : city.civilians) city.world.Destroy(&c->Owner());
    city.world.Tick(Frame);
    // Three original civilians and the stranger made four; with the three destroyed, just the
    // stranger is left to draw.
    EXPECT_EQ(city.civil->PooledCount(), 1u);
    EXPECT_EQ(city.enemies->Pop(EnemyType::Civil), &r);
    EXPECT_EQ(city.enemies->Pop(EnemyType::Civil), nullptr);
}
