#pragma once
// The direction a street vehicle follows along a path of traffic nodes.
namespace App::Vehicles {

enum class WayMove {
    Center = 1,  // stays on the current point
    Right = 2,   // towards each node's next node
    Left = 3,    // towards each node's previous node
};

const char* WayMoveName(WayMove move);

}  // namespace App::Vehicles
