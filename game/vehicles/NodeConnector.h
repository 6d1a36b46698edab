#pragma once
// The handle street vehicles aim at: one on every traffic point (with its Node) and one on every
// junction (with its WaysControl). The object's name is the entrance number within a junction ("0".."3"
// in the city; the driving logic parses it as an integer).
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace App::Vehicles {

class Node;
class WaysControl;

class NodeConnector : public Engine::Component {
public:
    Engine::Handle<WaysControl> waysControl;  // none for a plain path point
    Engine::Handle<Node> node;                // none for a junction

    // Fills whichever of the two the builder left unset from the same object.
    void OnCreate() override;
};

}  // namespace App::Vehicles
