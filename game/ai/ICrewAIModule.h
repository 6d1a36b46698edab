#pragma once
// What the transitions ask of a crew module (the policeman's, the rescuer's): the module belongs to a
// vehicle of its own, and it has a dead body or skeleton to go to that is still valid. The calm branch
// of AITransitions enables such a module while either holds, and gives it up when both are gone.
namespace App::AI {

class ICrewAIModule {
public:
    virtual ~ICrewAIModule() = default;
    // myVehicle is set (the patrol car or ambulance the person belongs to).
    virtual bool HasOwnVehicle() const = 0;
    // The current death target exists, is active and (for a body) still dead and unparented.
    virtual bool HasValidDeathTarget() const = 0;
};

}  // namespace App::AI
