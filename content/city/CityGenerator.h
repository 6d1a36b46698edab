#pragma once
// The deterministic city generator: the same seed gives the same city, byte for byte.
#include "content/city/CityLayout.h"

namespace Content::City {

CityLayout GenerateCity(uint64_t seed = DefaultCitySeed);

// The city of DefaultCitySeed, generated once per process.
const CityLayout& DefaultCity();

}  // namespace Content::City
