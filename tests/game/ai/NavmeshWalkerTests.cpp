// The walker's commands, steering on and off the mesh, the follow re-plan, random destinations and the
// update throttle, on a flat 40 m square of pavement.
#include "AIYard.h"

#include "game/ai/ISpawnPositionSearch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace AIYardTest;
using App::AI::NavmeshWalker;
using App::AI::NavmeshWalkerMode;
using App::AI::NavmeshWalkerSpeed;
using App::AI::NavmeshWalkerState;

namespace {

// Distance on the ground plane. Height is left out so that a body settling on the ground does not
// disturb the path checks.
float Horizontal(const Engine::Vec3& a, const Engine::Vec3& b) {
    return glm::length(Engine::Vec2(a.x - b.x, a.z - b.z));
}

// Stands in for the pedestrian spawner's position search: answers from a list, records each question.
struct FakeSpawner : App::AI::ISpawnPositionSearch {
    // What one search was asked. The reference position and the unnamed flag are not recorded.
    struct Call {
        uint32_t areaMask;
        float extra;
        bool skipCollisionTest;
    };
    std::vector<Call> calls;
    bool answer = true;
    Engine::Vec3 point{5.0f, 0.0f, 5.0f};
    bool TryFindPosition(Engine::Vec3& position, const Engine::Vec3*, uint32_t areaMask, float extra, bool,
                         bool skipCollisionTest) override {
        calls.push_back({areaMask, extra, skipCollisionTest});
        // A real search with no area allowed finds nothing.
        if (!answer || areaMask == 0u) {
            // A failed search overwrites the caller's position with the world origin. A walker
            // that ignored the return value would set off for (0, 0, 0), which the random
            // destination test checks for.
            position = Engine::Vec3(0.0f);
            return false;
        }
        position = point;
        return true;
    }
};

// An empty component that serves as the sender of a command. The walker tells modules apart by the
// component pointer, so two of these are two different modules.
struct Commander : Engine::Component {};

}  // namespace

TEST(NavmeshWalker, StopOnAStayingWalkerSendsNothingOtherwiseOneZeroMove) {
    Yard yard;
    Person p = yard.AddPerson({0.0f, 0.0f, 0.0f});
    // An enabled walker that stays sends a zero move on every update, which would blur the count
    // taken below.
    p.walker->SetEnabled(false);  // only the commands speak
    const int before = p.walker->MovesSent();
    p.walker->Stop();
    EXPECT_EQ(p.walker->MovesSent(), before) << "already in Stay";

    auto& module = yard.world.CreateObject("Module").AddComponent<Commander>();
    p.walker->Flee(&module, yard.hero);
    p.walker->Stop();
    // The count covers both calls: Flee by itself sends nothing, since moves come from updates,
    // and Stop adds exactly one.
    EXPECT_EQ(p.walker->MovesSent(), before + 1);
    EXPECT_EQ(p.walker->LastMove(), Engine::Vec3(0.0f));
    EXPECT_EQ(p.walker->State(), NavmeshWalkerState::Stay);
    EXPECT_EQ(p.walker->Speed(), NavmeshWalkerSpeed::Stand);
    EXPECT_EQ(p.walker->ChaserTransform(), nullptr);
    // Stop also drops the command, so a module asking whether its flight is still running learns
    // that it is not.
    EXPECT_FALSE(p.walker->CompareCommand(&module, NavmeshWalkerState::Flee));

    p.walker->Flee(&module, yard.hero);
    // ResetStates reaches the same Stay state as Stop but leaves the move count where the earlier
    // Stop put it.
    p.walker->ResetStates();
    EXPECT_EQ(p.walker->State(), NavmeshWalkerState::Stay);
    EXPECT_EQ(p.walker->MovesSent(), before + 1) << "a reset sends no move vector";
}

