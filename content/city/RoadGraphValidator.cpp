/*
 * Tests a road graph against the rules street traffic depends on and gathers a problem record for
 * what breaks them. ValidateRoadGraph runs one Checker, whose steps go from basic to derived
 * because the later ones use stored ids directly as indexes. A bad id therefore ends the run
 * early, and reachability is tried once the earlier steps have found nothing. Problems collect in
 * one shared list in the order found, with text ready for a log; the graph is read but not
 * changed. RoadGraph::SlotOf is also defined here and serves the check that path ends and
 * junctions agree.
 */
#include "content/city/RoadGraphValidator.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include <charconv>
#include <cmath>
#include <queue>

namespace Content::City {

// Searches from slot 0 upwards, so a node listed twice yields its lowest slot. An out-of-range
// junction gives -1 too, the same answer as a junction that does not list the node.
int RoadGraph::SlotOf(int junction, int node) const {
    if (junction < 0 || junction >= static_cast<int>(junctions.size())) return -1;
    const auto& e = junctions[static_cast<size_t>(junction)].entrances;
    for (size_t i = 0; i < e.size(); ++i)
        if (e[i].node == node) return static_cast<int>(i);
    return -1;
}

const char* GraphRuleName(GraphRule rule) {
    // There is no default case, so a compiler that warns about unhandled enumerators points here
    // when a rule is added.
    switch (rule) {
        case GraphRule::Structure: return "structure";
        case GraphRule::DeadEnd: return "dead end";
        case GraphRule::Spacing: return "spacing";
        case GraphRule::Height: return "height";
        case GraphRule::EntranceName: return "entrance name";
        case GraphRule::ConnectorDistance: return "connector distance";
        case GraphRule::Signals: return "signals";
        case GraphRule::Connectivity: return "connectivity";
    }
    return "?";
}

namespace {

// Keeps references to the graph and the rules, so both must outlive the object.
class Checker {
public:
    Checker(const RoadGraph& graph, const RoadGraphRules& rules) : g(graph), r(rules) {}

    std::vector<GraphProblem> Run() {
        if (!CheckIds()) return out;  // the rest would index out of range
        CheckPaths();
        CheckJunctions();
        // The search follows the stored links. If those are already known to be faulty, an
        // unreachable point could be a mere consequence of a problem reported above.
        if (out.empty()) CheckConnectivity();
        return out;
    }

private:
    const RoadGraph& g;
    const RoadGraphRules& r;
    std::vector<GraphProblem> out;

    bool ValidNode(int id) const { return id >= 0 && id < static_cast<int>(g.nodes.size()); }
    bool ValidJunction(int id) const { return id >= 0 && id < static_cast<int>(g.junctions.size()); }

    // Assumes nothing about the id or its path index, because CheckIds calls it while both are
    // still unproven. Node 14, named "Node 2" on "Path 3", becomes: Path 3 point "Node 2" (#14).
    std::string NodeName(int id) const {
        if (!ValidNode(id)) return fmt::format("node #{}", id);
        const GraphNode& n = g.nodes[static_cast<size_t>(id)];
        std::string path = n.path >= 0 && n.path < static_cast<int>(g.paths.size())
                               ? g.paths[static_cast<size_t>(n.path)].name
                               : fmt::format("(path #{})", n.path);
        return fmt::format("{} point \"{}\" (#{})", path, n.name, id);
    }
    std::string JunctionName(int id) const {
        if (!ValidJunction(id)) return fmt::format("junction #{}", id);
        return fmt::format("{} (#{})", g.junctions[static_cast<size_t>(id)].name, id);
    }

    // The braces fill GraphProblem in its declared order: rule, node, junction, text. A node
    // problem leaves the junction at -1.
    template <class... A>
    void AtNode(GraphRule rule, int node, fmt::format_string<A...> f, A&&... a) {
        out.push_back({rule, node, -1, NodeName(node) + ": " + fmt::format(f, std::forward<A>(a)...)});
    }
    // The junction comes before the node here, the reverse of GraphProblem; pass -1 as the node
    // when no single entrance is at fault.
    template <class... A>
    void AtJunction(GraphRule rule, int j, int node, fmt::format_string<A...> f, A&&... a) {
        out.push_back({rule, node, j, JunctionName(j) + ": " + fmt::format(f, std::forward<A>(a)...)});
    }

