#pragma once
// The driver of the helicopter kind: the shared cycle with this kind's states and parameter. Its own entry and
// exit sequence comes with the vehicle kind; until then no template carries a helicopter with VehicleComponents,
// so it never finds a vehicle of its kind and stays idle.
#include "game/player/drivers/AbstractVehicleDriver.h"

namespace App::Player {

class HelicopterDriver : public AbstractVehicleDriver {
public:
    Vehicles::VehicleType GetVehicleType() const override { return Vehicles::VehicleType::Helicopter; }
    const Util::AnimatorState* GetSittingState() const override;
    const Util::AnimatorState* GetThrowOutDriverState() const override;
    bool GetUseVehicleParameter() const override;
    void SetUseVehicleParameter(bool useVehicle) override;
};

}  // namespace App::Player