// A module uses this question to learn whether its own command is still the one in force. Both the
// sender and the state have to match.
TEST(NavmeshWalker, CompareCommandNamesTheModuleAndTheState) {
    Yard yard;
    Person p = yard.AddPerson({0.0f, 0.0f, 0.0f});
    auto& flee = yard.world.CreateObject("Flee").AddComponent<Commander>();
    auto& fight = yard.world.CreateObject("Fight").AddComponent<Commander>();
    p.walker->FollowTransform(&fight, yard.hero, NavmeshWalkerSpeed::Run);
    struct Case {
        Engine::Component* who;
        NavmeshWalkerState state;
        bool same;
    } cases[] = {
        {&fight, NavmeshWalkerState::FollowTarget, true},
        {&flee, NavmeshWalkerState::FollowTarget, false},
        {&fight, NavmeshWalkerState::RandomWalk, false},
    };
    for (const Case& c : cases) EXPECT_EQ(p.walker->CompareCommand(c.who, c.state), c.same);
    // The newer command replaces the older one even though target, speed and state are all the
    // same; only the sender differs.
    p.walker->FollowTransform(&flee, yard.hero, NavmeshWalkerSpeed::Run);
    EXPECT_FALSE(p.walker->CompareCommand(&fight, NavmeshWalkerState::FollowTarget))
        << "another module's command, even in the same state";
}

// Off the mesh the move points straight at the goal and its length encodes the speed. The goal at
// (30, 40) is 50 m away, so its direction is (0.6, 0.8) and a walk of 0.5 becomes (0.3, 0, 0.4).
// The run length 0.7692308 is 1 / 1.3.
TEST(NavmeshWalker, FreeSteeringFeedsTheSpeedsMoveLengthStraightAtTheGoal) {
    struct Case {
        NavmeshWalkerSpeed speed;
        float length;
    } cases[] = {{NavmeshWalkerSpeed::Stand, 0.0f},
                 {NavmeshWalkerSpeed::Walk, 0.5f},
                 {NavmeshWalkerSpeed::Run, 0.7692308f},
                 {NavmeshWalkerSpeed::RunFast, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.speed));
        Yard yard(false);  // no mesh: always off it
        Person p = yard.AddPerson({0.0f, 0.0f, 0.0f});
        Engine::GameObject& goal = yard.world.CreateObject("Goal");
        goal.GetTransform().SetPosition({30.0f, 0.0f, 40.0f});
        // A command may come without a module; the null sender does not keep the walker from
        // following.
        p.walker->FollowTransform(nullptr, &goal, c.speed);
        yard.Tick();
        EXPECT_EQ(p.walker->Mode(), NavmeshWalkerMode::Free);
        const Engine::Vec3 m = p.walker->LastMove();
        EXPECT_NEAR(glm::length(m), c.length, 1e-3f);
        EXPECT_FLOAT_EQ(m.y, 0.0f);
        // A standing walker sends a zero vector, whose x / z ratio would be 0 / 0.
        if (c.length > 0.0f) {
            EXPECT_NEAR(m.x / m.z, 30.0f / 40.0f, 1e-2f);
        }
    }
}

// The agent supplies the direction and the speed setting supplies the length. Taking the length
// from the agent's velocity as well would make the first steps too short, because the agent starts
// from rest.
TEST(NavmeshWalker, OnTheMeshTheMoveKeepsTheSpeedsLengthAlongTheAgentsHeadingFromTheFirstStep) {
    struct Case {
        NavmeshWalkerSpeed speed;
        float length;
    } cases[] = {
        {NavmeshWalkerSpeed::Walk, 0.5f}, {NavmeshWalkerSpeed::Run, 1.0f / 1.3f}, {NavmeshWalkerSpeed::RunFast, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.speed));
        Yard yard;
        Person p = yard.AddPerson({0.0f, 0.0f, 0.0f});
        Engine::GameObject& goal = yard.world.CreateObject("Goal");
        goal.GetTransform().SetPosition({0.0f, 0.0f, 12.0f});
        p.walker->FollowTransform(nullptr, &goal, c.speed);
        yard.Tick();  // the path is found in this frame's navigation update
        for (int i = 0; i < 3; ++i) {
            yard.Tick();
            // The crowd is still accelerating the agent from rest: its velocity is shorter.
            const Engine::Vec3 m = p.walker->LastMove();
            EXPECT_NEAR(glm::length(m), c.length, 1e-3f) << "frame " << i;
            // A forward part above 0.95 of the length allows the heading to stray about 18 degrees
            // from the straight line to the goal.
            EXPECT_GT(m.z, 0.95f * c.length) << "towards the goal";
        }
    }
}

