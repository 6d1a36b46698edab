#pragma once
// The street-vehicle state every drivable car carries: who drives it. The traffic controller that drives
// it along the road graph builds on this component.
//
// The status starts as Player (as traffic code expects of a freshly made controller, which spawning then
// sets to AI); a parked car must count as empty, so the vehicle templates set EmptyOff.
#include "game/vehicles/VehicleStatus.h"

#include "engine/core/Component.h"

namespace App::Vehicles {

class AIVehicle : public Engine::Component {
public:
    VehicleStatus vehicleStatus = VehicleStatus::Player;
    bool Occupied() const { return VehicleOccupied(vehicleStatus); }
};

}  // namespace App::Vehicles
