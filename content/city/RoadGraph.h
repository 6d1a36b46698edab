#pragma once
// The traffic road graph as plain data: path points chained into paths, and junctions whose entrances
// are the end points of paths. Street traffic builds its Node / NodeConnector / WaysControl components
// from this.
//
// Conventions (what the driving logic relies on):
// - A path runs from its first point to its last; "next" is towards the last point. The first point's
//   previous connector is the junction at the path's start, the last point's next connector the junction
//   at its end.
// - A junction entrance is named by the direction a vehicle takes when it leaves the junction through
//   it: an entrance that is the first point of its path (leaving means driving towards "next") is named
//   "0" or "1"; one that is the last point of its path (leaving means driving towards "previous") is
//   named "2" or "3".
// - Entrance slot i (0-based) of a junction is its entrance i+1; phase masks use bit i for slot i.
#include "engine/core/MathUtil.h"

#include <string>
#include <vector>

namespace Content::City {

struct GraphNode {
    int id = -1;
    Engine::Vec3 position{0.0f};  // metres, a little above the road surface
    int path = -1;                // index into RoadGraph::paths
    int previous = -1;            // neighbouring point towards the path's start, or -1 at the start
    int next = -1;                // neighbouring point towards the path's end, or -1 at the end
    int previousJunction = -1;    // junction at the path's start (first point only), else -1
    int nextJunction = -1;        // junction at the path's end (last point only), else -1
    float widthDistance = 5.0f;   // metres, lane offset range to the right of the centre line
    bool twoWay = true;
    bool onCurve = false;  // the point lies on a bend (placed more densely)
    std::string name;      // object name: the entrance name for junction entrances, else "Node k"
};

struct GraphPath {
    std::string name;        // "Path k"; used in the node messages of street traffic
    std::vector<int> nodes;  // node ids, first to last
};

struct JunctionEntrance {
    int node = -1;    // the entrance point (first or last point of a path)
    int wayMode = 1;  // 1 = the road behind the entrance is two-way, 0 = one-way
};

struct GraphJunction {
    int id = -1;
    std::string name;                         // "Junction k"
    Engine::Vec3 position{0.0f};              // the junction connector, metres
    std::vector<JunctionEntrance> entrances;  // slots, at most 4
    bool signals = false;                     // the junction has traffic lights
    std::vector<int> phaseMasks;              // one bit mask per phase (bit i = slot i gets green)
    float greenTime = 0.0f;                   // seconds of green per phase
};

struct RoadGraph {
    std::vector<GraphNode> nodes;
    std::vector<GraphPath> paths;
    std::vector<GraphJunction> junctions;

    // Id of the point of `node` in the direction of travel (+1 next, -1 previous), or -1 at a path end.
    int Neighbour(int node, int direction) const {
        const GraphNode& n = nodes[static_cast<size_t>(node)];
        return direction > 0 ? n.next : n.previous;
    }
    // Slot of the entrance `node` in junction j, or -1.
    int SlotOf(int junction, int node) const;
};

}  // namespace Content::City
