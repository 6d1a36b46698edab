#pragma once
// Fills the blocks between the streets: the special places (shops, hospital, police station, garages,
// helipad, park, the central plaza), plain buildings of varied size, street furniture, taxi spots,
// pick-up and bitcoin places, the kill zones and the police helicopter's circuit.
#include "content/city/CityLayout.h"

#include "engine/core/Random.h"

namespace Content::City {

class BlockPlanner {
public:
    float setback = 4.0f;  // yard between a special building and the pavement, metres
    float minLot = 17.0f;  // smallest side of a building lot, metres
    int bitcoinCount = 31;
    int taxiSpotCount = 12;
    int pickupCount = 24;
    float lampSpacing = 30.0f;  // metres along each side of a street

    // Needs the streets of StreetPlanner::Plan.
    void Plan(CityLayout& city, Engine::Random& random) const;
};

}  // namespace Content::City
