#pragma once
// Questions about the hero that the rest of the game asks through the service registry: how far he is,
// whether he sits in a vehicle. Lives on the hero, next to his drivers.
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"

namespace App::Vehicles {
class VehicleComponents;
}

namespace App::Player {

class AbstractVehicleDriver;
class CarDriver;
class BikeDriver;
class BicycleDriver;
class GyroboardDriver;

class PlayerMonitor : public Engine::Component {
public:
    Engine::Handle<CarDriver> carDriver;
    Engine::Handle<BikeDriver> bikeDriver;
    Engine::Handle<BicycleDriver> bicycleDriver;
    Engine::Handle<GyroboardDriver> gyroboardDriver;

    void OnCreate() override;

    // Straight distance from the hero, metres.
    float GetDistance(const Engine::Vec3& positionFrom) const;
    // Any of the four drivers holds its vehicle and the hero sits in it (the kind's sitting animation
    // is playing).
    bool SittingInVehicle() const;
    // The driver that holds a vehicle, in the order car, motorbike, bicycle, gyroboard; none if none.
    AbstractVehicleDriver* GetVehicleDriver() const;
    // The vehicle of that driver; none when the hero holds no vehicle.
    Vehicles::VehicleComponents* GetVehicle() const;
};

}  // namespace App::Player
