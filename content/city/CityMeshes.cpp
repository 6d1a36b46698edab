/*
 * Gathers the city's flat surfaces into one render mesh per colour group. BuildSurfaceMeshes goes
 * through the surface list once for each group, turns the quads to face up, adds the upright kerb
 * faces to the pavement group and pairs each mesh with its SurfaceMaterial.
 */
#include "content/city/CityMeshes.h"

#include "content/city/Pavements.h"

#include <glm/geometric.hpp>

#include <utility>

namespace Content::City {

const char* SurfaceKindName(SurfaceKind kind) {
    switch (kind) {
        case SurfaceKind::Ground: return "Ground";
        case SurfaceKind::Pavement: return "Pavement";
        case SurfaceKind::Road: return "Road";
        case SurfaceKind::Junction: return "Junction";
        case SurfaceKind::Crossing: return "Crossing";
        case SurfaceKind::LaneMark: return "LaneMark";
        case SurfaceKind::Grass: return "Grass";
        case SurfaceKind::Water: return "Water";
        case SurfaceKind::Helipad: return "Helipad";
    }
    return "Surface";
}

Engine::Material SurfaceMaterial(SurfaceKind kind) {
    switch (kind) {
        case SurfaceKind::Ground: return Engine::Material::Colored(0.60f, 0.59f, 0.56f);
        case SurfaceKind::Pavement: return Engine::Material::Colored(0.66f, 0.65f, 0.62f);
        case SurfaceKind::Road:
        case SurfaceKind::Junction:
        case SurfaceKind::Crossing: return Engine::Material::Colored(0.23f, 0.23f, 0.25f);
        case SurfaceKind::LaneMark: return Engine::Material::Colored(0.93f, 0.93f, 0.88f);
        case SurfaceKind::Grass: return Engine::Material::Colored(0.32f, 0.55f, 0.26f);
        case SurfaceKind::Water: return Engine::Material::Colored(0.17f, 0.37f, 0.57f);
        case SurfaceKind::Helipad: return Engine::Material::Colored(0.36f, 0.38f, 0.42f);
    }
    // Reached only by a value outside the enum, which gets a default material.
    return {};
}

std::vector<SurfaceMesh> BuildSurfaceMeshes(const CityLayout& city) {
    // Road, junction and crossing share a colour and a batch.
    auto group = [](SurfaceKind k) {
        return k == SurfaceKind::Junction || k == SurfaceKind::Crossing ? SurfaceKind::Road : k;
    };
    // The meshes come out in this order. A new SurfaceKind must be listed here or be mapped by
    // group, or its surfaces are not drawn.
    const SurfaceKind kinds[] = {SurfaceKind::Ground, SurfaceKind::Pavement, SurfaceKind::Road,   SurfaceKind::LaneMark,
                                 SurfaceKind::Grass,  SurfaceKind::Water,    SurfaceKind::Helipad};
    std::vector<SurfaceMesh> out;
    for (SurfaceKind kind : kinds) {
        Engine::MeshBuilder b;
        for (const Surface& s : city.surfaces) {
            if (group(s.kind) != kind) continue;
            // Corners starting (0,0,0), (0,0,1), (1,0,1) give a cross product of (0,1,0), so their
            // order stays; a quad wound the other way has a negative y and is added in reverse.
            const Engine::Vec3* p = s.corners;
            // Front faces up.
            if (glm::cross(p[1] - p[0], p[2] - p[0]).y >= 0.0f) b.AddQuad(p[0], p[1], p[2], p[3]);
            else b.AddQuad(p[3], p[2], p[1], p[0]);
        }
        if (kind == SurfaceKind::Pavement) {
            // The kerb faces, fronts turned away from the pavement.
            const Engine::Vec3 up(0.0f, city.kerbHeight, 0.0f);
            for (const KerbFace& f : KerbFaces(city)) {
                Engine::Vec3 a = f.a, b2 = f.b;
                // The cross product is the normal the quad would have. When it points against
                // outward, swapping the two ends turns the face round.
                if (glm::dot(glm::cross(b2 - a, up), f.outward) < 0.0f) std::swap(a, b2);
                b.AddQuad(a, b2, b2 + up, a + up);
            }
        }
        // A group without geometry is left out, so callers may get fewer meshes than there are
        // groups.
        if (b.VertexCount() == 0) continue;
        out.push_back({kind, b.Build(std::string("City") + SurfaceKindName(kind)), SurfaceMaterial(kind)});
    }
    return out;
}

}  // namespace Content::City
