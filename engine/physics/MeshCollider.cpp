/*
 * Checks a triangle list before taking it over, so a stored mesh has only whole triangles and
 * indices below the vertex count.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Engine {

void MeshCollider::SetMesh(std::vector<Vec3> v, std::vector<uint32_t> i) {
    bool ok = i.size() % 3 == 0;
    for (uint32_t k : i)
        if (k >= v.size()) ok = false;
    if (!ok) {
        Log::Error("MeshCollider on '{}': {} indices for {} vertices do not form triangles; mesh left empty.",
                   Owner().Name(), i.size(), v.size());
        // Both lists are emptied together, so bad input also replaces an earlier mesh.
        v.clear();
        i.clear();
    }
    vertices = std::move(v);
    indices = std::move(i);
    ShapeChanged();
}

}  // namespace Engine
