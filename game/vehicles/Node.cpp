#include "game/vehicles/Node.h"

#include "game/vehicles/NodeConnector.h"
#include "game/vehicles/WaysControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace App::Vehicles {

void Node::OnCreate() {
    if (!previousNodeConnector)
        Engine::Log::Error("previousNode is missing on : {} Node {}", parentPath, Owner().Name());
    NodeConnector* next = nextNodeConnector.Get();
    if (!next) {
        Engine::Log::Error("NextNode is missing on : {} Node {}", parentPath, Owner().Name());
        return;
    }
    // The junction's connector may not have run its own creation yet: ask its object.
    const bool junction = next->waysControl || next->Owner().GetComponent<WaysControl>() != nullptr;
    nodeState = junction ? NodeStateNextPoint : NodeStatePreviousPoint;
}

}  // namespace App::Vehicles
