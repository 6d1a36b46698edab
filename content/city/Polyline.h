#pragma once
// A piecewise-straight line in the ground plane with arc-length lookups (y is carried along).
#include "engine/core/MathUtil.h"

#include <vector>

namespace Content::City {

class Polyline {
public:
    Polyline() = default;
    explicit Polyline(std::vector<Engine::Vec3> points);

    const std::vector<Engine::Vec3>& Points() const { return points; }
    float Length() const { return lengths.empty() ? 0.0f : lengths.back(); }
    // Arc length at each point (0 at the first).
    const std::vector<float>& Lengths() const { return lengths; }
    Engine::Vec3 PointAt(float s) const;    // s clamped to [0, Length()]
    Engine::Vec3 TangentAt(float s) const;  // unit, horizontal
    Engine::Vec3 LeftAt(float s) const;     // unit, horizontal, 90 degrees left of the tangent
    // Point `lateral` metres to the left of the line at s (negative: right).
    Engine::Vec3 OffsetAt(float s, float lateral) const { return PointAt(s) + LeftAt(s) * lateral; }
    // Every arc length of a point strictly inside (a, b), with a and b, in order.
    std::vector<float> Samples(float a, float b) const;
    // Horizontal distance from p to the line.
    float DistanceTo(const Engine::Vec3& p) const;

private:
    size_t SegmentAt(float s) const;
    std::vector<Engine::Vec3> points;
    std::vector<float> lengths;
};

}  // namespace Content::City
