#pragma once
// Internal to the renderer: the GPU-side caches, per-frame scratch and the implementation object shared
// by Renderer.cpp (context, frame, overlay, read-back) and RendererScene.cpp (cameras, batches, shadows).
// GL names are plain integers here so that no library header leaks out of the .cpp files.
#include "engine/render/GlProgram.h"
#include "engine/render/Mesh.h"
#include "engine/render/OverlayBatch.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Window;

namespace Engine {

class Camera;
class DrawPoses;
class RenderRegistry;
class RenderTexture;
class World;

namespace RenderDetail {

struct InstanceData {
    Mat4 model;
    Vec4 color;
    Vec4 emissive;  // rgb, a = 1 for unlit
};
static_assert(sizeof(InstanceData) == 24 * sizeof(float));

struct ColorVertex {
    Vec3 position;
    Vec4 color;
    Vec3 uv;  // z = 1: round soft particle
};

struct GpuMesh {
    std::weak_ptr<const Mesh> source;
    uint32_t vao = 0, vbo = 0, ebo = 0;
    int32_t indexCount = 0;
    uint64_t lastUsedFrame = 0;
};

struct GpuTarget {
    std::weak_ptr<RenderTexture> source;
    uint32_t fbo = 0, texture = 0, depth = 0;
    int width = 0, height = 0;
    bool drawn = false;
};

struct GpuTexture {
    uint32_t texture = 0;
    uint64_t version = 0;
    int width = 0, height = 0;
    uint64_t lastUsedFrame = 0;
};

struct Batch {
    std::shared_ptr<const Mesh> mesh;
    bool mirrored = false;
    std::vector<InstanceData> instances;
    size_t bufferOffset = 0;  // bytes into the instance buffer
};

struct TransparentInstance {
    float distance;
    const Mesh* mesh;
    std::shared_ptr<const Mesh> hold;
    InstanceData data;
};

// Frustum planes (a, b, c, d) with normals pointing inside, from a view-projection matrix.
struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& m) {
        Mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        for (auto& p : planes) p /= std::max(glm::length(Vec3(p)), 1e-12f);
    }
    bool SphereVisible(const Vec3& c, float r) const {
        for (const auto& p : planes)
            if (glm::dot(Vec3(p), c) + p.w < -r) return false;
        return true;
    }
};

inline float MaxScale(const Mat4& m) {
    return std::sqrt(std::max(
        {glm::dot(Vec3(m[0]), Vec3(m[0])), glm::dot(Vec3(m[1]), Vec3(m[1])), glm::dot(Vec3(m[2]), Vec3(m[2]))}));
}

}  // namespace RenderDetail

using namespace RenderDetail;

struct Renderer::Impl {
    SDL_Window* window = nullptr;
    void* context = nullptr;
    std::string driver;
    std::string glRenderer;
    uint64_t frame = 0;

    GlProgram meshProgram, skyProgram, colorProgram, overlayProgram, shadowProgram;
    uint32_t shadowFbo = 0, shadowTexture = 0;
    int shadowSize = 0;
    bool shadowFailed = false;
    float shadowRadius = 1.0f;  // metres, half the side of the last shadow map's box
    uint32_t emptyVao = 0;
    uint32_t instanceBuffer = 0;
    size_t instanceCapacity = 0;
    uint32_t colorVao = 0, colorBuffer = 0;
    size_t colorCapacity = 0;
    uint32_t overlayVao = 0, overlayBuffer = 0;
    size_t overlayCapacity = 0;
    uint32_t whiteTexture = 0;

    std::unordered_map<uint64_t, GpuMesh> meshes;
    std::unordered_map<uint64_t, GpuTarget> targets;
    std::unordered_map<uint64_t, GpuTexture> textures;
    std::unordered_map<std::string, GpuTexture> assetTextures;  // texture 0: the file did not load

    // Scratch reused every frame.
    std::unordered_map<uint64_t, size_t> batchIndex;
    std::vector<Batch> batches;
    std::vector<TransparentInstance> transparent;
    std::vector<InstanceData> upload;
    std::vector<ColorVertex> colorVerts;
    std::vector<ColorVertex> additiveVerts;

    OverlayBatch overlay;
    FrameStats stats;

    ~Impl();
    bool Init(const RendererOptions& o, std::string* error);
    void Size(int& w, int& h) const;
    GpuMesh& MeshFor(const std::shared_ptr<const Mesh>& mesh);
    GpuTarget* TargetFor(const std::shared_ptr<RenderTexture>& rt);
    uint32_t TextureFor(const OverlayTexture& t, int& mode, Vec2& size);
    void SetSceneUniforms(GlProgram& p, const Camera& cam, const Mat4& viewProj, const RenderSettings& s);
    // Draws one camera into the bound framebuffer `targetFbo` of that size.
    void DrawCamera(RenderRegistry& reg, Camera& cam, uint32_t targetFbo, int targetW, int targetH, bool isMain);
    DrawPoses* drawPoses = nullptr;  // this frame's drawn placements (none: transforms)
    void Gather(RenderRegistry& reg, const Frustum& frustum, uint32_t mask, const Vec3& camPos, bool casters);
    size_t UploadInstances();  // returns the byte offset of the transparent instances
    void BindInstances(size_t offset);
    // Renders the sun's depth from above the camera's surroundings; false when shadows cannot be drawn.
    bool RenderShadowMap(RenderRegistry& reg, const Camera& cam, float aspect, const Vec3& lightDir,
                         Mat4& lightViewProj);
    void DrawColorVerts(std::vector<ColorVertex>& verts, uint32_t mode);
    void DrawOverlay(int w, int h);
    void Sweep();
};

}  // namespace Engine