// The drift is measured from the stored goal, not from the target's last place. Each step here is
// only 10 cm, so comparing with the previous frame would never trigger a new plan; against the
// stored goal the drift reads 10, 20 and then 30 cm, and 20 cm is not yet enough.
TEST(NavmeshWalker, FollowKeepsItsGoalUntilTheTargetHasDriftedMoreThanTwentyCentimetres) {
    Yard yard;
    Person p = yard.AddPerson({0.0f, 0.0f, 0.0f});
    Engine::GameObject& goal = yard.world.CreateObject("Goal");
    goal.GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
    p.walker->FollowTransform(nullptr, &goal, NavmeshWalkerSpeed::Walk);
    // The goal is already set and handed to the agent by the command itself, before any frame has
    // run.
    EXPECT_EQ(p.walker->target, Engine::Vec3(0.0f, 0.0f, 10.0f));
    EXPECT_TRUE(p.walker->agentDestinationSolved);
    for (int i = 1; i <= 3; ++i) {
        goal.GetTransform().SetPosition({0.1f * static_cast<float>(i), 0.0f, 10.0f});
        yard.Tick();
        if (i < 3) {
            EXPECT_EQ(p.walker->target, Engine::Vec3(0.0f, 0.0f, 10.0f)) << i * 10 << " cm";
        } else {
            EXPECT_NEAR(p.walker->target.x, 0.3f, 1e-5f) << "re-planned after 30 cm";
        }
    }
    EXPECT_TRUE(p.walker->agentDestinationSolved) << "the new goal is handed in the same update";
    EXPECT_NEAR(Horizontal(p.agent->Destination(), {0.3f, 0.0f, 10.0f}), 0.0f, 0.05f);
}

TEST(NavmeshWalker, OffTheMeshHeWalksStraightAtHisGoalAndBackOnItFollowsThePath) {
    Yard yard;
    Person p = yard.AddPerson({0.0f, 0.0f, 0.0f});
    // From here the hero is 20 m from the spot beyond the edge used below. From his usual place at
    // z = -30 it would be about 42 m, far enough for the throttle to skip frames, and the single
    // ticks below could miss the change.
    yard.hero->GetTransform().SetPosition({10.0f, 0.0f, -10.0f});  // near: updated every frame
    Engine::GameObject& goal = yard.world.CreateObject("Goal");
    goal.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    p.walker->FollowTransform(nullptr, &goal, NavmeshWalkerSpeed::Run);
    yard.Tick();
    EXPECT_EQ(p.walker->Mode(), NavmeshWalkerMode::Navmesh);

    // Pushed 2 m off the mesh's edge, beyond the goal.
    p.root->GetTransform().SetPosition({MeshHalf + 2.0f, 0.0f, 6.0f});
    yard.Tick();
    ASSERT_FALSE(p.walker->IsOnNavmesh());
    EXPECT_EQ(p.walker->Mode(), NavmeshWalkerMode::Free);
    EXPECT_FALSE(p.walker->agentDestinationSolved);
    EXPECT_TRUE(p.locomotion->ApplyRotationForAI) << "off the mesh the locomotion turns him";
    // From (22, 6) to the goal at (10, 0) is (-12, -6). Scaled to length 1 and divided by 1.3 for
    // running, the move is about (-0.69, 0, -0.34).
    const Engine::Vec3 want = glm::normalize(Engine::Vec3(10.0f - (MeshHalf + 2.0f), 0.0f, -6.0f)) / 1.3f;
    EXPECT_NEAR(glm::length(p.walker->LastMove() - want), 0.0f, 0.02f);

    // Back within 1 m of the mesh's (eroded) edge: path-following again, the goal handed anew.
    const float edge = yard.nav->SamplePosition({MeshHalf + 2.0f, 0.0f, 6.0f}, 5.0f).position.x;
    // He is still 0.8 m outside the edge, yet counts as on the mesh. He need not stand exactly on
    // it to go back to following the path.
    p.root->GetTransform().SetPosition({edge + 0.8f, 0.0f, 6.0f});
    yard.Tick();
    EXPECT_TRUE(p.walker->IsOnNavmesh());
    EXPECT_EQ(p.walker->Mode(), NavmeshWalkerMode::Navmesh);
    EXPECT_FALSE(p.locomotion->ApplyRotationForAI);
    EXPECT_TRUE(p.agent->updateRotation) << "on the mesh the agent turns him";
}

