#pragma once
// The scene service that lists every traffic point (the Node components among its children), for
// placing street vehicles.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace App::Vehicles {

class Node;

class TrafficNodes : public Engine::Component {
public:
    std::vector<Engine::Handle<Node>> nodes;

    // Collects the nodes; logs "No node found!" when there is none.
    void OnCreate() override;
    // A node drawn uniformly from `nodes` with the world's random stream; none when the list is empty.
    Node* GetRandomNode();
};

}  // namespace App::Vehicles
