/*
 * Owns the window, the OpenGL context and the GPU copies of engine resources, and draws frames
 * with them. Create allows one renderer at a time and has Init build the context, shaders and
 * shared buffers. Render then draws the cameras with target textures, the screen cameras and
 * lastly the overlay, and Present shows the result. MeshFor, TargetFor and TextureFor make GPU
 * objects on demand and cache them by id, key or path; Sweep frees those no longer needed.
 */
#include "engine/render/Renderer.h"

#include "engine/render/RendererImpl.h"

#include "engine/core/DrawPoses.h"

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Decal.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/GlProgram.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shaders.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace Engine {

namespace {

// Set by Create before Init runs and cleared by Impl's destructor, so a failed start or a
// destroyed renderer lets a new one be created.
bool rendererAlive = false;

}  // namespace

// Reports drawable pixels, which can outnumber window units on a high-DPI display. The minimum of
// 1 keeps later divisions by the size valid.
void Renderer::Impl::Size(int& w, int& h) const {
    SDL_GL_GetDrawableSize(window, &w, &h);
    w = std::max(w, 1);
    h = std::max(h, 1);
}

// Also runs after an Init that stopped half way, hence the checks on context and window. GL
// objects have to go before the context, and the context before its window.
Renderer::Impl::~Impl() {
    if (context) {
        for (auto& [id, m] : meshes) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ebo);
        }
        for (auto& [id, t] : targets) {
            glDeleteFramebuffers(1, &t.fbo);
            glDeleteTextures(1, &t.texture);
            glDeleteRenderbuffers(1, &t.depth);
            // The RenderTexture may outlive the renderer, so its handle is reset rather than left
            // naming a deleted texture.
            if (auto rt = t.source.lock()) rt->SetNativeHandle(0);
        }
        for (auto& [id, t] : textures) glDeleteTextures(1, &t.texture);
        for (auto& [path, t] : assetTextures)
            if (t.texture) glDeleteTextures(1, &t.texture);
        GLuint vaos[] = {emptyVao, colorVao, overlayVao};
        glDeleteVertexArrays(3, vaos);
        GLuint bufs[] = {instanceBuffer, colorBuffer, overlayBuffer};
        glDeleteBuffers(3, bufs);
        glDeleteTextures(1, &whiteTexture);
        // Programs go while the context is still current.
        meshProgram.Release();
        skyProgram.Release();
        colorProgram.Release();
        overlayProgram.Release();
        shadowProgram.Release();
        if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
        if (shadowTexture) glDeleteTextures(1, &shadowTexture);
        SDL_GL_DeleteContext(context);
    }
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    rendererAlive = false;
}

