#pragma once
// Line segments showing the physics world (collider outlines, contact normals, joints, wheel rays) for
// the renderer to draw when debugging. Plain data; no drawing happens here.
#include "engine/core/MathUtil.h"

#include <cstdint>
#include <vector>

namespace Engine {

class PhysicsWorld;

struct DebugLine {
    Vec3 from{0.0f};
    Vec3 to{0.0f};
    Vec3 color{1.0f};  // RGB 0..1
};

enum DebugDrawFlags : uint32_t {
    DebugDrawShapes = 1u << 0,
    DebugDrawContacts = 1u << 1,
    DebugDrawJoints = 1u << 2,
    DebugDrawAll = 0xffffffffu,
};

// Static triangle meshes with more than maxMeshTriangles triangles are drawn as their bounding box.
std::vector<DebugLine> CollectDebugLines(PhysicsWorld& world, uint32_t flags = DebugDrawAll,
                                         int maxMeshTriangles = 20000);

}  // namespace Engine
