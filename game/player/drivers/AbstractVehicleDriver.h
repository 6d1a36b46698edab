#pragma once
// The shared cycle of the drivers a character carries, one component per vehicle kind. Today a driver
// knows no vehicle: HandleInReach answers false, so Run never starts it and Running stays false; Stop
// on a running driver (set by a test or a later entry sequence) ends it and raises AfterStop.
#include "game/vehicles/VehicleType.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace App::Player {

class AbstractVehicleDriver : public Engine::Component {
public:
    bool isPlayer = false;  // true on the hero's drivers only
    bool running = false;   // holds a vehicle, from the start of entry until the exit is complete

    virtual Vehicles::VehicleType GetVehicleType() const = 0;

    bool Running() const { return running; }
    // Not running and a handle in reach.
    bool Runnable(bool useTargetTrigger) const;
    // Raises BeforeRun and starts when Runnable.
    void Run(bool onlyThrowOutDriver, bool useTargetTrigger, bool isPassenger);
    // Ends a running driver and raises AfterStop; nothing when not running.
    virtual void Stop();

    Engine::Event<> BeforeRun;
    Engine::Event<> AfterStop;
    Engine::Event<> OnKickOutDriver;
    Engine::Event<> OnKickedOutOffVehicle;

protected:
    virtual bool HandleInReach() const { return false; }
};

}  // namespace App::Player
