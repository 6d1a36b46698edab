#pragma once
// Checks the rules street traffic relies on and names the offending point or junction of each fault.
#include "content/city/RoadGraph.h"

#include <string>
#include <vector>

namespace Content::City {

struct RoadGraphRules {
    float minSpacing = 8.0f;  // metres between neighbouring points of a path
    float maxSpacing = 15.0f;
    float minConnectorDistance = 15.0f;  // metres from a junction connector to each of its entrances
    float surfaceY = 0.0f;               // height of the road surface, metres
    float minHeight = 0.1f;              // points stand this far above the surface, metres
    float maxHeight = 1.0f;
};

enum class GraphRule {
    Structure,          // broken links, bad ids, a path of fewer than two points
    DeadEnd,            // a path end with no junction, or a junction a vehicle cannot leave
    Spacing,            // neighbouring points too near or too far apart
    Height,             // a point not a little above the road
    EntranceName,       // an entrance not named by the exit-direction rule
    ConnectorDistance,  // a junction connector too close to an entrance
    Signals,            // phase masks that name missing entrances or leave one without green
    Connectivity,       // a part of the graph that cannot be reached from the rest
};

const char* GraphRuleName(GraphRule rule);

struct GraphProblem {
    GraphRule rule = GraphRule::Structure;
    int node = -1;      // offending point, or -1
    int junction = -1;  // offending junction, or -1
    std::string text;   // names the path and point ("Path 3 Node 2: ...") or the junction
};

std::vector<GraphProblem> ValidateRoadGraph(const RoadGraph& graph, const RoadGraphRules& rules = {});
// One line per problem, for test failures and logs.
std::string DescribeProblems(const std::vector<GraphProblem>& problems);

}  // namespace Content::City
