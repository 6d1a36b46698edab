/*
 * Keeps a world's lists of drawable components and its debug shapes. The Add and Remove overloads
 * pass each component type to its own list through the shared AddTo and RemoveFrom, which rely on
 * the index stored in the component. Debug boxes and spheres are broken into single lines, so the
 * line limit counts segments, and a shape can be cut short when the limit is reached.
 */
#include "engine/render/RenderRegistry.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Decal.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

#include <cmath>

namespace Engine {

// Creates the registry on first request, so a component can register without any setup before it.
RenderRegistry& RenderRegistry::Of(World& world) { return world.GetOrAddSystem<RenderRegistry>(); }

void RenderRegistry::Add(MeshRenderer* x) { AddTo(meshRenderers, x); }
void RenderRegistry::Remove(MeshRenderer* x) { RemoveFrom(meshRenderers, x); }
void RenderRegistry::Add(Camera* x) { AddTo(cameras, x); }
void RenderRegistry::Remove(Camera* x) { RemoveFrom(cameras, x); }
void RenderRegistry::Add(DirectionalLight* x) { AddTo(lights, x); }
void RenderRegistry::Remove(DirectionalLight* x) { RemoveFrom(lights, x); }
void RenderRegistry::Add(LineRenderer* x) { AddTo(lines, x); }
void RenderRegistry::Remove(LineRenderer* x) { RemoveFrom(lines, x); }
void RenderRegistry::Add(ParticleSystem* x) { AddTo(particles, x); }
void RenderRegistry::Remove(ParticleSystem* x) { RemoveFrom(particles, x); }
void RenderRegistry::Add(Decal* x) { AddTo(decals, x); }
void RenderRegistry::Remove(Decal* x) { RemoveFrom(decals, x); }

void RenderRegistry::AddDebugLine(const Vec3& from, const Vec3& to, const Vec4& color) {
    if (debugLines.size() >= maxDebugLines) return;
    debugLines.push_back({from, to, color});
}

void RenderRegistry::AddDebugTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec4& color) {
    // Triangles are counted apart from the lines, though against the same limit.
    if (debugTriangles.size() >= maxDebugLines) return;
    debugTriangles.push_back({a, b, c, color});
}

void RenderRegistry::AddDebugBox(const Vec3& c, const Vec3& h, const Quat& q, const Vec4& color) {
    Vec3 p[8];
    // Bits 0, 1 and 2 of i choose the sign on x, y and z, so corner 5 is +x, -y, +z. Each edge
    // below joins two corners whose numbers differ in one bit.
    for (int i = 0; i < 8; ++i) p[i] = c + q * Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    static const int edges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                     {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& e : edges) AddDebugLine(p[e[0]], p[e[1]], color);
}

void RenderRegistry::AddDebugSphere(const Vec3& c, float r, const Vec4& color, int segments) {
    if (segments < 4) segments = 4;
    const float step = 6.2831853f / static_cast<float>(segments);
    // Each step adds one segment to a circle in the xy, xz and yz planes, so 16 segments make 48
    // lines.
    for (int i = 0; i < segments; ++i) {
        float a0 = step * static_cast<float>(i), a1 = step * static_cast<float>(i + 1);
        float c0 = std::cos(a0) * r, s0 = std::sin(a0) * r, c1 = std::cos(a1) * r, s1 = std::sin(a1) * r;
        AddDebugLine(c + Vec3(c0, s0, 0), c + Vec3(c1, s1, 0), color);
        AddDebugLine(c + Vec3(c0, 0, s0), c + Vec3(c1, 0, s1), color);
        AddDebugLine(c + Vec3(0, c0, s0), c + Vec3(0, c1, s1), color);
    }
}

}  // namespace Engine
