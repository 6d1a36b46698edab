#pragma once
// The window and its OpenGL 3.3 core context, and the drawing of a world into it: every live camera
// (into its target texture or the screen), mesh renderers as instanced batches (one draw call per
// distinct mesh), sky, sun, ambient and fog, decals, lines, particles, debug lines, then the 2D overlay.
// Without a display it draws through SDL's offscreen driver (EGL); Create fails, logged, when no
// context can be made. One renderer at a time per process.
#include "engine/render/Bitmap.h"
#include "engine/render/OverlayBatch.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

class World;
class RenderTexture;

struct RendererOptions {
    std::string title = "Small City";
    int width = 1280;  // window size in screen units, 64..16384
    int height = 720;
    bool fullscreen = false;  // desktop fullscreen
    bool resizable = true;
    bool hidden = false;  // no visible window (tests, benchmarks)
    bool vsync = false;
};

struct FrameStats {
    int drawCalls = 0;         // scene draw calls of every camera (sky, batches, effects, debug)
    int overlayDrawCalls = 0;  // 2D overlay draw calls
    int objects = 0;           // mesh renderers drawn after culling (all cameras)
    int culled = 0;            // mesh renderers skipped by the view frustum or the layer mask
    int batches = 0;           // instanced batches drawn
    int shadowDrawCalls = 0;   // of drawCalls, those of the sun's shadow map
    int shadowCasters = 0;     // mesh renderers drawn into the shadow map
    int triangles = 0;
    int cameras = 0;
};

class Renderer {
public:
    // nullptr when SDL video or a GL 3.3 core context is not available; the reason is logged and, if
    // asked for, written to *error.
    static std::unique_ptr<Renderer> Create(const RendererOptions& options, std::string* error = nullptr);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The drawable size in pixels (follows window resizes).
    int Width() const;
    int Height() const;
    // The SDL window id, for matching window events.
    uint32_t WindowId() const;
    // Dots per inch of the display the window is on; 96 when the system does not say.
    float DisplayDpi() const;
    std::string VideoDriver() const;  // "x11", "wayland", "offscreen", ...
    std::string GlRenderer() const;   // "llvmpipe (LLVM ...)" under software rendering

    void SetTitle(const std::string& title);
    void SetFullscreen(bool fullscreen);
    void SetVSync(bool on);
    void SetCursorVisible(bool visible);

    // Filled by the caller before Render; drawn over the scene by Render and then cleared.
    OverlayBatch& Overlay();

    // Draws one frame of the world into the back buffer (not shown until Present). Debug lines of the
    // world's registry are drawn by the main camera and then cleared.
    void Render(World& world);
    // Draws only the overlay over a cleared screen (no world: loading screens, errors).
    void RenderOverlayOnly(const Vec3& clearColor);
    // The back buffer as drawn by the last Render; call before Present.
    Bitmap ReadPixels() const;
    // A render texture's pixels as last drawn (empty if it was never drawn).
    Bitmap ReadTexture(const RenderTexture& texture) const;
    void Present();
    // Waits until the GPU has finished every command so far (benchmarks).
    void Finish();

    const FrameStats& Stats() const;

private:
    struct Impl;
    explicit Renderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl;
};

}  // namespace Engine
