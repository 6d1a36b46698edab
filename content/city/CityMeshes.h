#pragma once
// Render meshes of the city's ground: one mesh per surface kind (ground, pavement, road, markings,
// grass, water, helipad), each with its own colour, so the whole ground draws in a handful of batches.
#include "content/city/CityLayout.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <vector>

namespace Content::City {

struct SurfaceMesh {
    SurfaceKind kind = SurfaceKind::Ground;
    std::shared_ptr<const Engine::Mesh> mesh;
    Engine::Material material;
};

std::vector<SurfaceMesh> BuildSurfaceMeshes(const CityLayout& city);
Engine::Material SurfaceMaterial(SurfaceKind kind);
const char* SurfaceKindName(SurfaceKind kind);

}  // namespace Content::City
