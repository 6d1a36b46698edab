#pragma once
// The driver of the car kind; it carries the shared cycle only and never finds a handle in reach yet.
#include "game/player/drivers/AbstractVehicleDriver.h"

namespace App::Player {

class CarDriver : public AbstractVehicleDriver {
public:
    Vehicles::VehicleType GetVehicleType() const override { return Vehicles::VehicleType::Car; }
};

}  // namespace App::Player