// With no mesh there is no path whose end could be reached. On his goal the walker merely sends
// zero moves and stays in RandomWalk, so the module that sent him has to end the walk.
TEST(NavmeshWalker, ARandomWalkOffTheMeshNeverArrivesByItself) {
    Yard yard(false);
    FakeSpawner& spawner = yard.world.CreateObject("Spawner").AddComponent<FakeSpawner>();
    spawner.point = {3.0f, 0.0f, 0.0f};
    yard.world.FlushCreations();
    Person p = yard.AddPerson({0.0f, 0.0f, 0.0f});
    p.walker->GoRandom(nullptr, NavmeshWalkerSpeed::Walk);
    ASSERT_EQ(p.walker->target, spawner.point);
    // Placed on the goal directly, so the half second of frames below tests the arrival and not
    // the way there.
    p.root->GetTransform().SetPosition(spawner.point);  // standing on his goal
    yard.Tick(30);
    EXPECT_EQ(p.walker->State(), NavmeshWalkerState::RandomWalk) << "a module must stop it";
    EXPECT_EQ(p.walker->LastMove(), Engine::Vec3(0.0f));
}

// Fleeing steers by the chaser's position alone. With the hero at (-3, -4) he starts 5 m away and
// runs along (0.6, 0, 0.8) at full length 1, which is why the move can be compared with a unit
// vector.
TEST(NavmeshWalker, AFleeingWalkerRunsStraightAwayFromTheChaserEvenOnTheMesh) {
    Yard yard;
    Person p = yard.AddPerson({0.0f, 0.0f, 0.0f});
    yard.hero->GetTransform().SetPosition({-3.0f, 0.0f, -4.0f});
    p.walker->Flee(nullptr, yard.hero);
    for (int i = 0; i < 10; ++i) {
        yard.Tick();
        EXPECT_EQ(p.walker->Mode(), NavmeshWalkerMode::Free) << "the mesh is ignored";
        // Read after the tick, when he has already moved. Since he runs along the line from the
        // chaser, the direction is still the one he steered by.
        const Engine::Vec3 away = p.Position() - yard.hero->GetTransform().Position();
        const Engine::Vec3 flat = Engine::Vec3(away.x, 0.0f, away.z) / glm::length(away);
        EXPECT_NEAR(glm::length(p.walker->LastMove() - flat), 0.0f, 1e-3f);
    }
    EXPECT_EQ(p.walker->Speed(), NavmeshWalkerSpeed::RunFast);
    EXPECT_EQ(p.walker->State(), NavmeshWalkerState::Flee);
}

// Root motion moves the body and the agent only plans, so the two must be kept together on every
// frame. Arrival ends the follow command by itself and puts the walker back in Stay.
TEST(NavmeshWalker, OnTheMeshTheBodyLeadsAlongThePathAndTheWalkerStopsOnArrival) {
    Yard yard;
    Person p = yard.AddPerson({-8.0f, 0.0f, -8.0f});
    Engine::GameObject& goal = yard.world.CreateObject("Goal");
    goal.GetTransform().SetPosition({6.0f, 0.0f, 4.0f});
    p.walker->FollowTransform(nullptr, &goal, NavmeshWalkerSpeed::Walk);
    float travelled = 0.0f;
    Engine::Vec3 last = p.Position();
    // The cap is 1800 frames, or 30 s. The way is about 18.4 m, some 12 s at the walk clip's 1.5
    // m/s, so a walker that never arrives fails the check below instead of hanging the test.
    for (int i = 0; i < 60 * 30 && p.walker->State() != NavmeshWalkerState::Stay; ++i) {
        yard.Tick();
        travelled += Horizontal(p.Position(), last);
        last = p.Position();
        EXPECT_LT(Horizontal(p.agent->NextPosition(), p.Position()), 0.6f) << "the agent follows the body";
    }
    EXPECT_EQ(p.walker->State(), NavmeshWalkerState::Stay) << "arrived";
    EXPECT_LT(Horizontal(p.Position(), goal.GetTransform().Position()), 1.0f);
    // The distance is summed frame by frame, so detours and circling count. 1.3 times the straight
    // 18.4 m allows about 24 m.
    EXPECT_LT(travelled, 1.3f * Horizontal({-8.0f, 0.0f, -8.0f}, goal.GetTransform().Position()));
}