    // Proves that ids can serve as indexes: they must be in range, and a node's or junction's own
    // id must equal its position. It goes on after a fault, so one run can list several.
    bool CheckIds() {
        bool ok = true;
        for (size_t i = 0; i < g.nodes.size(); ++i) {
            const GraphNode& n = g.nodes[i];
            int id = static_cast<int>(i);
            if (n.id != id) {
                AtNode(GraphRule::Structure, id, "id {} does not match its index", n.id);
                ok = false;
            }
            if (n.path < 0 || n.path >= static_cast<int>(g.paths.size())) {
                AtNode(GraphRule::Structure, id, "belongs to no path");
                ok = false;
            }
            // -1 is the legal value for no neighbour. Whether an existing neighbour is the right
            // one is left to CheckPaths.
            for (int link : {n.previous, n.next})
                if (link != -1 && !ValidNode(link)) {
                    AtNode(GraphRule::Structure, id, "links to missing point #{}", link);
                    ok = false;
                }
            for (int j : {n.previousJunction, n.nextJunction})
                if (j != -1 && !ValidJunction(j)) {
                    AtNode(GraphRule::Structure, id, "links to missing junction #{}", j);
                    ok = false;
                }
        }
        for (size_t p = 0; p < g.paths.size(); ++p)
            for (int id : g.paths[p].nodes)
                if (!ValidNode(id)) {
                    out.push_back({GraphRule::Structure, -1, -1,
                                   fmt::format("{}: lists missing point #{}", g.paths[p].name, id)});
                    ok = false;
                }
        for (size_t j = 0; j < g.junctions.size(); ++j) {
            int jid = static_cast<int>(j);
            if (g.junctions[j].id != jid) {
                AtJunction(GraphRule::Structure, jid, -1, "id {} does not match its index", g.junctions[j].id);
                ok = false;
            }
            for (const JunctionEntrance& e : g.junctions[j].entrances)
                if (!ValidNode(e.node)) {
                    AtJunction(GraphRule::Structure, jid, -1, "entrance names missing point #{}", e.node);
                    ok = false;
                }
        }
        return ok;
    }

    // Takes the order of a path's list as the truth and compares the nodes' links with it. For a
    // list 4, 5, 6, point 5 must have previous 4 and next 6, while 4 has previous -1 and 6 has
    // next -1. A point listed twice cannot match both places, so repeats show up as link faults.
    void CheckPaths() {
        for (size_t p = 0; p < g.paths.size(); ++p) {
            const GraphPath& path = g.paths[p];
            if (path.nodes.size() < 2) {
                out.push_back(
                    {GraphRule::Structure, path.nodes.empty() ? -1 : path.nodes[0], -1,
                     fmt::format("{}: has {} point(s); a path needs at least two", path.name, path.nodes.size())});
                continue;
            }
            for (size_t k = 0; k < path.nodes.size(); ++k) {
                int id = path.nodes[k];
                const GraphNode& n = g.nodes[static_cast<size_t>(id)];
                if (n.path != static_cast<int>(p))
                    AtNode(GraphRule::Structure, id, "is listed by {} but says it belongs elsewhere", path.name);
                int wantPrev = k == 0 ? -1 : path.nodes[k - 1];
                int wantNext = k + 1 == path.nodes.size() ? -1 : path.nodes[k + 1];
                if (n.previous != wantPrev)
                    AtNode(GraphRule::Structure, id, "previous point is #{}, the path has #{}", n.previous, wantPrev);
                if (n.next != wantNext)
                    AtNode(GraphRule::Structure, id, "next point is #{}, the path has #{}", n.next, wantNext);
                // Junction links belong at the two ends: one behind the first point, one ahead of
                // the last. A missing one is a dead end, one on any other point a structure fault.
                if (k == 0 && n.previousJunction == -1)
                    AtNode(GraphRule::DeadEnd, id, "first point of the path has no junction behind it");
                if (k + 1 == path.nodes.size() && n.nextJunction == -1)
                    AtNode(GraphRule::DeadEnd, id, "last point of the path has no junction ahead of it");
                if (k != 0 && n.previousJunction != -1)
                    AtNode(GraphRule::Structure, id, "has a junction behind it but is not the first point");
                if (k + 1 != path.nodes.size() && n.nextJunction != -1)
                    AtNode(GraphRule::Structure, id, "has a junction ahead of it but is not the last point");
                // Both limits are allowed values. Under the default rules a point at y = 1.2
                // stands 1.2 m up, over the 1.0 m limit, and is reported.
                float h = n.position.y - r.surfaceY;
                if (h < r.minHeight || h > r.maxHeight)
                    AtNode(GraphRule::Height, id, "stands {:.2f} m above the road ({:.2f}-{:.2f} m)", h, r.minHeight,
                           r.maxHeight);
                if (n.widthDistance <= 0.0f)
                    AtNode(GraphRule::Structure, id, "width distance {:.2f} m is not positive", n.widthDistance);
                // A gap is measured from its earlier point, so the last point has none. The
                // distance is a straight line in 3D, on a bend a little shorter than the arc
                // between the points.
                if (wantNext != -1) {
                    float d = glm::distance(n.position, g.nodes[static_cast<size_t>(wantNext)].position);
                    if (d < r.minSpacing || d > r.maxSpacing)
                        AtNode(GraphRule::Spacing, id, "next point is {:.1f} m away ({:.0f}-{:.0f} m)", d, r.minSpacing,
                               r.maxSpacing);
                }
            }
        }
        // The loop above goes from lists to nodes; this one goes from nodes to lists and finds a
        // node whose path does not contain it.
        for (size_t i = 0; i < g.nodes.size(); ++i) {
            const GraphNode& n = g.nodes[i];
            if (n.path < 0) continue;
            const auto& list = g.paths[static_cast<size_t>(n.path)].nodes;
            bool listed = false;
            for (int id : list) listed = listed || id == static_cast<int>(i);
            if (!listed) AtNode(GraphRule::Structure, static_cast<int>(i), "is not listed by its path");
        }
    }

