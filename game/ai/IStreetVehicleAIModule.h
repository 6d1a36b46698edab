#pragma once
// What the transitions need of the street-vehicle module (a person riding a car, bike, bicycle or
// gyroboard along the road graph): the event raised when the rider loses his bicycle or gyroboard.
#include "engine/core/Event.h"

namespace App::AI {

class IStreetVehicleAIModule {
public:
    virtual ~IStreetVehicleAIModule() = default;
    virtual Engine::Event<>& LooseVehicleEvent() = 0;
};

}  // namespace App::AI