// The mesh is baked from the bare ground, so the path leads straight through the post and only the
// lack of movement shows that he is stuck. The clear case proves that the two-second limit does
// not end a walk that is going well.
TEST(NavmeshWalker, ARandomWalkIntoAnObstacleTheMeshDoesNotKnowEndsAfterTwoSecondsOfStanding) {
    struct Case {
        bool blocked;
        NavmeshWalkerState afterFourSeconds;
    } cases[] = {{true, NavmeshWalkerState::Stay}, {false, NavmeshWalkerState::RandomWalk}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blocked ? "a post in the way" : "a clear way");
        Yard yard;
        FakeSpawner& spawner = yard.world.CreateObject("Spawner").AddComponent<FakeSpawner>();
        // Far enough that the clear walk cannot finish in time: at 1.5 m/s he covers at most about
        // 6 m of the 18 m in four seconds.
        spawner.point = {0.0f, 0.0f, 18.0f};
        yard.world.FlushCreations();
        Person p = yard.AddPerson({0.0f, 0.0f, 0.0f});
        yard.hero->GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
        // The near face is at z = 1.3 and his capsule has a radius of 0.3 m, so he is held at
        // about z = 1. At 3 m wide, the post also covers his whole line.
        if (c.blocked) yard.AddBox("Post", {0.0f, 1.0f, 1.5f}, {3.0f, 2.0f, 0.4f});
        p.walker->GoRandom(nullptr, NavmeshWalkerSpeed::Walk);
        // -1 means not yet. Both times are taken once, at the first frame where the condition
        // holds.
        float stoppedAt = -1.0f, heldSince = -1.0f;
        bool walked = false;
        while (yard.Now() < 4.0f) {
            yard.Tick();
            const Engine::Vec3 v = p.walker->GetLastVelocity();
            const bool moving = glm::length(Engine::Vec2(v.x, v.z)) >= 0.2f;
            walked |= moving;
            // Standing counts only after he has walked. Without that condition the still moment
            // before his first step would be taken as the start of the hold and the measured two
            // seconds would come out too long.
            if (walked && !moving && heldSince < 0.0f) heldSince = yard.Now();
            if (stoppedAt < 0.0f && p.walker->State() == NavmeshWalkerState::Stay) stoppedAt = yard.Now();
        }
        EXPECT_EQ(p.walker->State(), c.afterFourSeconds);
        if (c.blocked) {
            EXPECT_LT(p.Position().z, 1.5f) << "held by the post";
            EXPECT_NEAR(stoppedAt - heldSince, 2.0f, 0.1f) << "after two seconds of standing";
        } else {
            EXPECT_GT(p.Position().z, 3.0f) << "on his way";
        }
    }
}

