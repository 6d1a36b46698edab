#pragma once
// A small generated city for navigation tests: a grid of blocks (kerbed pavement, area 0, around a
// closed box building whose footprint is marked non-walkable) separated by roads (area 3).
#include "engine/navigation/NavBuildInput.h"
#include "engine/navigation/NavMesh.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace TestNav {

struct BlockLayout {
    int blocksX = 3;
    int blocksZ = 3;
    float block = 20.0f;     // pavement square per block, metres
    float road = 8.0f;       // road width between blocks and around the edge
    float building = 12.0f;  // building square at each block's centre
    float kerb = 0.15f;      // pavement height above the road
    float buildingHeight = 10.0f;
    bool markFootprints = true;

    float Width() const { return blocksX * (block + road) + road; }
    float Depth() const { return blocksZ * (block + road) + road; }
    Engine::Vec3 BlockCenter(int i, int j) const;  // on the pavement surface
    Engine::NavBuildGeometry Build() const;
};

// The default layout, baked once per test executable; each call gives a fresh mesh loaded from it.
std::unique_ptr<Engine::NavMesh> DefaultMesh();
const std::vector<uint8_t>& DefaultMeshBytes();

}  // namespace TestNav
