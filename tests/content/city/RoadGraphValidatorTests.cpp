/*
 * Builds a small, valid road graph and checks that ValidateRoadGraph reports nothing for it, then
 * damages copies of it and checks what is reported. Loop makes the sound graph, and the test cases
 * refer to its points and junctions by fixed numbers, so its build order is part of what they rely
 * on. One table-driven test applies a single kind of damage per row and looks for a problem with
 * the right rule and place. The remaining tests cover the wording of a problem, a second loop that
 * cannot be reached, and ids outside the arrays.
 */
#include "content/city/RoadGraphValidator.h"

#include <gtest/gtest.h>

#include <functional>

namespace Content::City {
namespace {

// Four junctions on the corners of a 100 m square, joined anticlockwise by four straight paths of seven
// points each (11.5 m apart, 15.5 m from the corners). Each junction has one path end ("2") and one
// path start ("0").
RoadGraph Loop(Engine::Vec3 origin = Engine::Vec3(0.0f)) {
    RoadGraph g;
    const Engine::Vec3 corners[4] = {{0, 0.5f, 0}, {100, 0.5f, 0}, {100, 0.5f, 100}, {0, 0.5f, 100}};
    for (int j = 0; j < 4; ++j) {
        GraphJunction junction;
        junction.id = j;
        junction.name = "Junction " + std::to_string(j);
        junction.position = origin + corners[j];
        g.junctions.push_back(junction);
    }
    // Path p runs from junction p to junction (p + 1) % 4, so path 3 closes the ring back to
    // junction 0. Points are numbered straight through: path p owns ids 7p to 7p + 6.
    for (int p = 0; p < 4; ++p) {
        int a = p, b = (p + 1) % 4;
        GraphPath path;
        path.name = "Path " + std::to_string(p);
        // Dividing by 100 gives a unit vector only because the sides are 100 m long; another side
        // length in corners needs another divisor here.
        Engine::Vec3 dir = (corners[b] - corners[a]) / 100.0f;
        for (int k = 0; k < 7; ++k) {
            GraphNode n;
            n.id = static_cast<int>(g.nodes.size());
            // k = 0 lies 15.5 m along the side and k = 6 at 15.5 + 69 = 84.5 m, which leaves the
            // same 15.5 m to the far corner.
            n.position = origin + corners[a] + dir * (15.5f + 11.5f * static_cast<float>(k));
            n.path = p;
            n.name = "Node " + std::to_string(k);
            if (k > 0) {
                n.previous = n.id - 1;
                // The new point is not in the vector yet, so back() is still the point before it.
                g.nodes.back().next = n.id;
            }
            path.nodes.push_back(n.id);
            g.nodes.push_back(n);
        }
        // These references are taken after the path's last push_back into nodes, because growing
        // the vector could move the points and leave them dangling.
        GraphNode& first = g.nodes[static_cast<size_t>(path.nodes.front())];
        GraphNode& last = g.nodes[static_cast<size_t>(path.nodes.back())];
        first.previousJunction = a;
        first.name = "0";
        last.nextJunction = b;
        last.name = "2";
        // Junctions 1 to 3 list the arriving path's end first and the leaving path's start second,
        // since the arriving path is built first. Junction 0 has them the other way round. The
        // cases that erase begin() depend on this order.
        g.junctions[static_cast<size_t>(a)].entrances.push_back({first.id, 1});
        g.junctions[static_cast<size_t>(b)].entrances.push_back({last.id, 1});
        g.paths.push_back(path);
    }
    return g;
}

TEST(RoadGraphValidator, AcceptsAWellFormedLoop) {
    RoadGraph g = Loop();
    auto problems = ValidateRoadGraph(g);
    EXPECT_TRUE(problems.empty()) << DescribeProblems(problems);
}

// One way to spoil a fresh Loop, with the problem it must cause. A node or junction of -1 is not
// compared, so any value there matches.
struct BrokenCase {
    const char* name;
    std::function<void(RoadGraph&)> breakIt;
    GraphRule rule;
    int node;      // the point that must be named, or -1
    int junction;  // the junction that must be named, or -1
};

// Path 0 holds points 0..6, path 1 points 7..13; junction 1 joins point 6 (end of path 0) and 7.
const BrokenCase brokenCases[] = {
    {"path end without its junction",
     [](RoadGraph& g) {
         // The link is cut on both sides, in the point and in the junction's list, so the two
         // still agree and only the loose end is left.
         g.nodes[6].nextJunction = -1;
         g.junctions[1].entrances.erase(g.junctions[1].entrances.begin());
     },
     GraphRule::DeadEnd, 6, -1},
    {"junction with one entrance",
     [](RoadGraph& g) {
         // Path 1 now ends at the junction it started from, so junction 2 keeps only the start of path 2.
         g.nodes[13].nextJunction = 1;
         // The first entry of junction 2 is point 13, the end of path 1; point 14, the start of
         // path 2, stays as its only entrance.
         g.junctions[2].entrances.erase(g.junctions[2].entrances.begin());
         g.junctions[1].entrances.push_back({13, 1});
     },
     GraphRule::DeadEnd, -1, 2},
    {"junction pointed at but not listing the point",
     [](RoadGraph& g) { g.junctions[1].entrances.erase(g.junctions[1].entrances.begin()); }, GraphRule::DeadEnd, 6, -1},
    {"start entrance named like an end", [](RoadGraph& g) { g.nodes[7].name = "2"; }, GraphRule::EntranceName, 7, -1},
    {"end entrance named like a start", [](RoadGraph& g) { g.nodes[6].name = "1"; }, GraphRule::EntranceName, 6, -1},
    {"entrance named by its slot number", [](RoadGraph& g) { g.nodes[6].name = "4"; }, GraphRule::EntranceName, 6, -1},
    {"entrance name not a number", [](RoadGraph& g) { g.nodes[7].name = "Node 0"; }, GraphRule::EntranceName, 7, -1},
    {"points too far apart", [](RoadGraph& g) { g.nodes[3].position.x += 5.0f; }, GraphRule::Spacing, 2, -1},
    {"points too close", [](RoadGraph& g) { g.nodes[3].position.x = g.nodes[2].position.x + 5.0f; }, GraphRule::Spacing,
     2, -1},
    {"point sunk into the road", [](RoadGraph& g) { g.nodes[4].position.y = 0.0f; }, GraphRule::Height, 4, -1},
    {"point floating above the road", [](RoadGraph& g) { g.nodes[4].position.y = 3.0f; }, GraphRule::Height, 4, -1},
    {"connector next to an entrance", [](RoadGraph& g) { g.junctions[1].position.x -= 6.0f; },
     GraphRule::ConnectorDistance, 6, 1},
    {"signal phase naming a missing entrance",
     [](RoadGraph& g) {
         g.junctions[1].signals = true;
         // Junction 1 has two entrances, bits 0 and 1. The mask 0b110 also sets bit 2, which has
         // no entrance behind it.
         g.junctions[1].phaseMasks = {0b01, 0b110};
         g.junctions[1].greenTime = 10.0f;
     },
     GraphRule::Signals, -1, 1},
    {"signal never giving an entrance green",
     [](RoadGraph& g) {
         g.junctions[1].signals = true;
         // Both phases set bit 0 only, so the second entrance, point 7, is in no phase. The green
         // time is set so that it is not what is wrong here.
         g.junctions[1].phaseMasks = {0b01, 0b01};
         g.junctions[1].greenTime = 10.0f;
     },
     GraphRule::Signals, -1, 1},
    {"signal without green time",
     [](RoadGraph& g) {
         g.junctions[1].signals = true;
         // The two phases cover both entrances; greenTime is deliberately left untouched, as it is
         // the subject of this case.
         g.junctions[1].phaseMasks = {0b01, 0b10};
     },
     GraphRule::Signals, -1, 1},
    {"path of a single point",
     [](RoadGraph& g) {
         // Path 0 shrinks to its last point, which now also starts it.
         for (int k = 0; k < 6; ++k) g.nodes[static_cast<size_t>(k)].path = 0;
         g.paths[0].nodes = {6};
         g.nodes[6].previous = -1;
         // Point 6 keeps its nextJunction of 1, so it is now both the start and the end of path 0.
         g.nodes[6].previousJunction = 0;
     },
     GraphRule::Structure, 6, -1},
};

// One defect may break several rules at once, so a single matching problem is enough and further
// ones do not fail the case.
TEST(RoadGraphValidator, NamesTheOffenderOfEachBrokenGraph) {
    for (const BrokenCase& c : brokenCases) {
        SCOPED_TRACE(c.name);
        RoadGraph g = Loop();
        c.breakIt(g);
        auto problems = ValidateRoadGraph(g);
        bool found = false;
        for (const GraphProblem& p : problems)
            if (p.rule == c.rule && (c.node < 0 || p.node == c.node) && (c.junction < 0 || p.junction == c.junction))
                found = true;
        EXPECT_TRUE(found) << "expected a [" << GraphRuleName(c.rule) << "] problem at node " << c.node
                           << " / junction " << c.junction << ", got:\n"
                           << DescribeProblems(problems);
    }
}

TEST(RoadGraphValidator, ProblemTextNamesPathAndPoint) {
    RoadGraph g = Loop();
    // Point 9 is 7 + 2, the third point of path 1, raised from 0.5 to 4.0. The list must hold
    // exactly one problem, so this change must not trip a second rule.
    g.nodes[9].position.y = 4.0f;  // path 1, point 2
    auto problems = ValidateRoadGraph(g);
    ASSERT_EQ(problems.size(), 1u) << DescribeProblems(problems);
    EXPECT_NE(problems[0].text.find("Path 1 point \"Node 2\""), std::string::npos) << problems[0].text;
}

// Both loops are valid in themselves, so the missing link between them is the only fault. The
// second one's ids are moved up by 28 points, 4 paths and 4 junctions to match their places in the
// joined vectors.
TEST(RoadGraphValidator, FindsAnUnreachableIsland) {
    RoadGraph a = Loop(), b = Loop({500, 0, 0});
    // Append b with shifted ids.
    int nOff = static_cast<int>(a.nodes.size()), pOff = static_cast<int>(a.paths.size()),
        jOff = static_cast<int>(a.junctions.size());
    for (GraphNode n : b.nodes) {
        n.id += nOff;
        n.path += pOff;
        // A link of -1 means none and must stay so; shifted by 28 it would become 27, a real point
        // of the first loop.
        for (int* link : {&n.previous, &n.next})
            if (*link >= 0) *link += nOff;
        for (int* j : {&n.previousJunction, &n.nextJunction})
            if (*j >= 0) *j += jOff;
        a.nodes.push_back(n);
    }
    for (GraphPath p : b.paths) {
        for (int& id : p.nodes) id += nOff;
        a.paths.push_back(p);
    }
    for (GraphJunction j : b.junctions) {
        j.id += jOff;
        for (auto& e : j.entrances) e.node += nOff;
        a.junctions.push_back(j);
    }
    auto problems = ValidateRoadGraph(a);
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems[0].rule, GraphRule::Connectivity);
    // Ids from 28 up belong to the appended loop, so the problem must name the island and not the
    // loop that came first.
    EXPECT_GE(problems[0].node, nOff);
}

// The graph has 28 points, so 999 is past the end and -5 before the start. Both must be reported,
// and no problem of another rule may appear beside them, as those rules would have to follow the
// bad ids.
TEST(RoadGraphValidator, BadIdsStopBeforeIndexingOutOfRange) {
    RoadGraph g = Loop();
    g.nodes[3].next = 999;
    g.junctions[0].entrances.push_back({-5, 1});
    auto problems = ValidateRoadGraph(g);
    ASSERT_GE(problems.size(), 2u);
    for (const GraphProblem& p : problems) EXPECT_EQ(p.rule, GraphRule::Structure) << p.text;
}

}  // namespace
}  // namespace Content::City