// The finder asks the spawner twice per destination, first with no area allowed and then with
// every area. The first ask cannot succeed, so the second one decides. When no point is found the
// walker's own position becomes the goal.
TEST(NavmeshWalker, RandomDestinationsComeFromTheSpawnersSecondAskAndNeverFromTheOrigin) {
    struct Case {
        const char* what;
        bool finder, spawner, spawnerAnswers, mesh;
        bool toSpawnerPoint;  // else he stays where he is
    } cases[] = {
        {"the spawner finds a point", true, true, true, true, true},
        {"the spawner finds nothing", true, true, false, true, false},
        {"no finder in the scene", false, false, false, true, false},
        {"no spawner and no mesh", true, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Yard yard(c.mesh, c.finder);
        FakeSpawner* spawner = nullptr;
        if (c.spawner) {
            spawner = &yard.world.CreateObject("Spawner").AddComponent<FakeSpawner>();
            spawner->answer = c.spawnerAnswers;
            yard.world.FlushCreations();
        }
        // About 8 m from the world origin, so staying in place and wrongly heading for (0, 0, 0)
        // cannot be confused.
        const Engine::Vec3 at(-4.0f, 0.0f, 7.0f);
        Person p = yard.AddPerson(at);
        {
            Engine::LogCapture log;  // a missing finder is warned about once
            p.walker->GoRandom(nullptr, NavmeshWalkerSpeed::Walk);
            // The second call shows that the warning for a missing finder is not repeated, and it
            // doubles the number of asks the spawner records.
            p.walker->GoRandom(nullptr, NavmeshWalkerSpeed::Walk);
            EXPECT_EQ(log.Count(Engine::LogLevel::Warning), c.finder ? 0 : 1);
        }
        EXPECT_EQ(p.walker->State(), NavmeshWalkerState::RandomWalk);
        if (c.toSpawnerPoint) {
            EXPECT_EQ(p.walker->target, spawner->point);
        } else {
            EXPECT_LT(glm::length(p.walker->target - p.Position()), 0.05f) << "stays, never the world origin";
        }
        if (spawner) {
            // Two GoRandom calls with two asks each. The count is the same whether or not the
            // spawner finds a point.
            ASSERT_EQ(spawner->calls.size(), 4u);
            EXPECT_EQ(spawner->calls[0].areaMask, 0u) << "the first ask allows no area";
            EXPECT_FALSE(spawner->calls[0].skipCollisionTest);
            EXPECT_EQ(spawner->calls[1].areaMask, Engine::NavAllAreas);
            EXPECT_TRUE(spawner->calls[1].skipCollisionTest);
            EXPECT_FLOAT_EQ(spawner->calls[1].extra, 35.0f);
        }
    }
}

TEST(NavmeshWalker, WithoutASpawnerTheFinderSamplesTheMeshAroundTheWalker) {
    Yard yard;
    Person p = yard.AddPerson({0.0f, 0.0f, 0.0f});
    // The points are random, so twenty draws are checked and not just one.
    for (int i = 0; i < 20; ++i) {
        Engine::Vec3 point;
        ASSERT_TRUE(yard.finder->TryGetRandomTargetPoint(p.Position(), point));
        EXPECT_TRUE(yard.nav->SamplePosition(point, 0.1f).hit) << "on the mesh";
        EXPECT_LE(Horizontal(point, p.Position()), 2.0f * yard.finder->fallbackRange);
    }
    // An unanswerable search gives the zero vector from the plain form.
    Yard empty(false);
    // The plain form has no way to report failure: its zero vector looks like a real point at the
    // origin. Callers that must know the difference need the form returning a bool.
    EXPECT_EQ(empty.finder->GetRandomTargetPoint({3.0f, 0.0f, 3.0f}), Engine::Vec3(0.0f));
}

// An update is recognised by the zero move that a staying walker sends. Up to about 40 m from the
// hero he updates every frame (39 m does, 41 m does not); beyond that the interval is 30 divided
// by kooficient in whole numbers, so 2 gives 15. Both a zero coefficient and a zero result must
// still leave a usable interval.
TEST(NavmeshWalker, TheThrottleUpdatesNearPeopleEveryFrameAndNeverFreezes) {
    struct Case {
        float heroDistance;
        int kooficient;
        int omezeni;   // set before the first update
        int interval;  // frames between updates once measured
    } cases[] = {
        {10.0f, 1, 30, 1},  {39.0f, 1, 30, 1},  {41.0f, 1, 30, 30},
        {60.0f, 2, 30, 15}, {60.0f, 0, 30, 30},  // a coefficient of 0 would divide by zero
        {60.0f, 31, 30, 1},                      // 30 / 31 = 0 would freeze him
        {60.0f, 1, 0, 30},                       // an interval of 0 updates at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.heroDistance << " m, kooficient " << c.kooficient << ", omezeni "
                                        << c.omezeni);
        Yard yard(false);
        yard.hero->GetTransform().SetPosition({0.0f, 0.0f, c.heroDistance});
        Person p = yard.AddPerson({0.0f, 0.0f, 0.0f}, 0.0f, c.omezeni);
        p.walker->kooficient = c.kooficient;  // staying: every update sends a zero move
        std::vector<int> updates;
        // A hundred frames hold at least three updates at the longest interval, for example at 30,
        // 60 and 90, so the last gap is a settled one.
        for (int frame = 1; frame <= 100; ++frame) {
            const int before = p.walker->MovesSent();
            yard.Tick();
            if (p.walker->MovesSent() != before) updates.push_back(frame);
        }
        ASSERT_GE(updates.size(), 2u) << "never frozen";
        // The distance is not measured until the first update, so even a near walker waits out the
        // omezeni he was given: 30 puts the first update on frame 30, and 0 puts it on frame 1.
        EXPECT_EQ(updates[0], c.omezeni > 0 ? c.omezeni : 1) << "the first update";
        // The gap after the first update may be shorter than the settled interval but not longer;
        // the exact value is required of the last gap.
        EXPECT_EQ(updates[1] - updates[0] <= c.interval, true);
        EXPECT_EQ(updates.back() - updates[updates.size() - 2], c.interval);
    }
}

