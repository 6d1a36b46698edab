/*
 * Creation rebuilds the list from the Node components found under the owner, and random picks
 * index into it.
 */
#include "game/vehicles/TrafficNodes.h"

#include "game/vehicles/Node.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace App::Vehicles {

void TrafficNodes::OnCreate() {
    nodes.clear();
    for (Node* n : Owner().GetComponentsInChildren<Node>(true)) nodes.emplace_back(n);
    if (nodes.empty()) Engine::Log::Error("No node found!");
}

Node* TrafficNodes::GetRandomNode() {
    if (nodes.empty()) return nullptr;
    // The index relies on Range leaving out its upper bound: 3 nodes give Range(0, 3), so k is 0,
    // 1 or 2.
    const int k = GetRandom().Range(0, static_cast<int>(nodes.size()));
    return nodes[static_cast<size_t>(k)].Get();
}

}  // namespace App::Vehicles