    // Accepts a string that is one whole decimal integer. "Node 3" fails at its first letter; "1a"
    // yields 1 but is rejected because ptr stops before the end.
    static bool ParseName(const std::string& s, int& value) {
        auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
        return ec == std::errc() && ptr == s.data() + s.size();
    }

    void CheckJunctions() {
        for (size_t jj = 0; jj < g.junctions.size(); ++jj) {
            const GraphJunction& j = g.junctions[jj];
            int jid = static_cast<int>(jj);
            if (j.entrances.size() < 2)
                AtJunction(GraphRule::DeadEnd, jid, j.entrances.empty() ? -1 : j.entrances[0].node,
                           "has {} entrance(s); a vehicle could not leave it", j.entrances.size());
            if (j.entrances.size() > 4)
                AtJunction(GraphRule::Structure, jid, -1, "has {} entrances; at most 4", j.entrances.size());
            for (size_t s = 0; s < j.entrances.size(); ++s) {
                int id = j.entrances[s].node;
                const GraphNode& n = g.nodes[static_cast<size_t>(id)];
                // Looking back at earlier slots reports a repeat at the later slot, not at both.
                for (size_t t = 0; t < s; ++t)
                    if (j.entrances[t].node == id)
                        AtJunction(GraphRule::Structure, jid, id, "lists {} twice", NodeName(id));
                bool leavesForward = n.previousJunction == jid;  // first point: leaving drives towards "next"
                bool leavesBackward = n.nextJunction == jid;     // last point: leaving drives towards "previous"
                // Without a link back to this junction the exit direction is unknown, so the name,
                // distance and way mode checks below are skipped.
                if (!leavesForward && !leavesBackward) {
                    AtJunction(GraphRule::Structure, jid, id, "entrance {} does not end its path at this junction",
                               NodeName(id));
                    continue;
                }
                // The exit direction fixes the permitted names, so a last point named "1" parses
                // but is still reported. A node that claims both directions has no valid name.
                int value = -1;
                bool parsed = ParseName(n.name, value);
                bool good = parsed && (leavesForward && !leavesBackward   ? (value == 0 || value == 1)
                                       : leavesBackward && !leavesForward ? (value == 2 || value == 3)
                                                                          : false);
                if (!good)
                    AtNode(GraphRule::EntranceName, id,
                           "entrance of {} is named \"{}\"; leaving through it drives towards {}, so it must be {}",
                           j.name, n.name, leavesForward ? "next" : "previous",
                           leavesForward ? "\"0\" or \"1\"" : "\"2\" or \"3\"");
                float d = glm::distance(j.position, n.position);
                if (d < r.minConnectorDistance)
                    AtJunction(GraphRule::ConnectorDistance, jid, id,
                               "connector is {:.1f} m from entrance {} (at least {:.0f} m)", d, NodeName(id),
                               r.minConnectorDistance);
                if (j.entrances[s].wayMode != 0 && j.entrances[s].wayMode != 1)
                    AtJunction(GraphRule::Structure, jid, id, "way mode {} of slot {} is neither 0 nor 1",
                               j.entrances[s].wayMode, s + 1);
                // The way mode repeats the node's twoWay flag, and the two must agree. A mode of 2
                // counts as not two-way here, so on a two-way road it draws this problem as well
                // as the one above.
                if ((j.entrances[s].wayMode == 1) != n.twoWay)
                    AtJunction(GraphRule::Structure, jid, id, "way mode of slot {} disagrees with the road of {}",
                               s + 1, NodeName(id));
            }
            // Path ends must be listed by the junction they point at.
            if (j.signals) CheckSignals(jid, j);
        }
        // The opposite direction: a path end may name a junction whose entrances lack it. The test
        // for -1 comes first because SlotOf answers -1 for that id too, which would turn an absent
        // link into a problem.
        for (size_t i = 0; i < g.nodes.size(); ++i) {
            const GraphNode& n = g.nodes[i];
            int id = static_cast<int>(i);
            if (n.previousJunction != -1 && g.SlotOf(n.previousJunction, id) < 0)
                AtNode(GraphRule::DeadEnd, id, "points back at {} which does not list it as an entrance",
                       JunctionName(n.previousJunction));
            if (n.nextJunction != -1 && g.SlotOf(n.nextJunction, id) < 0)
                AtNode(GraphRule::DeadEnd, id, "points ahead at {} which does not list it as an entrance",
                       JunctionName(n.nextJunction));
        }
    }