TEST(NavmeshWalker, TheHerosWalkerUpdatesEveryFrameAndKeepsHisTurning) {
    Yard yard;
    // Starts with an interval of 30, which would let a pedestrian's walker sleep through all five
    // frames below. The Player tag is what lifts it.
    Person hero = yard.AddPerson({0.0f, 0.0f, 0.0f}, 0.0f, 30, true);
    ASSERT_TRUE(hero.walker->isPlayer);
    // Both settings are the opposite of what a pedestrian's walker sets on the mesh, so any write
    // to them by this walker would show.
    hero.locomotion->ApplyRotationForAI = true;
    hero.agent->updateRotation = false;
    Engine::GameObject& goal = yard.world.CreateObject("Goal");
    goal.GetTransform().SetPosition({MeshHalf + 10.0f, 0.0f, 0.0f});
    hero.walker->FollowTransform(nullptr, &goal, NavmeshWalkerSpeed::RunFast);
    for (int i = 0; i < 5; ++i) {
        const int before = hero.walker->MovesSent();
        yard.Tick();
        EXPECT_EQ(hero.walker->MovesSent(), before + 1) << "not throttled";
    }
    EXPECT_TRUE(hero.locomotion->ApplyRotationForAI) << "the hero's rotation settings are left alone";
    EXPECT_FALSE(hero.agent->updateRotation);
}

// Frames as long as one physics step are used so that a single tick covers a single measurement.
// Moving the root by 0.1 m within 0.02 s then reads as 5 m/s.
TEST(NavmeshWalker, TheMeasuredVelocityIsTheRootsMovementPerPhysicsStep) {
    Yard yard(false);
    Person p = yard.AddPerson({0.0f, 0.0f, 0.0f});
    p.walker->SetEnabled(true);
    yard.Tick(3, Engine::Time::FixedStep);
    p.root->GetTransform().SetPosition(p.Position() + Engine::Vec3(0.1f, 0.0f, 0.0f));
    yard.Tick(1, Engine::Time::FixedStep);
    EXPECT_NEAR(p.walker->GetLastVelocity().x, 5.0f, 0.3f) << "0.1 m in one 0.02 s step";
    // Switched off, moved far away and back on: the first step measures from the new place.
    p.walker->SetEnabled(false);
    // About 42 m from the last measured place. Had the walker kept its old starting point, one
    // step would read as more than 2000 m/s, far above the limit below.
    p.root->GetTransform().SetPosition({30.0f, 0.0f, 30.0f});
    p.walker->SetEnabled(true);
    yard.Tick(1, Engine::Time::FixedStep);
    EXPECT_LT(glm::length(p.walker->GetLastVelocity()), 5.0f);
}
