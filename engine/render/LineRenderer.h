#pragma once
// A polyline drawn as a camera-facing ribbon (rope, laser, tracer). Width and colour blend from the
// first point to the last. All live lines draw together in one batch.
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

#include <vector>

namespace Engine {

class RenderRegistry;

class LineRenderer : public Component {
public:
    std::vector<Vec3> positions;  // world space, or local to the object when useWorldSpace is false
    bool useWorldSpace = true;
    bool loop = false;        // joins the last point back to the first
    float startWidth = 0.1f;  // metres
    float endWidth = 0.1f;
    Vec4 startColor{1.0f};
    Vec4 endColor{1.0f};
    bool emissive = true;  // unlit (lasers, tracers); false shades it with the ambient and sun

    int PositionCount() const { return static_cast<int>(positions.size()); }
    // Grows or shrinks the list; new points copy the last one (or the origin).
    void SetPositionCount(int count);
    // Ignored (with a warning) outside 0..count-1.
    void SetPosition(int index, const Vec3& p);
    // The points in world space.
    std::vector<Vec3> WorldPositions() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderRegistry;
    RenderRegistry* registry = nullptr;
    int registryIndex = -1;
};

}  // namespace Engine
