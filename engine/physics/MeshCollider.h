#pragma once
// A triangle mesh for static geometry (the city's roads, pavements and buildings). It collides with
// bodies but never moves by physics: on an object with a Rigidbody it only follows that body's pose
// and adds nothing to its mass. Triangles are two-sided.
#include "engine/physics/Collider.h"

#include <cstdint>
#include <vector>

namespace Engine {

class MeshCollider final : public Collider {
public:
    ColliderShape Shape() const override { return ColliderShape::Mesh; }

    // Vertices in the collider object's local space (metres); three indices per triangle. Indices out
    // of range and a count that is not a multiple of three are logged and the mesh is left empty.
    void SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
    const std::vector<Vec3>& Vertices() const { return vertices; }
    const std::vector<uint32_t>& Indices() const { return indices; }
    size_t TriangleCount() const { return indices.size() / 3; }

private:
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;
};

}  // namespace Engine