    void CheckSignals(int jid, const GraphJunction& j) {
        if (j.phaseMasks.size() < 2)
            AtJunction(GraphRule::Signals, jid, -1, "signals need at least two phases, has {}", j.phaseMasks.size());
        // The negated form also reports NaN, for which the comparison is false.
        if (!(j.greenTime > 0.0f))
            AtJunction(GraphRule::Signals, jid, -1, "green time {:.1f} s is not positive", j.greenTime);
        // One bit per slot: three entrances give (1 << 3) - 1 = 0b111. With masks 0b001 and 0b100,
        // covered ends as 0b101, and the last check reports 0b10, the bit of slot 1, as without
        // green.
        int all = (1 << static_cast<int>(j.entrances.size())) - 1;
        int covered = 0;
        for (size_t p = 0; p < j.phaseMasks.size(); ++p) {
            int m = j.phaseMasks[p];
            if (m == 0) AtJunction(GraphRule::Signals, jid, -1, "phase {} gives green to nobody", p + 1);
            if (m & ~all)
                AtJunction(GraphRule::Signals, jid, -1, "phase {} mask {:#b} names entrances the junction lacks", p + 1,
                           m);
            covered |= m;
        }
        if ((covered & all) != all)
            AtJunction(GraphRule::Signals, jid, -1, "entrances of mask {:#b} never get green", all & ~covered);
    }

    void CheckConnectivity() {
        if (g.nodes.empty()) return;
        // Every path is driven both ways on a two-way road, so reachability is that of the undirected graph
        // of points and junctions; one-way roads are checked in their direction of travel.
        std::vector<char> seen(g.nodes.size(), 0), seenJ(g.junctions.size(), 0);
        // Junction 0 becomes -1 and so stays distinct from node 0. Applying the same formula again
        // restores the id: 3 becomes -4, then 3.
        std::queue<int> q;  // >= 0 node, < 0 junction (-1 - id)
        q.push(0);
        seen[0] = 1;
        // Marking when pushed, not when popped, keeps a point from being queued twice. A negative
        // id means no link and is ignored, so callers can pass links untested.
        auto visitNode = [&](int id) {
            if (id >= 0 && !seen[static_cast<size_t>(id)]) {
                seen[static_cast<size_t>(id)] = 1;
                q.push(id);
            }
        };
        auto visitJ = [&](int id) {
            if (id >= 0 && !seenJ[static_cast<size_t>(id)]) {
                seenJ[static_cast<size_t>(id)] = 1;
                q.push(-1 - id);
            }
        };
        while (!q.empty()) {
            int x = q.front();
            q.pop();
            if (x >= 0) {
                const GraphNode& n = g.nodes[static_cast<size_t>(x)];
                visitNode(n.next);
                visitJ(n.nextJunction);
                if (n.twoWay) {
                    visitNode(n.previous);
                    visitJ(n.previousJunction);
                }
            } else {
                for (const JunctionEntrance& e : g.junctions[static_cast<size_t>(-1 - x)].entrances) {
                    const GraphNode& n = g.nodes[static_cast<size_t>(e.node)];
                    // Leaving through a first point drives forward; through a last point only on a two-way road.
                    if (n.previousJunction == -1 - x || n.twoWay) visitNode(e.node);
                }
            }
        }
        for (size_t i = 0; i < g.nodes.size(); ++i)
            if (!seen[i]) {
                AtNode(GraphRule::Connectivity, static_cast<int>(i), "cannot be reached from {}", NodeName(0));
                return;  // one report per island is enough to find it
            }
    }
};

}  // namespace

// The temporary Checker is gone when this statement ends, so its references do not outlive the
// arguments, even a defaulted rules object.
std::vector<GraphProblem> ValidateRoadGraph(const RoadGraph& graph, const RoadGraphRules& rules) {
    return Checker(graph, rules).Run();
}

// No problems give an empty string. Otherwise a line reads like: [signals] Junction 2 (#2): phase
// 1 gives green to nobody.
std::string DescribeProblems(const std::vector<GraphProblem>& problems) {
    std::string s;
    for (const GraphProblem& p : problems) s += fmt::format("[{}] {}\n", GraphRuleName(p.rule), p.text);
    return s;
}

}  // namespace Content::City
