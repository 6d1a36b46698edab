/*
 * Builds indexed triangle meshes, either as ready shapes or piece by piece through MeshBuilder.
 * Round shapes come from AddRevolution, which sweeps a profile about Y, with AddDisc closing the
 * cylinder; flat shapes go through MeshBuilder. Both paths end in the Mesh constructor, which
 * cleans the index list, takes a new id and computes the bounds. The winding rule is shared by all
 * of them: cross(b - a, c - a) points to the front.
 */
#include "engine/render/Mesh.h"

#include <glm/gtc/matrix_inverse.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

namespace Engine {

namespace {

// Starts at 1, so 0 remains the id of a default-constructed Mesh.
std::atomic<uint64_t> nextMeshId{1};
constexpr float Pi = 3.14159265358979f;

// A latitude/longitude surface of revolution about Y. `profile(t)` gives (radius, y) for t in [0, 1]
// from bottom to top; `normalAt` the outward normal there.
template <class P, class N>
void AddRevolution(std::vector<MeshVertex>& v, std::vector<uint32_t>& idx, int segments, int rows, P profile,
                   N normalAt) {
    // Indices are offset by the vertices already in the list, so several parts can share one mesh.
    uint32_t base = static_cast<uint32_t>(v.size());
    for (int r = 0; r <= rows; ++r) {
        float t = static_cast<float>(r) / static_cast<float>(rows);
        Vec2 ry = profile(t);
        Vec2 nr = normalAt(t);  // (radial, y)
        // The loop includes s = segments, which repeats the first column at the full angle, so
        // every row has segments + 1 vertices. With 16 segments and 10 rows that makes 11 * 17 =
        // 187 vertices and 960 indices.
        for (int s = 0; s <= segments; ++s) {
            float a = 2.0f * Pi * static_cast<float>(s) / static_cast<float>(segments);
            float c = std::cos(a), sn = std::sin(a);
            v.push_back({{ry.x * c, ry.y, ry.x * sn}, glm::normalize(Vec3(nr.x * c, nr.y, nr.x * sn)), Vec4(1.0f)});
        }
    }
    uint32_t stride = static_cast<uint32_t>(segments + 1);
    for (int r = 0; r < rows; ++r) {
        for (int s = 0; s < segments; ++s) {
            uint32_t a = base + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(s);
            uint32_t b = a + 1, c = a + stride, d = c + 1;
            // Angle grows from +X towards +Z; with y up, (a, c, b) faces outward.
            idx.insert(idx.end(), {a, c, b, b, c, d});
        }
    }
}

// The rim gets its own vertices even where it meets a cylinder side: the normals here point along
// Y, those of the side outward, and sharing them would smooth the edge away. The winding flips
// with `up` to match the normal.
void AddDisc(std::vector<MeshVertex>& v, std::vector<uint32_t>& idx, int segments, float radius, float y, bool up) {
    uint32_t centre = static_cast<uint32_t>(v.size());
    Vec3 n(0.0f, up ? 1.0f : -1.0f, 0.0f);
    v.push_back({{0.0f, y, 0.0f}, n, Vec4(1.0f)});
    for (int s = 0; s <= segments; ++s) {
        float a = 2.0f * Pi * static_cast<float>(s) / static_cast<float>(segments);
        v.push_back({{radius * std::cos(a), y, radius * std::sin(a)}, n, Vec4(1.0f)});
    }
    for (int s = 0; s < segments; ++s) {
        uint32_t a = centre + 1 + static_cast<uint32_t>(s), b = a + 1;
        if (up) idx.insert(idx.end(), {centre, b, a});
        else idx.insert(idx.end(), {centre, a, b});
    }
}

}  // namespace

Mesh::Mesh(std::string n, std::vector<MeshVertex> v, std::vector<uint32_t> i)
    : name(std::move(n)), vertices(std::move(v)), indices(std::move(i)), id(nextMeshId++) {
    // Drop a trailing partial triangle and any index past the vertex list rather than reading out of range.
    indices.resize(indices.size() - indices.size() % 3);
    for (size_t t = 0; t < indices.size(); t += 3) {
        if (indices[t] >= vertices.size() || indices[t + 1] >= vertices.size() || indices[t + 2] >= vertices.size()) {
            indices.erase(indices.begin() + static_cast<std::ptrdiff_t>(t),
                          indices.begin() + static_cast<std::ptrdiff_t>(t + 3));
            // Stay on the same position, since the next triangle has just moved into it. At t = 0
            // the unsigned value wraps around and the loop's += 3 brings it back to 0.
            t -= 3;
        }
    }
    if (!vertices.empty()) {
        boundsMin = boundsMax = vertices[0].position;
        for (const auto& vx : vertices) {
            boundsMin = glm::min(boundsMin, vx.position);
            boundsMax = glm::max(boundsMax, vx.position);
            // Measured from the object's origin, not from the middle of the bounds, so an
            // off-centre mesh gets a larger radius.
            boundingRadius = std::max(boundingRadius, glm::length(vx.position));
        }
    }
}

std::shared_ptr<const Mesh> Mesh::Primitive(PrimitiveType type) {
    static std::mutex m;
    // One slot per PrimitiveType, indexed by its value: a new enumerator needs a larger array and
    // its own case below.
    static std::shared_ptr<const Mesh> cache[6];
    std::lock_guard<std::mutex> lock(m);
    auto& slot = cache[static_cast<int>(type)];
    if (!slot) {
        switch (type) {
            case PrimitiveType::Box: slot = MakeBox(Vec3(1.0f)); break;
            case PrimitiveType::Sphere: slot = MakeSphere(0.5f); break;
            case PrimitiveType::Capsule: slot = MakeCapsule(0.5f, 2.0f); break;
            case PrimitiveType::Cylinder: slot = MakeCylinder(0.5f, 2.0f); break;
            case PrimitiveType::Plane: slot = MakePlane(1.0f, 1.0f); break;
            case PrimitiveType::Quad: slot = MakeQuad(1.0f, 1.0f); break;
        }
    }
    return slot;
}

std::shared_ptr<Mesh> Mesh::MakeBox(const Vec3& size) {
    MeshBuilder b;
    b.AddBox(Vec3(0.0f), size);
    return b.Build("Box");
}

std::shared_ptr<Mesh> Mesh::MakeSphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    std::vector<MeshVertex> v;
    std::vector<uint32_t> idx;
    AddRevolution(
        v, idx, segments, rings,
        [&](float t) {
            // Latitude from -pi/2 at the bottom pole to pi/2 at the top. For radius 0.5, t = 0.25
            // gives phi = -pi/4 and the point (0.354, -0.354).
            float phi = Pi * (t - 0.5f);
            return Vec2(radius * std::cos(phi), radius * std::sin(phi));
        },
        [&](float t) {
            float phi = Pi * (t - 0.5f);
            return Vec2(std::cos(phi), std::sin(phi));
        });
    return std::make_shared<Mesh>("Sphere", std::move(v), std::move(idx));
}

