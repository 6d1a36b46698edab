// The road graph's signals and the street vehicle's route: signal phases over time, junction exits,
// lane offsets, reaching points and stopping at signals. A hand-built crossing, stepped by hand.
#include "TrafficFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <map>

namespace TrafficTest {
namespace {

using App::Vehicles::WayMove;

struct SignalCrossing : Crossing {
    SignalCrossing() {
        junction->TCActive = true;
        junction->trafficNumbers = {0b0101, 0b1010};  // west+east, then south+north
        junction->TrafficWays = 2;
        junction->TrafficTime = 10.0f;
        hero->GetTransform().SetPosition({50.0f, 0.0f, 50.0f});
        world.Tick(0.0f);  // creation and first run: phase 1 shown at once
    }
    std::string Modes() {
        std::string m;
        for (NodeConnector* c : {west, south, east, north}) m += std::to_string(N(c).trafficMode);
        return m;
    }
};

TEST(Signals, CycleThroughGreenChangeOverAndNextPhase) {
    SignalCrossing x;
    // Modes in slot order west, south, east, north: 1 go, 2 change-over, 3 stop.
    struct Case {
        float at;  // seconds since the start
        int phase;
        const char* modes;
    };
    const Case cases[] = {
        {0.0f, 1, "1313"},  {9.9f, 1, "1313"},  {10.1f, 1, "2222"}, {12.9f, 1, "2222"},
        {13.1f, 2, "3131"}, {22.9f, 2, "3131"}, {23.1f, 2, "2222"}, {26.1f, 1, "1313"},
    };
    float t = 0.0f;
    for (const Case& c : cases) {
        while (t + 0.05f <= c.at + 1e-4f) {
            x.world.Tick(0.05f);
            t += 0.05f;
        }
        EXPECT_EQ(x.junction->TrafficNumber, c.phase) << "at " << c.at;
        EXPECT_EQ(x.Modes(), c.modes) << "at " << c.at;
    }
    EXPECT_TRUE(Crossing::N(x.west).trafficNode);
}

TEST(Signals, FrozenWhileTheHeroIsFartherThan300m) {
    SignalCrossing x;
    x.hero->GetTransform().SetPosition({301.0f, 0.0f, 0.0f});
    x.Frames(60 * 20);
    EXPECT_EQ(x.junction->TrafficNumber, 1);
    EXPECT_EQ(x.Modes(), "1313");
    x.hero->GetTransform().SetPosition({299.0f, 0.0f, 0.0f});
    x.Frames(60 * 11);
    EXPECT_EQ(x.Modes(), "2222");
}

TEST(Signals, EntranceModesFollowWayModeAndNodeStateFollowsTheJunction) {
    Crossing x;
    x.junction->wayMode = {0, 1, 1, 1};
    x.world.Tick(0.0f);
    EXPECT_EQ(Crossing::N(x.west).mode, "OnWay");
    EXPECT_EQ(Crossing::N(x.south).mode, "TwoWay");
    // The last point before the junction in the "next" direction reads NextPoint; others PreviousPoint.
    EXPECT_EQ(Crossing::N(x.south).nodeState, "NextPoint");
    EXPECT_EQ(Crossing::N(x.west).nodeState, "NextPoint");
    EXPECT_EQ(Crossing::N(x.north).nodeState, "PreviousPoint");
    EXPECT_EQ(Crossing::N(x.southInner).nodeState, "PreviousPoint");
}

// A car that came in from the south stands at the junction and draws its exit.
struct AtJunction : Crossing {
    AtJunction() {
        Car({3.5f, 0.0f, -8.0f}, 0.0f, j, j, WayMove::Right, "PreviousPoint");
        car->lastNodeConnector = south;
        junction->wayMode = {0, 1, 1, 1};
        world.Tick(0.0f);
    }
};

TEST(RouteChoice, NeverTheEntryAndEveryOtherExitAboutEquallyOften) {
    AtJunction x;
    std::map<NodeConnector*, int> counts;
    for (int i = 0; i < 600; ++i) counts[x.car->RandomWay(x.j, 4)]++;
    EXPECT_EQ(counts.count(x.south), 0u);
    for (NodeConnector* exit : {x.west, x.east, x.north}) {
        EXPECT_GT(counts[exit], 150) << exit->Owner().Name();
        EXPECT_LT(counts[exit], 250) << exit->Owner().Name();
    }
}

TEST(RouteChoice, TheExitFixesDirectionStatusAndRoadKind) {
    AtJunction x;
    struct Expect {
        NodeConnector* exit;
        WayMove move;
        const char* status;
        bool oneWay;
    };
    const Expect table[] = {
        {x.west, WayMove::Left, "NextPoint", true},         // "3": the path ends here, drive towards previous
        {x.east, WayMove::Right, "PreviousPoint", false},   // "1": the path starts here
        {x.north, WayMove::Right, "PreviousPoint", false},  // "0"
    };
    int seen = 0;
    for (int i = 0; i < 200 && seen != 7; ++i) {
        NodeConnector* exit = x.car->RandomWay(x.j, 4);
        for (int k = 0; k < 3; ++k) {
            if (table[k].exit != exit) continue;
            seen |= 1 << k;
            EXPECT_EQ(x.car->wayMove, table[k].move) << exit->Owner().Name();
            EXPECT_EQ(x.car->myStatus, table[k].status) << exit->Owner().Name();
            EXPECT_EQ(x.car->oneWay, table[k].oneWay) << exit->Owner().Name();
            EXPECT_EQ(x.car->randomWays, k == 0 ? 1 : k == 1 ? 3 : 4);
        }
    }
    EXPECT_EQ(seen, 7);
}

TEST(RouteChoice, OneEntranceKeepsTheConnectorAndMissingEntrancesAreNeverChosen) {
    AtJunction x;
    EXPECT_EQ(x.car->RandomWay(x.j, 1), x.j);
    // Only the entry and one other entrance exist: the other one every time, never a hang.
    x.junction->nodeConnector[0] = nullptr;
    x.junction->nodeConnector[2] = nullptr;
    for (int i = 0; i < 20; ++i) EXPECT_EQ(x.car->RandomWay(x.j, 4), x.north);
    x.junction->nodeConnector[3] = nullptr;
    EXPECT_EQ(x.car->RandomWay(x.j, 4), x.j);
}

TEST(RouteChoice, AnEntranceNotNamedByItsNumberCannotBeChosen) {
    AtJunction x;
    x.west->Owner().SetName("west");
    Engine::LogCapture log;
    for (int i = 0; i < 100; ++i) EXPECT_NE(x.car->RandomWay(x.j, 4), x.west);
    EXPECT_TRUE(log.Contains("is not named by its number"));
}

TEST(Route, APointCountsAsReachedWithinNextNodeDistance) {
    for (const auto& [gap, reached] : {std::pair{9.9f, true}, std::pair{10.1f, false}}) {
        Crossing x;
        x.Car({0.0f, 0.5f, -15.5f - gap}, 0.0f, x.southInner, x.south, WayMove::Right, "PreviousPoint");
        x.world.Tick(0.0f);
        x.car->AIControl();
        EXPECT_EQ(x.car->currentNodeConnector.Get(), reached ? x.south : x.southInner) << gap;
        // Reached: on towards the junction; else still the same target.
        EXPECT_EQ(x.car->nextNodeConnector.Get(), reached ? x.j : x.south) << gap;
        EXPECT_EQ(x.car->lastNodeConnector.Get(), reached ? x.south : x.southInner) << gap;
    }
}

TEST(Route, TheLastPointBeforeTheJunctionHoldsTheCarUnlessGreen) {
    struct Case {
        int trafficMode;
        const char* myStatus;
        bool held;
    };
    const Case cases[] = {
        {1, "PreviousPoint", false}, {2, "PreviousPoint", true}, {3, "PreviousPoint", true}, {3, "NextPoint", false}};
    for (const Case& c : cases) {
        Crossing x;
        x.Car({3.5f, 0.0f, -20.0f}, 0.0f, x.south, x.south, WayMove::Right, c.myStatus);
        x.world.Tick(0.0f);
        Crossing::N(x.south).trafficMode = c.trafficMode;
        x.car->AIControl();
        EXPECT_EQ(x.car->trafficStop, c.held) << c.trafficMode << " " << c.myStatus;
        EXPECT_EQ(x.car->slowDownReservations[1], c.held) << c.trafficMode << " " << c.myStatus;
        EXPECT_EQ(x.car->AIBrake, c.held) << c.trafficMode << " " << c.myStatus;
        // The next route step lets go again until it looks at the signal anew.
        Crossing::N(x.south).trafficMode = 1;
        x.car->AIControl();
        EXPECT_FALSE(x.car->trafficStop);
    }
}

TEST(Route, AHeldCarCoastsToAHaltAndDrivesOnAtGreen) {
    Crossing x;
    x.Car({3.5f, 0.0f, -20.0f}, 0.0f, x.south, x.south, WayMove::Right, "PreviousPoint");
    x.hero->GetTransform().SetPosition({3.5f, 0.0f, -60.0f});  // near: the brain runs every frame
    x.Frames(29);                                              // up to the brain's first run
    Crossing::N(x.south).trafficMode = 3;
    x.Frames(30);
    EXPECT_EQ(x.car->currentFwdSpeed, 0.0f);  // -10 per second: from 1 to 0 in 0.1 s
    EXPECT_EQ(x.car->AIAccel, 0.0f);
    Crossing::N(x.south).trafficMode = 1;
    x.Frames(30);
    EXPECT_FLOAT_EQ(x.car->currentFwdSpeed, x.car->forwardSpeed);
    EXPECT_FLOAT_EQ(x.car->AIAccel, x.car->forwardSpeed / 50.0f);
}

TEST(LaneOffset, DrawnWithinTheRoadsRangeAndOnlyWhenTheWidthChanges) {
    struct Case {
        bool oneWay;
        float width;
        float low, high;
    };
    const Case cases[] = {{false, 5.0f, 3.0f, 5.0f},
                          {false, 2.0f, 3.0f, 3.0f},    // narrower than 3 m: always 3 m
                          {false, 25.0f, 3.0f, 20.0f},  // at most 20 m
                          {true, 5.0f, -5.0f, 5.0f}};   // one-way: either side of the line
    for (const Case& c : cases) {
        Crossing x;
        x.Car({0, 0, 0}, 0.0f, x.south, x.south, WayMove::Right, "PreviousPoint");
        x.world.Tick(0.0f);
        x.car->oneWay = c.oneWay;
        Node& n = Crossing::N(x.south);
        n.widthDistance = c.width;
        float lo = 1e9f, hi = -1e9f;
        for (int i = 0; i < 300; ++i) {
            x.car->maxWidthDistance = -1.0f;  // force a new draw
            x.car->widthDistanceRefrash(&n);
            lo = std::min(lo, x.car->widthDistance);
            hi = std::max(hi, x.car->widthDistance);
        }
        EXPECT_GE(lo, c.low) << c.width << (c.oneWay ? " one-way" : "");
        EXPECT_LE(hi, c.high) << c.width << (c.oneWay ? " one-way" : "");
        EXPECT_NEAR(lo, c.low, (c.high - c.low) * 0.05f + 1e-4f) << c.width;
        EXPECT_NEAR(hi, c.high, (c.high - c.low) * 0.05f + 1e-4f) << c.width;
        if (c.width >= 3.0f && c.width <= 20.0f) {
            const float kept = x.car->widthDistance;
            for (int i = 0; i < 20; ++i) x.car->widthDistanceRefrash(&n);
            EXPECT_EQ(x.car->widthDistance, kept) << "no new draw while the width stays";
        }
    }
}

TEST(LaneOffset, AJunctionExitDrawsANewOffsetForTheSameWidth) {
    AtJunction x;
    x.car->widthDistanceRefrash(&Crossing::N(x.south));
    const float before = x.car->maxWidthDistance;
    bool changed = false;
    for (int i = 0; i < 10 && !changed; ++i) {
        const float w = x.car->widthDistance;
        x.car->RandomWay(x.j, 4);
        changed = x.car->widthDistance != w;
        EXPECT_EQ(x.car->maxWidthDistance, before);  // lowered by 0.1 and refreshed back to the width
    }
    EXPECT_TRUE(changed);
}

}  // namespace
}  // namespace TrafficTest
