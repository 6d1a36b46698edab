/*
 * Measures and samples a line of points by distance travelled along it, with height left out of
 * every length. The constructor builds a table of running lengths parallel to the points, and the
 * position and direction queries look up their segment in it, so both must stay in step.
 */
#include "content/city/Polyline.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace Content::City {

namespace {
float Flat(const Engine::Vec3& a, const Engine::Vec3& b) {
    float dx = b.x - a.x, dz = b.z - a.z;
    return std::sqrt(dx * dx + dz * dz);
}
}  // namespace

Polyline::Polyline(std::vector<Engine::Vec3> pts) : points(std::move(pts)) {
    lengths.reserve(points.size());
    float s = 0.0f;
    for (size_t i = 0; i < points.size(); ++i) {
        if (i > 0) s += Flat(points[i - 1], points[i]);
        lengths.push_back(s);
    }
}

// Finds the last point at or before s. With lengths 0, 3, 7, s = 3 gives segment 1, and s = 7 is
// held back to 1 so that i + 1 stays valid.
size_t Polyline::SegmentAt(float s) const {
    if (points.size() < 2) return 0;
    auto it = std::upper_bound(lengths.begin(), lengths.end(), s);
    size_t i = it == lengths.begin() ? 0 : static_cast<size_t>(it - lengths.begin()) - 1;
    return std::min(i, points.size() - 2);
}

Engine::Vec3 Polyline::PointAt(float s) const {
    if (points.empty()) return Engine::Vec3(0.0f);
    if (points.size() == 1) return points[0];
    s = std::clamp(s, 0.0f, Length());
    size_t i = SegmentAt(s);
    float len = lengths[i + 1] - lengths[i];
    // Repeated points make a segment of zero length; t = 0 avoids the division.
    float t = len > 0.0f ? (s - lengths[i]) / len : 0.0f;
    return points[i] + (points[i + 1] - points[i]) * t;
}

Engine::Vec3 Polyline::TangentAt(float s) const {
    if (points.size() < 2) return Engine::WorldForward();
    size_t i = SegmentAt(std::clamp(s, 0.0f, Length()));
    Engine::Vec3 d = points[i + 1] - points[i];
    d.y = 0.0f;
    // A segment without horizontal extent has no heading, so world forward stands in.
    return Engine::SafeNormalize(d, Engine::WorldForward());
}

Engine::Vec3 Polyline::LeftAt(float s) const {
    // X right, Z forward: left of +Z is -X.
    Engine::Vec3 t = TangentAt(s);
    return {-t.z, 0.0f, t.x};
}

std::vector<float> Polyline::Samples(float a, float b) const {
    std::vector<float> out{a};
    // Inner points within 1 mm of a or b are dropped, which avoids near-duplicate samples.
    for (float s : lengths)
        if (s > a + 1e-3f && s < b - 1e-3f) out.push_back(s);
    out.push_back(b);
    return out;
}

float Polyline::DistanceTo(const Engine::Vec3& p) const {
    float best = 1e30f;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        Engine::Vec2 a(points[i].x, points[i].z), b(points[i + 1].x, points[i + 1].z), q(p.x, p.z);
        Engine::Vec2 ab = b - a;
        float len2 = glm::dot(ab, ab);
        // Clamping t keeps the nearest point on the segment, not on its extension.
        float t = len2 > 0.0f ? std::clamp(glm::dot(q - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        best = std::min(best, glm::distance(q, a + ab * t));
    }
    if (points.size() == 1) best = Flat(points[0], p);
    return best;
}

}  // namespace Content::City
