/*
 * Fills one CityLayout from a seed in passes: streets, then blocks, both handed the same Random,
 * and last RaiseOntoPavements, which gets no Random and works on the finished plan.
 */
#include "content/city/CityGenerator.h"

#include "content/city/BlockPlanner.h"
#include "content/city/Pavements.h"
#include "content/city/StreetPlanner.h"

#include "engine/core/Random.h"

namespace Content::City {

CityLayout GenerateCity(uint64_t seed) {
    CityLayout city;
    city.seed = seed;
    Engine::Random random(seed);
    StreetPlanner streets;
    streets.Plan(city, random);
    BlockPlanner blocks;
    blocks.Plan(city, random);
    RaiseOntoPavements(city);
    return city;
}

const CityLayout& DefaultCity() {
    static const CityLayout city = GenerateCity(DefaultCitySeed);
    return city;
}

}  // namespace Content::City
