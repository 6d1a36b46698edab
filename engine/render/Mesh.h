#pragma once
// Triangle meshes in object space: positions, normals and indices. Meshes are shared, immutable once
// handed to a renderer (build a new one to change the shape), and drawn instanced: every renderer that
// shares a Mesh pointer lands in the same batch.
#include "engine/core/MathUtil.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

enum class PrimitiveType {
    Box,       // 1 m cube centred on the origin
    Sphere,    // radius 0.5 m
    Capsule,   // along Y: height 2 m, radius 0.5 m
    Cylinder,  // along Y: height 2 m, radius 0.5 m
    Plane,     // 1 m x 1 m in XZ, facing +Y
    Quad,      // 1 m x 1 m in XY, facing -Z (towards a camera looking along +Z)
};

struct MeshVertex {
    Vec3 position{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    Vec4 color{1.0f};  // multiplies the material colour: merged meshes keep each part's colour
};

class Mesh {
public:
    Mesh() = default;
    Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<uint32_t> indices);

    const std::string& Name() const { return name; }
    const std::vector<MeshVertex>& Vertices() const { return vertices; }
    // Triangles (a, b, c) with cross(b - a, c - a) pointing out of the surface.
    const std::vector<uint32_t>& Indices() const { return indices; }
    size_t TriangleCount() const { return indices.size() / 3; }
    uint64_t Id() const { return id; }  // unique per mesh object, never reused
    Vec3 BoundsMin() const { return boundsMin; }
    Vec3 BoundsMax() const { return boundsMax; }
    // Radius of a sphere about the origin that holds every vertex.
    float BoundingRadius() const { return boundingRadius; }

    // Shared unit primitives (built once per process).
    static std::shared_ptr<const Mesh> Primitive(PrimitiveType type);

    static std::shared_ptr<Mesh> MakeBox(const Vec3& size);
    static std::shared_ptr<Mesh> MakeSphere(float radius, int segments = 16, int rings = 10);
    static std::shared_ptr<Mesh> MakeCapsule(float radius, float height, int segments = 16, int rings = 8);
    static std::shared_ptr<Mesh> MakeCylinder(float radius, float height, int segments = 16);
    static std::shared_ptr<Mesh> MakePlane(float sizeX, float sizeZ);
    static std::shared_ptr<Mesh> MakeQuad(float sizeX, float sizeY);

private:
    std::string name;
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    uint64_t id = 0;
    Vec3 boundsMin{0.0f};
    Vec3 boundsMax{0.0f};
    float boundingRadius = 0.0f;
};

// Collects triangles for meshes built by content code (buildings, roads, props). The front of a face
// (a, b, c, ...) is the side cross(b - a, c - a) points to; the renderer culls back faces.
class MeshBuilder {
public:
    // Colour of the faces added from now on (multiplied with the renderer's material colour).
    void SetColor(const Vec4& c) { color = c; }
    // Adds a flat quad a-b-c-d (its front as for a triangle a, b, c).
    void AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d);
    void AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c);
    // Adds an axis-aligned box given its centre and full size, all six faces outward.
    void AddBox(const Vec3& centre, const Vec3& size);
    // Appends another mesh moved by a transform matrix (normals follow the rotation), in the current
    // colour times its own vertex colours. Many static parts of one look merged this way draw in one call.
    void AddMesh(const Mesh& mesh, const Mat4& transform);
    size_t VertexCount() const { return vertices.size(); }
    std::shared_ptr<Mesh> Build(std::string name) const;

private:
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    Vec4 color{1.0f};
};

}  // namespace Engine
