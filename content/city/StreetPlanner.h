#pragma once
// Lays out the street grid of a city: streets with their centre lines, the road surfaces, pavements and
// crossings, and the traffic road graph along them.
#include "content/city/CityLayout.h"

#include "engine/core/Random.h"

namespace Content::City {

class StreetPlanner {
public:
    // Grid of road centre lines (metres), the same for x and z.
    std::vector<float> lines{-225.0f, -135.0f, -45.0f, 45.0f, 135.0f, 225.0f};
    float roadWidth = 13.0f;
    float pavementWidth = 4.0f;
    float crossingWidth = 4.0f;
    float cornerRadius = 35.0f;      // the four corners of the outer ring are bends
    float entranceDistance = 15.5f;  // metres from a junction centre to its entrance points
    float nodeHeight = 0.5f;
    float straightSpacing = 12.5f;  // metres between traffic points on straight road
    float curveSpacing = 9.0f;      // on bends
    float islandMargin = 50.0f;     // ground beyond the outer ring road
    int bends = 2;                  // interior streets given a gentle S-bend

    void Plan(CityLayout& city, Engine::Random& random) const;
};

}  // namespace Content::City
