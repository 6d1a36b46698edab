#include "content/city/Pavements.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>

namespace Content::City {
namespace {

using Engine::Vec3;

// Corners meet to the centimetre where two quads share an edge (the planner builds both from the
// same centre-line points), so a snapped key finds the shared edges.
using PointKey = std::pair<int64_t, int64_t>;
PointKey KeyOf(const Vec3& p) { return {std::llround(p.x * 100.0f), std::llround(p.z * 100.0f)}; }
using EdgeKey = std::pair<PointKey, PointKey>;
EdgeKey EdgeOf(const Vec3& a, const Vec3& b) {
    PointKey ka = KeyOf(a), kb = KeyOf(b);
    return ka < kb ? EdgeKey{ka, kb} : EdgeKey{kb, ka};
}

float Cross2(const Vec3& o, const Vec3& a, const Vec3& b) {
    return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
}

bool InsideQuad(const Surface& s, const Vec3& p) {
    float minX = s.corners[0].x, maxX = minX, minZ = s.corners[0].z, maxZ = minZ;
    for (const Vec3& c : s.corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minZ = std::min(minZ, c.z);
        maxZ = std::max(maxZ, c.z);
    }
    if (p.x < minX - 1e-3f || p.x > maxX + 1e-3f || p.z < minZ - 1e-3f || p.z > maxZ + 1e-3f) return false;
    // Convex quad, either winding: the point is on the same side of every edge.
    bool neg = false, pos = false;
    for (int i = 0; i < 4; ++i) {
        float c = Cross2(s.corners[i], s.corners[(i + 1) % 4], p);
        neg = neg || c < -1e-4f;
        pos = pos || c > 1e-4f;
    }
    return !(neg && pos);
}

}  // namespace

std::vector<KerbFace> KerbFaces(const CityLayout& city) {
    std::map<EdgeKey, int> uses;
    for (const Surface& s : city.surfaces)
        if (s.kind == SurfaceKind::Pavement)
            for (int i = 0; i < 4; ++i) ++uses[EdgeOf(s.corners[i], s.corners[(i + 1) % 4])];
    std::vector<KerbFace> out;
    for (const Surface& s : city.surfaces) {
        if (s.kind != SurfaceKind::Pavement) continue;
        Vec3 centre = (s.corners[0] + s.corners[1] + s.corners[2] + s.corners[3]) * 0.25f;
        for (int i = 0; i < 4; ++i) {
            Vec3 a = s.corners[i], b = s.corners[(i + 1) % 4];
            if (uses[EdgeOf(a, b)] > 1) continue;
            Vec3 d = b - a;
            d.y = 0.0f;
            if (glm::length(d) < 1e-3f) continue;
            Vec3 n = glm::normalize(Vec3(d.z, 0.0f, -d.x));
            Vec3 mid = (a + b) * 0.5f;
            Vec3 fromCentre = mid - centre;
            if (glm::dot(n, Vec3(fromCentre.x, 0.0f, fromCentre.z)) < 0.0f) n = -n;
            // A kerb stands only where the pavement is on exactly one side of the edge, and faces away
            // from it. Where a pavement folds over itself on the inside of a tight bend its quads' edges
            // lie inside the pavement (or along a fold with none on either side): no kerb there.
            const float probe = 0.05f;
            bool outside = OnPavement(city, mid + n * probe), inside = OnPavement(city, mid - n * probe);
            if (outside == inside) continue;
            if (outside) n = -n;
            a.y = b.y = 0.0f;
            out.push_back({a, b, n});
        }
    }
    return out;
}

bool OnPavement(const CityLayout& city, const Vec3& p) {
    for (const Surface& s : city.surfaces)
        if (s.kind == SurfaceKind::Pavement && InsideQuad(s, p)) return true;
    return false;
}

void RaiseOntoPavements(CityLayout& city) {
    const float up = city.kerbHeight;
    auto raise = [&](Vec3& p) {
        if (OnPavement(city, p)) p.y += up;
    };
    for (Prop& p : city.props) raise(p.position);
    for (PickupPlace& p : city.pickups) raise(p.position);
    for (Vec3& p : city.coins) raise(p);
    for (TaxiSpotPlace& t : city.taxiSpots) {
        raise(t.spotPosition);
        raise(t.waiterPosition);
    }
    for (Marker& m : city.markers) {
        // Volumes reach over the kerb anyway; the helicopter's places are in the air.
        if (m.IsZone() || m.position.y > 5.0f) continue;
        raise(m.position);
    }
}

}  // namespace Content::City
