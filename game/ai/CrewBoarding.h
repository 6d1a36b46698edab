#pragma once
// The last leg of a crew member's job (a policeman's, a rescuer's): walk back to the door handle of his own
// vehicle and get in once the vehicle has slowed enough to be opened and he has waited `openDelay` seconds
// at it. The wait counts from the moment the door can be opened, so a vehicle that rolls on restarts it.
namespace Engine {
class Component;
}
namespace App {
class DurationTimer;
}
namespace App::Player {
class AbstractVehicleDriver;
}
namespace App::Vehicles {
class VehicleComponents;
}

namespace App::AI {

class NavmeshWalker;

// `module` gives the walk its command; `driver` is the person's driver for that vehicle (none: he only walks).
void WalkBackAndBoard(Engine::Component& module, NavmeshWalker* walker, Vehicles::VehicleComponents& vehicle,
                      Player::AbstractVehicleDriver* driver, DurationTimer& openDoorsTimer, float openDelay);

}  // namespace App::AI
