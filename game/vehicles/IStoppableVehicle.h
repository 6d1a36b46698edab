#pragma once
// A street vehicle that can be made to brake hard for a while (emergency vehicles at their target).
namespace App::Vehicles {

class IStoppableVehicle {
public:
    virtual ~IStoppableVehicle() = default;
    // Brake hard for `duration` seconds of game time and show the skid effect.
    virtual void ForceBrake(float duration) = 0;
};

}  // namespace App::Vehicles