std::shared_ptr<Mesh> Mesh::MakeCapsule(float radius, float height, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    // Height counts the caps: height 2 and radius 0.5 leave half = 0.5, with the top at y = 1. A
    // height below twice the radius gives a plain sphere of that radius.
    float half = std::max(height * 0.5f - radius, 0.0f);  // half length of the straight part
    std::vector<MeshVertex> v;
    std::vector<uint32_t> idx;
    // Bottom cap, straight side, top cap as one profile: t in [0, 1/3] bottom, [1/3, 2/3] side, rest top.
    int rows = rings * 2 + 1;
    auto angle = [&](float t) {
        // Returns phi in [-pi/2, pi/2] for the caps, with the side at phi = 0.
        float r = t * static_cast<float>(rows);
        // With rings = 8 there are 17 rows: r from 0 to 8 is the bottom cap, 8 to 9 the side and 9
        // to 17 the top cap. Both caps reach phi = 0 where they meet the side, so a small rounding
        // error in r causes no jump.
        if (r <= static_cast<float>(rings)) return Pi * 0.5f * (r / static_cast<float>(rings) - 1.0f);
        if (r >= static_cast<float>(rings + 1))
            return Pi * 0.5f * ((r - static_cast<float>(rings + 1)) / static_cast<float>(rings));
        return 0.0f;
    };
    // Height of the cap centre that the profile swings around; it must split r at the same rows as
    // `angle`.
    auto centreY = [&](float t) {
        float r = t * static_cast<float>(rows);
        if (r <= static_cast<float>(rings)) return -half;
        if (r >= static_cast<float>(rings + 1)) return half;
        return -half + 2.0f * half * (r - static_cast<float>(rings));
    };
    AddRevolution(
        v, idx, segments, rows,
        [&](float t) {
            float phi = angle(t);
            return Vec2(radius * std::cos(phi), centreY(t) + radius * std::sin(phi));
        },
        [&](float t) {
            float phi = angle(t);
            return Vec2(std::cos(phi), std::sin(phi));
        });
    return std::make_shared<Mesh>("Capsule", std::move(v), std::move(idx));
}

