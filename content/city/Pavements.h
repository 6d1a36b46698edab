#pragma once
// The raised pavements: the kerb faces round them (for the colliders, the meshes and the tests) and the
// pass that lifts whatever stands on a pavement to its top.
#include "content/city/CityLayout.h"

#include <vector>

namespace Content::City {

// One vertical kerb face: from a to b along the bottom (at road level), `outward` is its horizontal
// unit normal, pointing away from the pavement. The face runs up to the pavement top.
struct KerbFace {
    Engine::Vec3 a{0.0f}, b{0.0f};
    Engine::Vec3 outward{0.0f};
};

// Every pavement quad edge that no other pavement quad shares: the kerbs to the road, the crossings and
// the ground behind the pavement.
std::vector<KerbFace> KerbFaces(const CityLayout& city);

// Whether the point lies over a pavement quad (seen from above).
bool OnPavement(const CityLayout& city, const Engine::Vec3& p);

// Lifts props, pickups, coins, taxi places and point markers that stand over a pavement by the kerb
// height, so nothing sinks into the raised pavement. Run once, after everything is placed.
void RaiseOntoPavements(CityLayout& city);

}  // namespace Content::City
