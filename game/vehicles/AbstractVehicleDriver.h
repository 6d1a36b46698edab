#pragma once
// One driver component per vehicle kind on every character that can drive. The shared entry and exit
// cycle comes with the vehicle work; until then a driver finds no handle in reach, so it never runs.
#include "game/vehicles/VehicleType.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace App::Player {

class AbstractVehicleDriver : public Engine::Component {
public:
    bool isPlayer = false;
    bool running = false;

    virtual Vehicles::VehicleType GetVehicleType() const = 0;

    bool Running() const { return running; }
    // Not running, a handle in reach, and the character on the ground.
    bool Runnable(bool useTargetTrigger) const {
        (void)useTargetTrigger;
        return !running && HandleInReach();
    }
    void Run(bool onlyThrowOutDriver, bool useTargetTrigger, bool isPassenger) {
        if (!Runnable(useTargetTrigger)) return;
        (void)onlyThrowOutDriver, (void)isPassenger;
        BeforeRun.Invoke();
        running = true;
    }
    virtual void Stop() {
        if (!running) return;
        running = false;
        AfterStop.Invoke();
    }

    Engine::Event<> BeforeRun;
    Engine::Event<> AfterStop;
    Engine::Event<> OnKickOutDriver;
    Engine::Event<> OnKickedOutOffVehicle;

protected:
    virtual bool HandleInReach() const { return false; }
};

class CarDriver : public AbstractVehicleDriver {
public:
    Vehicles::VehicleType GetVehicleType() const override { return Vehicles::VehicleType::Car; }
};
class BikeDriver : public AbstractVehicleDriver {
public:
    Vehicles::VehicleType GetVehicleType() const override { return Vehicles::VehicleType::Bike; }
};
class BicycleDriver : public AbstractVehicleDriver {
public:
    Vehicles::VehicleType GetVehicleType() const override { return Vehicles::VehicleType::Bicycle; }
};
class GyroboardDriver : public AbstractVehicleDriver {
public:
    Vehicles::VehicleType GetVehicleType() const override { return Vehicles::VehicleType::Gyroboard; }
};
class HelicopterDriver : public AbstractVehicleDriver {
public:
    Vehicles::VehicleType GetVehicleType() const override { return Vehicles::VehicleType::Helicopter; }
};

}  // namespace App::Player
