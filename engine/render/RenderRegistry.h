#pragma once
// What a world has to draw: the live mesh renderers, cameras, lights, lines, particles and decals (each
// adds itself when it becomes live and leaves when it stops), the scene-wide render settings and the
// debug lines of this frame. A world system so that the headless game keeps it too without a renderer.
#include "engine/core/MathUtil.h"
#include "engine/core/WorldSystem.h"
#include "engine/render/RenderSettings.h"

#include <cstdint>
#include <vector>

namespace Engine {

class World;
class MeshRenderer;
class Camera;
class DirectionalLight;
class LineRenderer;
class ParticleSystem;
class Decal;

struct DebugSegment {
    Vec3 from{0.0f};
    Vec3 to{0.0f};
    Vec4 color{1.0f};
};

struct DebugTriangle {
    Vec3 a{0.0f}, b{0.0f}, c{0.0f};
    Vec4 color{1.0f};  // usually translucent (navmesh areas)
};

class RenderRegistry : public WorldSystem {
public:
    static constexpr SystemOrder Order = SystemOrder::Render;
    static RenderRegistry& Of(World& world);

    RenderSettings settings;
    // Whether the desktop mouse pointer shows over the window (the windowed run applies it each frame).
    bool cursorVisible = true;
    // The level-of-detail distance factor chosen in the options (1 = as authored; larger keeps detail
    // further away).
    float lodBias = 1.0f;
    // Set by the game to end the windowed run (the back key in the main menu); the window closes after
    // the frame.
    bool quitRequested = false;

    const std::vector<MeshRenderer*>& MeshRenderers() const { return meshRenderers; }
    const std::vector<Camera*>& Cameras() const { return cameras; }
    const std::vector<DirectionalLight*>& Lights() const { return lights; }
    const std::vector<LineRenderer*>& Lines() const { return lines; }
    const std::vector<ParticleSystem*>& Particles() const { return particles; }
    const std::vector<Decal*>& Decals() const { return decals; }

    // Debug lines in world space, drawn over the scene by the main camera in the next frame drawn and
    // then cleared. Capped at maxDebugLines a frame (the rest are dropped) so a runaway caller cannot
    // exhaust memory.
    void AddDebugLine(const Vec3& from, const Vec3& to, const Vec4& color);
    void AddDebugBox(const Vec3& centre, const Vec3& halfExtents, const Quat& rotation, const Vec4& color);
    void AddDebugSphere(const Vec3& centre, float radius, const Vec4& color, int segments = 16);
    // Filled debug triangles, blended, both sides; capped like the lines.
    void AddDebugTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec4& color);
    const std::vector<DebugSegment>& DebugLines() const { return debugLines; }
    const std::vector<DebugTriangle>& DebugTriangles() const { return debugTriangles; }
    void ClearDebugLines() {
        debugLines.clear();
        debugTriangles.clear();
    }
    size_t maxDebugLines = 200000;

    // Called by the components as they become live and stop being live.
    void Add(MeshRenderer* r);
    void Remove(MeshRenderer* r);
    void Add(Camera* c);
    void Remove(Camera* c);
    void Add(DirectionalLight* l);
    void Remove(DirectionalLight* l);
    void Add(LineRenderer* l);
    void Remove(LineRenderer* l);
    void Add(ParticleSystem* p);
    void Remove(ParticleSystem* p);
    void Add(Decal* d);
    void Remove(Decal* d);

private:
    // O(1) both ways: each registered component keeps its index in its list (registryIndex, -1 when
    // not listed). Removal swaps the last item in, so list order is not creation order.
    template <class T>
    static void AddTo(std::vector<T*>& list, T* item) {
        if (item->registryIndex >= 0) return;
        item->registryIndex = static_cast<int>(list.size());
        list.push_back(item);
    }
    template <class T>
    static void RemoveFrom(std::vector<T*>& list, T* item) {
        int i = item->registryIndex;
        if (i < 0 || i >= static_cast<int>(list.size()) || list[static_cast<size_t>(i)] != item) return;
        list[static_cast<size_t>(i)] = list.back();
        list[static_cast<size_t>(i)]->registryIndex = i;
        list.pop_back();
        item->registryIndex = -1;
    }

    std::vector<MeshRenderer*> meshRenderers;
    std::vector<Camera*> cameras;
    std::vector<DirectionalLight*> lights;
    std::vector<LineRenderer*> lines;
    std::vector<ParticleSystem*> particles;
    std::vector<Decal*> decals;
    std::vector<DebugSegment> debugLines;
    std::vector<DebugTriangle> debugTriangles;
};

}  // namespace Engine
