/*
 * Keeps the points of a polyline and enters the component in its world's RenderRegistry while it
 * is enabled.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Check.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderRegistry.h"

#include <algorithm>

namespace Engine {

void LineRenderer::SetPositionCount(int count) {
    count = std::clamp(count, 0, 100000);
    // Taken before the resize, while the old last point still exists; a count below 0 empties the
    // list.
    Vec3 fill = positions.empty() ? Vec3(0.0f) : positions.back();
    positions.resize(static_cast<size_t>(count), fill);
}

void LineRenderer::SetPosition(int index, const Vec3& p) {
    if (!SC_CHECK(index >= 0 && index < PositionCount())) return;
    positions[static_cast<size_t>(index)] = p;
}

std::vector<Vec3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return positions;
    std::vector<Vec3> out;
    out.reserve(positions.size());
    const Transform& t = GetTransform();
    // Points are local here, so the result follows the object's current transform and has to be
    // fetched again after it moves.
    for (const Vec3& p : positions) out.push_back(t.TransformPoint(p));
    return out;
}

void LineRenderer::OnEnable() {
    registry = &RenderRegistry::Of(GetWorld());
    registry->Add(this);
}

void LineRenderer::OnDisable() {
    if (registry) registry->Remove(this);
}

}  // namespace Engine