// Stops at the first failure and reports it through error; whatever was made by then stays in the
// members for the destructor to release.
bool Renderer::Impl::Init(const RendererOptions& o, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = why;
        return false;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("SDL video: ") + SDL_GetError());
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    int w = std::clamp(o.width, 64, 16384), h = std::clamp(o.height, 64, 16384);
    window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window) return fail(std::string("window: ") + SDL_GetError());
    context = SDL_GL_CreateContext(window);
    if (!context) return fail(std::string("OpenGL 3.3 core context: ") + SDL_GetError());
    SDL_GL_MakeCurrent(window, context);
    // epoxy reports the version as major times ten plus minor, so 33 is OpenGL 3.3. It needs a
    // current context to ask.
    if (epoxy_gl_version() < 33) return fail("OpenGL 3.3 is not available");
    // The swap interval belongs to the current context, so this has to follow SDL_GL_MakeCurrent.
    SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
    driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const GLubyte* r = glGetString(GL_RENDERER);
    glRenderer = r ? reinterpret_cast<const char*>(r) : "";

    std::string why;
    if (!meshProgram.Build(Shaders::MeshVertex, Shaders::MeshFragment, &why) ||
        !skyProgram.Build(Shaders::SkyVertex, Shaders::SkyFragment, &why) ||
        !colorProgram.Build(Shaders::ColorVertex, Shaders::ColorFragment, &why) ||
        !overlayProgram.Build(Shaders::OverlayVertex, Shaders::OverlayFragment, &why) ||
        !shadowProgram.Build(Shaders::ShadowVertex, Shaders::ShadowFragment, &why))
        return fail("shaders: " + why);

    glGenVertexArrays(1, &emptyVao);
    glGenBuffers(1, &instanceBuffer);

    glGenVertexArrays(1, &colorVao);
    glGenBuffers(1, &colorBuffer);
    // The vertex array records the attribute layout together with the buffer bound at each
    // glVertexAttribPointer call. The buffer therefore has to be bound first, and later draws only
    // need to bind colorVao.
    glBindVertexArray(colorVao);
    glBindBuffer(GL_ARRAY_BUFFER, colorBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                          reinterpret_cast<void*>(offsetof(ColorVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                          reinterpret_cast<void*>(offsetof(ColorVertex, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                          reinterpret_cast<void*>(offsetof(ColorVertex, uv)));

    glGenVertexArrays(1, &overlayVao);
    glGenBuffers(1, &overlayBuffer);
    // Same pattern for OverlayVertex: location 0 is the position, 1 the uv and 2 the colour.
    // DrawOverlay can refill overlayBuffer each frame without repeating this, because the buffer's
    // name stays the same.
    glBindVertexArray(overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, overlayBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                          reinterpret_cast<void*>(offsetof(OverlayVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                          reinterpret_cast<void*>(offsetof(OverlayVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                          reinterpret_cast<void*>(offsetof(OverlayVertex, color)));
    glBindVertexArray(0);

    // A single white texel stands in wherever TextureFor has no image to offer.
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps; without this setting the one-level texture
    // would count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
}

// Returns the GPU copy of a mesh, uploading it the first time its id is seen; a nonzero vao marks
// an entry as uploaded. Vertices and indices are not read again after that, so later changes under
// the same id would not reach the GPU. The mesh must not be null.
GpuMesh& Renderer::Impl::MeshFor(const std::shared_ptr<const Mesh>& mesh) {
    GpuMesh& g = meshes[mesh->Id()];
    g.lastUsedFrame = frame;
    if (g.vao) return g;
    // This reference does not keep the mesh alive; Sweep uses it to notice that the mesh is gone.
    g.source = mesh;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ebo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->Vertices().size() * sizeof(MeshVertex)),
                 mesh->Vertices().data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(8);
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    // The element buffer binding is stored in the vertex array, so it has to be made while g.vao
    // is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->Indices().size() * sizeof(uint32_t)),
                 mesh->Indices().data(), GL_STATIC_DRAW);
    g.indexCount = static_cast<GLsizei>(mesh->Indices().size());
    // Attributes 2 to 7 advance once per instance instead of once per vertex. They get no pointer
    // here, so an instanced draw has to point them at its data first.
    for (GLuint a = 2; a <= 7; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    return g;
}

// Finds or builds the framebuffer for a render texture, with a colour texture and a depth buffer
// of the same size. An entry whose size already matches is returned as it is. Building one ends
// with the window's framebuffer bound, so the caller must bind the target itself before drawing,
// as Render does.
GpuTarget* Renderer::Impl::TargetFor(const std::shared_ptr<RenderTexture>& rt) {
    GpuTarget& t = targets[rt->Id()];
    if (t.fbo && t.width == rt->Width() && t.height == rt->Height()) return &t;
    if (!t.fbo) {
        glGenFramebuffers(1, &t.fbo);
        glGenTextures(1, &t.texture);
        glGenRenderbuffers(1, &t.depth);
    }
    t.source = rt;
    t.width = rt->Width();
    t.height = rt->Height();
    glBindTexture(GL_TEXTURE_2D, t.texture);
    // Passing no data reserves storage with undefined contents. The drawn flag, set by Render,
    // keeps the overlay and ReadTexture from using them before a camera has filled them.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width, t.height);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("Render texture {}x{} is not usable (framebuffer status {:#x}).", t.width, t.height, status);
        rt->SetNativeHandle(0);
        return nullptr;
    }
    // Publishes the GL name so that code holding only the RenderTexture can refer to it.
    rt->SetNativeHandle(t.texture);
    return &t;
}

// Picks the GL texture for an overlay command, uploading it if needed. mode tells the shader how
// to read it: 0 plain white, 1 a single alpha channel, 2 RGBA, 3 a render texture with bottom-up
// rows. size is what DrawOverlay divides texel coordinates by. Sources that are not available fall
// back to whiteTexture, so the quad shows in its vertex colour.
GLuint Renderer::Impl::TextureFor(const OverlayTexture& t, int& mode, Vec2& size) {
    size = Vec2(static_cast<float>(std::max(t.width, 1)), static_cast<float>(std::max(t.height, 1)));
    switch (t.kind) {
        case OverlayTexture::Kind::White: mode = 0; return whiteTexture;
        case OverlayTexture::Kind::Native: mode = 3; return t.native ? t.native : whiteTexture;
        case OverlayTexture::Kind::RenderTarget: {
            // Looked up with find so that an unknown id does not add an empty entry to targets.
            auto it = targets.find(t.key);
            if (it == targets.end() || !it->second.drawn) {
                mode = 0;
                return whiteTexture;
            }
            mode = 3;
            return it->second.texture;
        }
        case OverlayTexture::Kind::Asset: {
            auto it = assetTextures.find(t.path);
            if (it == assetTextures.end()) {
                GpuTexture g;
                // Asset paths come from UI layouts: keep them inside the asset folder.
                bool safe = !t.path.empty() && t.path.find("..") == std::string::npos && t.path[0] != '/';
                Bitmap img = safe ? Bitmap::ReadPng(AssetRoot() + "/" + t.path) : Bitmap{};
                if (!safe) Log::Error("UI image path '{}' leaves the asset folder; drawn plain.", t.path);
                if (!img.Empty()) {
                    glGenTextures(1, &g.texture);
                    glBindTexture(GL_TEXTURE_2D, g.texture);
                    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
                    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                                 img.rgba.data());
                    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
                    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
                    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
                    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
                    g.width = img.width;
                    g.height = img.height;
                }
                // Stored even when no image was loaded, with texture 0. A missing file is thus
                // tried once, not again on every draw.
                it = assetTextures.emplace(t.path, g).first;
            }
            if (!it->second.texture) {
                mode = 0;
                return whiteTexture;
            }
            mode = 2;
            size = Vec2(static_cast<float>(it->second.width), static_cast<float>(it->second.height));
            return it->second.texture;
        }
        case OverlayTexture::Kind::Alpha8:
        case OverlayTexture::Kind::Rgba8: break;
    }
    bool alpha = t.kind == OverlayTexture::Kind::Alpha8;
    mode = alpha ? 1 : 2;
    // Checked before the cache is touched, so an empty source creates no entry in textures.
    if (!t.pixels || t.width <= 0 || t.height <= 0) {
        mode = 0;
        return whiteTexture;
    }
    GpuTexture& g = textures[t.key];
    g.lastUsedFrame = frame;
    if (!g.texture) {
        glGenTextures(1, &g.texture);
        // Any version other than the current one forces the first upload below. For version 0 the
        // subtraction wraps round to the largest value, which differs just as well.
        g.version = t.version - 1;
    }
    glBindTexture(GL_TEXTURE_2D, g.texture);
    if (g.version != t.version || g.width != t.width || g.height != t.height) {
        // Rows are tightly packed, while GL expects them to start on 4-byte boundaries by default.
        // An Alpha8 image 5 pixels wide would otherwise be read with 8 bytes per row and come out
        // skewed.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, t.width, t.height, 0, alpha ? GL_RED : GL_RGBA,
                     GL_UNSIGNED_BYTE, t.pixels);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        g.version = t.version;
        g.width = t.width;
        g.height = t.height;
    }
    return g.texture;
}

// Draws the collected batch over the window in the order it was added, then empties it. Pixel
// pointers in the commands are read here, so their owners must keep them valid until this has run.
void Renderer::Impl::DrawOverlay(int w, int h) {
    if (overlay.Empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha gets its own factors so that it adds up as coverage: drawing 0.5 over 0.5 gives 0.5 +
    // 0.5 * 0.5 = 0.75. Using the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    overlayProgram.Use();
    overlayProgram.Set("uScreen", Vec2(static_cast<float>(w), static_cast<float>(h)));
    overlayProgram.Set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, overlayBuffer);
    const auto& verts = overlay.Vertices();
    size_t bytes = verts.size() * sizeof(OverlayVertex);
    // Capacity only grows, and at least doubles when it does: from 1000 bytes, a need of 1200
    // gives 2000 and a need of 5000 gives 5000.
    if (bytes > overlayCapacity) overlayCapacity = std::max(bytes, overlayCapacity * 2);
    // Asking for new storage each frame lets the driver hand out fresh memory instead of waiting
    // for the GPU to finish with the last frame's vertices. The minimum of 64 covers a batch that
    // has commands but no vertices.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(std::max<size_t>(overlayCapacity, 64)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), verts.data());
    for (const OverlayCommand& c : overlay.Commands()) {
        // AddText can leave such a command when none of its glyphs has anything to draw.
        if (c.vertexCount == 0) continue;
        int mode = 0;
        Vec2 texSize(1.0f);
        GLuint tex = TextureFor(c.texture, mode, texSize);
        // TextureFor binds textures while uploading but not on every path, so the result is bound
        // here in each case.
        glBindTexture(GL_TEXTURE_2D, tex);
        overlayProgram.Set("uMode", mode);
        // Texel coordinates are scaled by the size known at draw time: in an atlas 512 high, texel
        // row 256 becomes 0.5. Glyphs placed before the atlas grew therefore still hit the right
        // texels.
        overlayProgram.Set("uUvScale", c.texelUv ? Vec2(1.0f) / texSize : Vec2(1.0f));
        if (c.clip) {
            glEnable(GL_SCISSOR_TEST);
            int x = static_cast<int>(c.clipRect.x), cw = std::max(0, static_cast<int>(c.clipRect.z));
            int ch = std::max(0, static_cast<int>(c.clipRect.w));
            // Scissor rectangles count y from the bottom: in a window 600 high, a clip at y 50
            // with height 100 starts at 600 - 50 - 100 = 450. Negative sizes were raised to 0
            // above because glScissor rejects them.
            int y = h - static_cast<int>(c.clipRect.y) - ch;
            glScissor(x, y, cw, ch);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(c.firstVertex), static_cast<GLsizei>(c.vertexCount));
        ++stats.overlayDrawCalls;
    }
    // The scissor test also limits glClear, so leaving it on would confine the next frame's clear
    // to the last clip rectangle.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    overlay.Clear();
}

// Needs the context current and runs between frames' draws, when no reference into the caches is
// in use. Asset images are not swept; they stay until the renderer is destroyed.
void Renderer::Impl::Sweep() {
    // Free GPU copies of meshes and render textures nobody holds any more.
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (it->second.source.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ebo);
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = targets.begin(); it != targets.end();) {
        if (it->second.source.expired()) {
            glDeleteFramebuffers(1, &it->second.fbo);
            glDeleteTextures(1, &it->second.texture);
            glDeleteRenderbuffers(1, &it->second.depth);
            it = targets.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures.begin(); it != textures.end();) {
        // CPU textures have no owner to watch, so age decides. With Render called every frame and
        // a sweep every 120 frames, one is freed 601 to 720 frames after its last use.
        if (frame - it->second.lastUsedFrame > 600) {
            glDeleteTextures(1, &it->second.texture);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
    // Batches of meshes that were not drawn lately are dropped so their meshes can be freed.
    for (size_t i = batches.size(); i-- > 0;)
        if (batches[i].instances.empty()) {
            // Walking from the end keeps the positions still to be visited valid after an erase.
            batches.erase(batches.begin() + static_cast<std::ptrdiff_t>(i));
        }
    // Erasing shifted the positions, so the lookup is rebuilt. The key leaves room for both
    // variants of a mesh: id 7 uses 14 for the plain batch and 15 for the mirrored one.
    batchIndex.clear();
    for (size_t i = 0; i < batches.size(); ++i)
        batchIndex.emplace(batches[i].mesh->Id() * 2 + (batches[i].mirrored ? 1 : 0), i);
}

Renderer::Renderer(std::unique_ptr<Impl> i) : impl(std::move(i)) {}
// Defined here because unique_ptr needs Impl's full definition to destroy it.
Renderer::~Renderer() = default;

// Returns null on failure, with the reason both logged and stored in error if one was given. A
// second call while a renderer exists is refused before anything is touched, so the existing one
// goes on working.
std::unique_ptr<Renderer> Renderer::Create(const RendererOptions& options, std::string* error) {
    if (rendererAlive) {
        std::string why = "a renderer already exists in this process";
        Log::Error("Cannot start the renderer: {}.", why);
        if (error) *error = why;
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    rendererAlive = true;
    std::string why;
    if (!impl->Init(options, &why)) {
        Log::Error("Cannot start the renderer: {}.", why);
        if (error) *error = why;
        return nullptr;  // Impl's destructor releases whatever was made
    }
    Log::Info("Renderer: {} on the {} video driver.", impl->glRenderer, impl->driver);
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

int Renderer::Width() const {
    int w, h;
    impl->Size(w, h);
    return w;
}
int Renderer::Height() const {
    int w, h;
    impl->Size(w, h);
    return h;
}
uint32_t Renderer::WindowId() const { return SDL_GetWindowID(impl->window); }

// Falls back to 96 when the display is unknown or reports nothing usable; the negated test covers
// NaN as well. Other values are held to 48..800, so a bad reading cannot make sizes derived from
// it absurd.
float Renderer::DisplayDpi() const {
    float ddpi = 0.0f;
    int display = SDL_GetWindowDisplayIndex(impl->window);
    if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0 || !(ddpi > 0.0f)) return 96.0f;
    return std::clamp(ddpi, 48.0f, 800.0f);
}

std::string Renderer::VideoDriver() const { return impl->driver; }
std::string Renderer::GlRenderer() const { return impl->glRenderer; }
void Renderer::SetTitle(const std::string& title) { SDL_SetWindowTitle(impl->window, title.c_str()); }
void Renderer::SetFullscreen(bool on) { SDL_SetWindowFullscreen(impl->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0); }
void Renderer::SetVSync(bool on) { SDL_GL_SetSwapInterval(on ? 1 : 0); }
void Renderer::SetCursorVisible(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }
OverlayBatch& Renderer::Overlay() { return impl->overlay; }
const FrameStats& Renderer::Stats() const { return impl->stats; }

// Draws one complete frame into the back buffer; Present has to follow for it to be seen. The
// order matters: target textures are filled before the screen cameras and the overlay that may
// show them, and the overlay goes on top of everything.
void Renderer::Render(World& world) {
    Impl& m = *impl;
    ++m.frame;
    m.stats = FrameStats{};
    RenderRegistry& reg = RenderRegistry::Of(world);
    int w, h;
    m.Size(w, h);
    m.drawPoses = world.GetSystem<DrawPoses>();
    // Done once, before the first camera, so that all cameras of the frame draw after it.
    if (m.drawPoses) m.drawPoses->Prepare();

    // Sorted as a copy: the registry finds its entries by the index stored in each component, so
    // reordering its own list would break removal.
    std::vector<Camera*> cams(reg.Cameras().begin(), reg.Cameras().end());
    std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) {
        bool at = a->targetTexture != nullptr, bt = b->targetTexture != nullptr;
        if (at != bt) return at;  // texture cameras first, so the screen can show them this frame
        if (a->depth != b->depth) return a->depth < b->depth;
        // The registry's order changes when a removal swaps the last entry in, so the serial
        // settles equal depths the same way each frame.
        return a->Serial() < b->Serial();
    });
    Camera* mainCam = Camera::Main(world);

    for (Camera* c : cams) {
        if (!c->targetTexture) continue;
        GpuTarget* t = m.TargetFor(c->targetTexture);
        if (!t) continue;
        glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
        m.DrawCamera(reg, *c, t->fbo, t->width, t->height, false);
        // From here on the overlay and ReadTexture accept this target's contents.
        t->drawn = true;
    }
    // Back to the window, so that the clears below do not wipe the last target texture.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    bool anyScreen = false;
    for (Camera* c : cams)
        if (!c->targetTexture) anyScreen = true;
    if (!anyScreen) {
        // Nothing looks at the scene: show the sky colour rather than last frame's garbage.
        glViewport(0, 0, w, h);
        glClearColor(reg.settings.skyColor.r, reg.settings.skyColor.g, reg.settings.skyColor.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        // Cover the parts of the screen no camera viewport reaches.
        glViewport(0, 0, w, h);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (Camera* c : cams) {
        if (c->targetTexture) continue;
        // The last argument marks the main camera; it is false for the other screen cameras and
        // for all texture cameras above.
        m.DrawCamera(reg, *c, 0, w, h, c == mainCam);
    }
    // Only after all cameras are done, since the lines are drawn from the registry during the
    // camera pass.
    reg.ClearDebugLines();
    m.DrawOverlay(w, h);
    // Last in the frame, when the overlay has finished with its textures.
    if (m.frame % 120 == 0) m.Sweep();
}

// Draws a frame without a world, for example while none is loaded. It counts as a frame for
// texture ages but does not sweep, and debug lines waiting in a registry are left alone.
void Renderer::RenderOverlayOnly(const Vec3& clearColor) {
    Impl& m = *impl;
    ++m.frame;
    m.stats = FrameStats{};
    int w, h;
    m.Size(w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glClearColor(clearColor.r, clearColor.g, clearColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m.DrawOverlay(w, h);
}

// Reads the back buffer, so it belongs after Render and before Present; after a swap the back
// buffer's contents are undefined.
Bitmap Renderer::ReadPixels() const {
    int w, h;
    impl->Size(w, h);
    Bitmap img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<uint8_t> bottomUp(img.rgba.size());
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    size_t row = static_cast<size_t>(w) * 4;
    // GL delivers the bottom row first and Bitmap holds the top row first, so with 600 rows, row 0
    // is copied from row 599.
    for (int y = 0; y < h; ++y)
        std::memcpy(img.rgba.data() + static_cast<size_t>(y) * row,
                    bottomUp.data() + static_cast<size_t>(h - 1 - y) * row, row);
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;  // the window is opaque
    return img;
}

// Gives an empty bitmap until a camera has drawn into the texture. Unlike ReadPixels it can be
// called at any point between frames and keeps the alpha as drawn.
Bitmap Renderer::ReadTexture(const RenderTexture& texture) const {
    Bitmap img;
    auto it = impl->targets.find(texture.Id());
    if (it == impl->targets.end() || !it->second.drawn) return img;
    const GpuTarget& t = it->second;
    img.width = t.width;
    img.height = t.height;
    img.rgba.resize(static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4);
    std::vector<uint8_t> bottomUp(img.rgba.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    size_t row = static_cast<size_t>(t.width) * 4;
    for (int y = 0; y < t.height; ++y)
        std::memcpy(img.rgba.data() + static_cast<size_t>(y) * row,
                    bottomUp.data() + static_cast<size_t>(t.height - 1 - y) * row, row);
    return img;
}

void Renderer::Present() { SDL_GL_SwapWindow(impl->window); }

// Blocks until the GPU has completed all commands issued so far.
void Renderer::Finish() { glFinish(); }

}  // namespace Engine
