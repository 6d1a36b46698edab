#pragma once
// What the transitions ask of the taxi stopper (a pedestrian waving down the hero's taxi for a job):
// whether it has lost its car, whether its job is still the current mission, and to fail that job.
namespace App::AI {

class ITaxiStopperAIModule {
public:
    virtual ~ITaxiStopperAIModule() = default;
    virtual bool LostCar() const = 0;
    // The mission manager's current mission key is at least 1 and equals this stopper's key.
    virtual bool MissionIsCurrent() const = 0;
    // Ends the stopper's job as failed.
    virtual void FinishMissionFailed() = 0;
};

}  // namespace App::AI