std::shared_ptr<Mesh> Mesh::MakeCylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    float h = height * 0.5f;
    std::vector<MeshVertex> v;
    std::vector<uint32_t> idx;
    // A single row is enough for a straight side, and its normals have no Y part.
    AddRevolution(
        v, idx, segments, 1, [&](float t) { return Vec2(radius, -h + 2.0f * h * t); },
        [](float) { return Vec2(1.0f, 0.0f); });
    AddDisc(v, idx, segments, radius, h, true);
    AddDisc(v, idx, segments, radius, -h, false);
    return std::make_shared<Mesh>("Cylinder", std::move(v), std::move(idx));
}

std::shared_ptr<Mesh> Mesh::MakePlane(float sizeX, float sizeZ) {
    MeshBuilder b;
    float x = sizeX * 0.5f, z = sizeZ * 0.5f;
    b.AddQuad({-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z});
    return b.Build("Plane");
}

std::shared_ptr<Mesh> Mesh::MakeQuad(float sizeX, float sizeY) {
    MeshBuilder b;
    float x = sizeX * 0.5f, y = sizeY * 0.5f;
    b.AddQuad({-x, -y, 0}, {-x, y, 0}, {x, y, 0}, {x, -y, 0});
    return b.Build("Quad");
}

void MeshBuilder::AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c) {
    // A triangle without area has a zero cross product, which a plain normalize could not handle.
    // Each triangle adds three vertices of its own, so faces stay flat shaded.
    Vec3 n = SafeNormalize(glm::cross(b - a, c - a), Vec3(0.0f, 1.0f, 0.0f));
    uint32_t base = static_cast<uint32_t>(vertices.size());
    vertices.push_back({a, n, color});
    vertices.push_back({b, n, color});
    vertices.push_back({c, n, color});
    indices.insert(indices.end(), {base, base + 1, base + 2});
}

// The normal comes from a, b and c alone, so d should lie in their plane. The quad is split along
// a-c, so the corners must go round the outline in order.
void MeshBuilder::AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
    Vec3 n = SafeNormalize(glm::cross(b - a, c - a), Vec3(0.0f, 1.0f, 0.0f));
    uint32_t base = static_cast<uint32_t>(vertices.size());
    vertices.push_back({a, n, color});
    vertices.push_back({b, n, color});
    vertices.push_back({c, n, color});
    vertices.push_back({d, n, color});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void MeshBuilder::AddBox(const Vec3& c, const Vec3& size) {
    Vec3 h = size * 0.5f;
    Vec3 p[8];
    // The bits of i choose the side on each axis: 1 for x, 2 for y, 4 for z. So p[5] is (+x, -y,
    // +z).
    for (int i = 0; i < 8; ++i) p[i] = c + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    // Each face listed so that cross(b - a, c - a) points out of the box.
    AddQuad(p[1], p[3], p[7], p[5]);  // +X
    AddQuad(p[0], p[4], p[6], p[2]);  // -X
    AddQuad(p[2], p[6], p[7], p[3]);  // +Y
    AddQuad(p[0], p[1], p[5], p[4]);  // -Y
    AddQuad(p[4], p[5], p[7], p[6]);  // +Z
    AddQuad(p[0], p[2], p[3], p[1]);  // -Z
}

void MeshBuilder::AddMesh(const Mesh& mesh, const Mat4& transform) {
    // The inverse transpose keeps normals perpendicular under uneven scale: scaling x by 2 turns
    // the normal direction (1, 1, 0) into (0.5, 1, 0).
    glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(transform));
    uint32_t base = static_cast<uint32_t>(vertices.size());
    for (const auto& v : mesh.Vertices())
        vertices.push_back({Vec3(transform * Vec4(v.position, 1.0f)), SafeNormalize(normalMatrix * v.normal, v.normal),
                            color * v.color});
    // A mirroring transform, such as a scale of -1 on x, reverses the winding; swapping the last
    // two indices turns the front outward again, or the triangles would be culled.
    bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    const auto& src = mesh.Indices();
    for (size_t i = 0; i + 2 < src.size(); i += 3) {
        if (mirrored) indices.insert(indices.end(), {base + src[i], base + src[i + 2], base + src[i + 1]});
        else indices.insert(indices.end(), {base + src[i], base + src[i + 1], base + src[i + 2]});
    }
}

// Copies the lists, so the builder keeps its contents: more faces can be added and a later Build
// returns a separate, larger mesh with its own id.
std::shared_ptr<Mesh> MeshBuilder::Build(std::string name) const {
    return std::make_shared<Mesh>(std::move(name), vertices, indices);
}

}  // namespace Engine
