#pragma once
// The vehicle's view of a character's driver component (the drivers themselves live with the player):
// enough to throw the occupant out.
#include "game/vehicles/VehicleType.h"

namespace App::Vehicles {

class IVehicleDriver {
public:
    virtual ~IVehicleDriver() = default;
    virtual VehicleType GetVehicleType() const = 0;
    // This character is thrown out of its vehicle by somebody else.
    virtual void HandleKickOutOffVehicle(bool relocateCharacter) = 0;
    // Start getting out (the street-traffic controller sends a hurt car's driver out this way).
    virtual void Stop() = 0;
};

}  // namespace App::Vehicles
