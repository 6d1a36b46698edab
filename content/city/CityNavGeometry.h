#pragma once
// What the city's navmesh is baked from: the island's ground (area 0), the carriageways marked as
// roads (area 3) with the crossings left walkable, and the footprints of buildings and walls cut out.
#include "content/city/CityLayout.h"

#include "engine/navigation/NavBuildInput.h"

#include <cstdint>

namespace Content::City {

// Bumped whenever BuildNavGeometry or CityNavSettings change what is baked (keys the baked file).
inline constexpr uint32_t NavGeometryVersion = 2;

Engine::NavBuildGeometry BuildNavGeometry(const CityLayout& city);
Engine::NavBakeSettings CityNavSettings();

}  // namespace Content::City
