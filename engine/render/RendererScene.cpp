/*
 * Turns the registry's renderers into GL draws for one camera at a time. DrawCamera runs the
 * passes: clear and sky, the sun's depth map, opaque batches, then the blended layers with depth
 * writes off. Both the shadow pass and the camera pass go through Gather, UploadInstances and
 * BindInstances, and both overwrite the same batches, transparent list and instance buffer, so the
 * shadow pass has to finish drawing before the camera gathers. Decals, lines, particles and debug
 * shapes are built on the CPU into colorVerts or additiveVerts, which DrawColorVerts empties after
 * drawing so the next layer starts clean. GL state carries over from pass to pass, so moving one
 * means checking what it inherits and what it leaves.
 */
#include "engine/render/RendererImpl.h"

#include "engine/core/DrawPoses.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Decal.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

// Makes p current and leaves it so for the draws that follow. The fog mode is written here, so a
// caller that wants another one must set it afterwards, as the debug pass does.
void Renderer::Impl::SetSceneUniforms(GlProgram& p, const Camera& cam, const Mat4& viewProj, const RenderSettings& s) {
    p.Use();
    p.Set("uViewProj", viewProj);
    p.Set("uCameraPos", cam.DrawnPosition());
    p.Set("uFogMode", static_cast<int>(s.fogMode));
    p.Set("uFogColor", s.fogColor);
    p.Set("uFogParams", Vec3(s.fogStart, s.fogEnd, s.fogDensity));
}

// Draws verts with whatever program, blending and depth state the caller has set, then clears the
// list while keeping its memory. An empty list returns before any GL call, so callers need not
// check first.
void Renderer::Impl::DrawColorVerts(std::vector<ColorVertex>& verts, GLenum mode) {
    if (verts.empty()) return;
    glBindVertexArray(colorVao);
    glBindBuffer(GL_ARRAY_BUFFER, colorBuffer);
    size_t bytes = verts.size() * sizeof(ColorVertex);
    if (bytes > colorCapacity) {
        // At least doubles, so a slowly growing scene does not resize each frame: with 1000 bytes
        // held, a need of 1200 gives 2000, while a need of 3000 gives 3000.
        colorCapacity = std::max(bytes, colorCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(colorCapacity), nullptr, GL_STREAM_DRAW);
    } else {
        // Same size, but asking for new storage detaches the old one, which an earlier draw of
        // this frame may still be reading.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(colorCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), verts.data());
    glDrawArrays(mode, 0, static_cast<GLsizei>(verts.size()));
    ++stats.drawCalls;
    stats.triangles += mode == GL_TRIANGLES ? static_cast<int>(verts.size() / 3) : 0;
    verts.clear();
}

// Points the bound vertex array's instance attributes at the data starting offset bytes into the
// instance buffer. GL 3.3 has no base-instance draw, so the pointers are moved for each batch
// instead. They are recorded in the bound vertex array, hence the mesh's own must be bound before
// the call.
void Renderer::Impl::BindInstances(size_t offset) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // A matrix attribute takes four locations, one per column: locations 2 to 5, 16 bytes apart.
    // This counts on model being the first member of InstanceData.
    for (GLuint a = 0; a < 4; ++a)
        glVertexAttribPointer(2 + a, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<void*>(offset + a * sizeof(Vec4)));
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<void*>(offset + offsetof(InstanceData, color)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<void*>(offset + offsetof(InstanceData, emissive)));
}

// Rebuilds batches and transparent from scratch for one view, the camera's or the sun's. Batches
// and their batchIndex entries are kept between calls to reuse their memory, so some may end up
// with no instances and the drawing loops must skip those.
void Renderer::Impl::Gather(RenderRegistry& reg, const Frustum& frustum, uint32_t mask, const Vec3& camPos,
                            bool casters) {
    // Visible mesh renderers into batches by mesh (and mirroring, which flips the winding). For the
    // shadow map (casters) transparent things cast nothing and nothing is counted.
    for (auto& b : batches) b.instances.clear();
    transparent.clear();
    for (MeshRenderer* r : reg.MeshRenderers()) {
        if (!r->mesh || r->mesh->Indices().empty()) continue;
        const GameObject& owner = r->Owner();
        // A faded object still casts its shadow as authored.
        const float fade = drawPoses && !casters ? drawPoses->DrawnOpacity(owner) : 1.0f;
        // Fully faded objects leave before the counters, so they show up neither as drawn nor as
        // culled.
        if (fade <= 0.0f) continue;
        Vec4 color = r->material.color;
        color.a *= fade;
        // Decided after fading: an opaque material on an object at opacity 0.5 gets alpha 0.5 and
        // moves to the sorted list. For casters fade is 1, so the authored alpha alone decides.
        bool transparentOne = color.a < 0.999f;
        if (casters && transparentOne) continue;
        // One mask bit per layer, so the layer must lie in 0..31 for the shift to be defined.
        if (!(mask & (1u << static_cast<unsigned>(owner.Layer())))) {
            if (!casters) ++stats.culled;
            continue;
        }
        Mat4 model = drawPoses ? drawPoses->DrawnMatrix(owner) : owner.GetTransform().LocalToWorld();
        // The offset is applied in the object's space, before localScale. With an object scale of
        // 3, an offset of 1 and a localScale of 2, the mesh moves 3 units and is drawn 6 times its
        // size.
        if (r->localOffset != Vec3(0.0f) || r->localScale != Vec3(1.0f))
            model = glm::scale(glm::translate(model, r->localOffset), r->localScale);
        Vec3 centre(model[3]);
        // The sphere sits at the mesh's origin and grows with the largest axis scale, so a radius
        // of 2 under scales (1, 3, 1) is tested as 6. That can keep something just out of view but
        // allows for the stretched axis.
        if (!frustum.SphereVisible(centre, r->mesh->BoundingRadius() * MaxScale(model))) {
            if (!casters) ++stats.culled;
            continue;
        }
        InstanceData d{model, color, Vec4(r->material.emissive, r->material.unlit ? 1.0f : 0.0f)};
        if (casters) ++stats.shadowCasters;
        else ++stats.objects;
        if (transparentOne) {
            transparent.push_back({glm::length(centre - camPos), r->mesh.get(), r->mesh, d});
            continue;
        }
        // An odd number of negative scale axes gives a negative determinant; two of them cancel
        // out and leave the winding as it was.
        bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
        // Two keys per mesh that cannot collide with another mesh's: id 7 uses 14 and 15, id 8
        // uses 16 and 17.
        uint64_t key = r->mesh->Id() * 2 + (mirrored ? 1 : 0);
        auto it = batchIndex.find(key);
        size_t bi;
        if (it == batchIndex.end()) {
            bi = batches.size();
            batchIndex.emplace(key, bi);
            batches.push_back({r->mesh, mirrored, {}, 0});
        } else {
            bi = it->second;
            if (batches[bi].mesh.get() != r->mesh.get()) batches[bi].mesh = r->mesh;
        }
        batches[bi].instances.push_back(d);
    }
    // Blending needs the farthest drawn first. The order goes by mesh origins, not by triangles.
    std::sort(transparent.begin(), transparent.end(),
              [](const TransparentInstance& a, const TransparentInstance& b) { return a.distance > b.distance; });
}

// Packs all batches, then the sorted transparent instances, into one buffer and notes where each
// batch starts. At 96 bytes an instance, batches of 3 and 2 start at 0 and 288, and the
// transparent ones at 480. The offsets hold until the next Gather and upload.
size_t Renderer::Impl::UploadInstances() {
    upload.clear();
    for (auto& b : batches) {
        b.bufferOffset = upload.size() * sizeof(InstanceData);
        upload.insert(upload.end(), b.instances.begin(), b.instances.end());
    }
    size_t transparentOffset = upload.size() * sizeof(InstanceData);
    for (auto& t : transparent) upload.push_back(t.data);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    size_t bytes = upload.size() * sizeof(InstanceData);
    if (bytes > instanceCapacity) instanceCapacity = std::max(bytes, instanceCapacity * 2);
    // Orphan the old storage so a draw still reading it does not stall this upload.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(std::max<size_t>(instanceCapacity, 64)), nullptr,
                 GL_STREAM_DRAW);
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), upload.data());
    return transparentOffset;
}

// On success writes lightViewProj and leaves the shadow framebuffer bound, the viewport at the
// map's size, scissoring and face culling off, and the casters in batches; the caller has to put
// its own state back. When it returns false, lightViewProj is untouched.
bool Renderer::Impl::RenderShadowMap(RenderRegistry& reg, const Camera& cam, float aspect, const Vec3& lightDir,
                                     Mat4& lightViewProj) {
    const RenderSettings& s = reg.settings;
    int size = std::clamp(s.shadowMapSize, 256, 4096);
    // Storage is remade when the clamped size changes; the GL names are created once and reused.
    if (!shadowFbo || shadowSize != size) {
        if (!shadowFbo) {
            glGenFramebuffers(1, &shadowFbo);
            glGenTextures(1, &shadowTexture);
        }
        shadowSize = size;
        glBindTexture(GL_TEXTURE_2D, shadowTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Sampling yields the result of comparing a reference depth with the stored one, 1 where
        // the reference is not farther, instead of the depth itself.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
        // There is no colour attachment, and in GL 3.3 a framebuffer that names a missing one as
        // draw or read buffer counts as incomplete.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Warning("Shadows are off: the shadow map cannot be made on this GL driver.");
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glDeleteFramebuffers(1, &shadowFbo);
            glDeleteTextures(1, &shadowTexture);
            shadowFbo = shadowTexture = 0;
            shadowFailed = true;
            return false;
        }
    }
    if (shadowFailed) return false;

    // An orthographic box along the light around the sphere that holds the view out to shadowDistance.
    // Its centre moves in whole shadow texels so that shadow edges do not crawl as the camera moves.
    const Vec3 camPosition = cam.DrawnPosition();
    const Vec3 camForward = cam.DrawnRotation() * WorldForward();
    float d = std::min(std::clamp(s.shadowDistance, 5.0f, 1000.0f), cam.ClampedFar());
    float tanY = std::tan(cam.ClampedFov() * 0.5f * Deg2Rad), tanX = tanY * std::max(aspect, 0.01f);
    // Distance from the midpoint of the view axis to a far corner: d/2 along it and d*tanX, d*tanY
    // across. With d = 100, a 90 degree field of view and aspect 1, that is sqrt(2500 + 20000) =
    // 150. It does not depend on where the camera looks, so turning leaves the texel size alone.
    float radius = std::sqrt(0.25f * d * d + d * d * (tanX * tanX + tanY * tanY));
    shadowRadius = radius;
    float backoff = 400.0f;  // metres up-light of the centre: tall buildings outside the view still cast
    Vec3 centre = camPosition + camForward * (d * 0.5f);
    // Within about 8 degrees of vertical the usual up vector is nearly parallel to the light, and
    // lookAt would have no stable sideways axis.
    Vec3 up = std::abs(lightDir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    // Anchored at the world origin, not at the camera. The texel grid therefore stays put in the
    // world, which the snapping below depends on.
    Mat4 view = glm::lookAt(Vec3(0.0f) - lightDir * backoff, Vec3(0.0f), up);
    Vec3 lc = Vec3(view * Vec4(centre, 1.0f));
    float texel = radius * 2.0f / static_cast<float>(size);
    // With radius 128 and size 2048 a texel is 0.125, so 10.3 snaps down to 10.25.
    lc.x = std::floor(lc.x / texel) * texel;
    lc.y = std::floor(lc.y / texel) * texel;
    // The depth range reaches radius + backoff to either side of the centre. The near value can be
    // negative, which an orthographic projection allows.
    Mat4 proj = glm::ortho(lc.x - radius, lc.x + radius, lc.y - radius, lc.y + radius, -lc.z - radius - backoff,
                           -lc.z + radius + backoff);
    lightViewProj = proj * view;

    // Uses the camera's mask, so layers this camera does not show cast no shadow either.
    Gather(reg, Frustum(lightViewProj), cam.cullingMask, camPosition, true);
    UploadInstances();
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, size, size);
    // glClear obeys the scissor box and DrawCamera has just set one; left on, part of the map
    // would keep old depths.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);  // thin planes and open meshes cast from both sides
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the light, more on steep slopes, so that lit surfaces do
    // not shadow themselves.
    glPolygonOffset(1.5f, 3.0f);
    shadowProgram.Use();
    shadowProgram.Set("uLightViewProj", lightViewProj);
    for (auto& b : batches) {
        if (b.instances.empty()) continue;
        GpuMesh& g = MeshFor(b.mesh);
        glBindVertexArray(g.vao);
        BindInstances(b.bufferOffset);
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.instances.size()));
        ++stats.drawCalls;
        ++stats.shadowDrawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    return true;
}

// Expects targetFbo to be bound already. Opaque batches write depth first; what is blended
// afterwards is tested against it. On return depth writes are on, and blending and scissoring are
// off.
void Renderer::Impl::DrawCamera(RenderRegistry& reg, Camera& cam, uint32_t targetFbo, int tw, int th, bool isMain) {
    const RenderSettings& s = reg.settings;
    int vx = static_cast<int>(cam.viewport.x * static_cast<float>(tw));
    int vy = static_cast<int>(cam.viewport.y * static_cast<float>(th));
    // At least one pixel each way, so the aspect ratio below never divides by zero.
    int vw = std::max(1, static_cast<int>(cam.viewport.z * static_cast<float>(tw)));
    int vh = std::max(1, static_cast<int>(cam.viewport.w * static_cast<float>(th)));
    glViewport(vx, vy, vw, vh);
    // glClear ignores the viewport, so the scissor box is what keeps this camera from wiping the
    // rest of a shared target.
    glScissor(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    float aspect = static_cast<float>(vw) / static_cast<float>(vh);
    Mat4 view = cam.DrawnViewMatrix();
    Mat4 proj = cam.ProjectionMatrix(aspect);
    Mat4 viewProj = proj * view;
    Vec3 camPos = cam.DrawnPosition();
    ++stats.cameras;

    glDepthMask(GL_TRUE);
    if (cam.clear == CameraClear::SolidColor) {
        glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, cam.backgroundColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        // Colour is left as it is: the sky repaints it below, and other modes draw over what the
        // target already holds.
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    if (cam.clear == CameraClear::Sky) {
        // With the depth test off nothing is written to depth either, so the sky stays behind all
        // that follows.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        skyProgram.Use();
        skyProgram.Set("uInvViewProj", glm::inverse(viewProj));
        skyProgram.Set("uSky", s.skyColor);
        skyProgram.Set("uHorizon", s.horizonColor);
        skyProgram.Set("uFlat", cam.orthographic ? 1 : 0);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
    }

    // Light used when the registry has none. Otherwise the first registered light counts and the
    // others are ignored.
    Vec3 lightDir(0.3f, -0.8f, 0.5f);
    Vec3 lightColor(1.0f, 0.97f, 0.92f);
    if (!reg.Lights().empty()) {
        DirectionalLight* l = reg.Lights().front();
        lightDir = l->Direction();
        lightColor = l->color * std::max(l->intensity, 0.0f);
    }
    // Points the way the light travels, so shading uses its negative.
    lightDir = SafeNormalize(lightDir, Vec3(0, -1, 0));

    // The sun's shadow map first (it reuses the instance buffer), then this camera's own batches.
    Mat4 lightViewProj(1.0f);
    // Tested left to right, so the map is rendered just for a main perspective camera with shadows
    // on. Its box is sized from the field of view, which an orthographic camera does not use.
    bool shadowed =
        isMain && s.shadows && !cam.orthographic && RenderShadowMap(reg, cam, aspect, lightDir, lightViewProj);
    if (shadowed) {
        // Undoes what RenderShadowMap left bound, or the camera would draw into the depth map.
        glBindFramebuffer(GL_FRAMEBUFFER, targetFbo);
        glViewport(vx, vy, vw, vh);
        glScissor(vx, vy, vw, vh);
        glEnable(GL_SCISSOR_TEST);
    }
    Gather(reg, Frustum(viewProj), cam.cullingMask, camPos, false);
    size_t transparentOffset = UploadInstances();

    SetSceneUniforms(meshProgram, cam, viewProj, s);
    meshProgram.Set("uLightDir", lightDir);
    meshProgram.Set("uLightColor", lightColor);
    meshProgram.Set("uAmbient", s.ambientColor);
    meshProgram.Set("uShadowOn", shadowed ? 1 : 0);
    // Texture unit 1, matching glActiveTexture below; unit 0 is made active again afterwards so
    // that later binds do not replace the shadow map.
    meshProgram.Set("uShadowMap", 1);
    meshProgram.Set("uLightViewProj", lightViewProj);
    meshProgram.Set("uShadowStrength", std::clamp(s.shadowStrength, 0.0f, 1.0f));
    // World width of one shadow texel: radius 128 at 2048 gives 0.125, hence an offset of 0.1875.
    // Coarser maps get a larger one.
    float texelWorld = shadowed ? shadowRadius * 2.0f / static_cast<float>(shadowSize) : 0.0f;
    meshProgram.Set("uShadowNormalOffset", texelWorld * 1.5f);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowed ? shadowTexture : 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    for (auto& b : batches) {
        if (b.instances.empty()) continue;
        GpuMesh& g = MeshFor(b.mesh);
        glBindVertexArray(g.vao);
        BindInstances(b.bufferOffset);
        // The view folds in a mirror (our world is left-handed), so outward faces appear clockwise.
        glFrontFace(b.mirrored ? GL_CCW : GL_CW);
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.instances.size()));
        ++stats.drawCalls;
        ++stats.batches;
        stats.triangles += static_cast<int>(b.instances.size()) * g.indexCount / 3;
    }

    // Decals: on top of the opaque surfaces they lie on, blended, pulled towards the camera.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Stays off through decals, transparent meshes, lines and particles: opaque surfaces hide
    // them, but they do not cut holes in one another.
    glDepthMask(GL_FALSE);
    // CPU lighting for vertices drawn with colorProgram. Ambient is scaled by 1 for a normal
    // pointing up, 0.75 sideways and 0.5 down; alpha passes through unchanged.
    auto lit = [&](const Vec4& c, const Vec3& n, bool emissive) {
        if (emissive) return c;
        float ndl = std::max(glm::dot(n, -lightDir), 0.0f);
        Vec3 l = s.ambientColor * (0.75f + 0.25f * n.y) + lightColor * ndl;
        return Vec4(Vec3(c) * l, c.a);
    };
    for (Decal* d : reg.Decals()) {
        if (!(cam.cullingMask & (1u << static_cast<unsigned>(d->Owner().Layer())))) continue;
        float a = d->CurrentAlpha();
        if (a <= 0.0f) continue;
        const Transform& t = d->GetTransform();
        Vec2 h = d->size * 0.5f;
        // A flat rectangle in the decal's local XZ plane: size (4, 2) spans -2..2 by -1..1.
        Vec3 p[4] = {t.TransformPoint({-h.x, 0, -h.y}), t.TransformPoint({h.x, 0, -h.y}),
                     t.TransformPoint({h.x, 0, h.y}), t.TransformPoint({-h.x, 0, h.y})};
        Vec4 c = lit(Vec4(Vec3(d->color), a), t.Up(), d->emissive);
        ColorVertex v[4] = {{p[0], c, {0, 0, 0}}, {p[1], c, {1, 0, 0}}, {p[2], c, {1, 1, 0}}, {p[3], c, {0, 1, 0}}};
        colorVerts.insert(colorVerts.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
    }
    if (!colorVerts.empty()) {
        SetSceneUniforms(colorProgram, cam, viewProj, s);
        colorProgram.Set("uAdditive", 0);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Negative offsets bring the decals nearer in depth, so they pass the test against the
        // surface they share a plane with.
        glPolygonOffset(-1.0f, -4.0f);
        DrawColorVerts(colorVerts, GL_TRIANGLES);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    // Transparent meshes, far to near, one instanced draw per run of the same mesh.
    if (!transparent.empty()) {
        // The decals may have switched programs. Light and shadow uniforms need no resetting,
        // since a program keeps its values from the opaque pass.
        SetSceneUniforms(meshProgram, cam, viewProj, s);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        for (size_t i = 0; i < transparent.size();) {
            // Just neighbours are merged, to keep the sorted order: meshes A A B A become three
            // draws of 2, 1 and 1 instances.
            size_t j = i + 1;
            while (j < transparent.size() && transparent[j].mesh == transparent[i].mesh) ++j;
            GpuMesh& g = MeshFor(transparent[i].hold);
            glBindVertexArray(g.vao);
            // Index i matches the buffer because UploadInstances appended this list in the same
            // order.
            BindInstances(transparentOffset + i * sizeof(InstanceData));
            glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(j - i));
            ++stats.drawCalls;
            stats.triangles += static_cast<int>(j - i) * g.indexCount / 3;
            i = j;
        }
        glDisable(GL_CULL_FACE);
    }

    // Lines as ribbons facing the camera.
    for (LineRenderer* l : reg.Lines()) {
        if (!(cam.cullingMask & (1u << static_cast<unsigned>(l->Owner().Layer())))) continue;
        std::vector<Vec3> pts = l->WorldPositions();
        // Repeating the first point closes the line: 4 points give 4 segments. With two points the
        // closing segment would just retrace the first.
        if (l->loop && pts.size() > 2) pts.push_back(pts.front());
        if (pts.size() < 2) continue;
        size_t n = pts.size();
        for (size_t i = 0; i + 1 < n; ++i) {
            // Fractions go by point index, not length: among 5 points the second segment runs from
            // 0.25 to 0.5 however long it is.
            float t0 = static_cast<float>(i) / static_cast<float>(n - 1),
                  t1 = static_cast<float>(i + 1) / static_cast<float>(n - 1);
            Vec3 a = pts[i], b = pts[i + 1];
            Vec3 dir = SafeNormalize(b - a, Vec3(1, 0, 0));
            Vec3 toCam = SafeNormalize(camPos - (a + b) * 0.5f, Vec3(0, 0, -1));
            // Across the line and square to the view. When the line points straight at the camera
            // the cross product vanishes and the fallback keeps a usable direction.
            Vec3 side = SafeNormalize(glm::cross(dir, toCam), Vec3(0, 1, 0));
            // Halved because the ribbon extends to both sides: widths 2 to 4 at t = 0.5 give 3, so
            // 1.5 each way.
            float w0 = (l->startWidth + (l->endWidth - l->startWidth) * t0) * 0.5f;
            float w1 = (l->startWidth + (l->endWidth - l->startWidth) * t1) * 0.5f;
            Vec4 c0 = l->startColor + (l->endColor - l->startColor) * t0;
            Vec4 c1 = l->startColor + (l->endColor - l->startColor) * t1;
            if (!l->emissive) {
                // A ribbon has no surface normal, so the direction to the camera takes its place.
                c0 = lit(c0, toCam, false);
                c1 = lit(c1, toCam, false);
            }
            ColorVertex v0{a - side * w0, c0, {0, 0, 0}}, v1{a + side * w0, c0, {0, 1, 0}};
            ColorVertex v2{b + side * w1, c1, {1, 1, 0}}, v3{b - side * w1, c1, {1, 0, 0}};
            colorVerts.insert(colorVerts.end(), {v0, v1, v2, v0, v2, v3});
        }
    }

    // Particles as camera-facing quads.
    const Quat camRotation = cam.DrawnRotation();
    // The camera's own axes are shared by all quads, which makes them parallel to the screen
    // rather than turned to the eye one by one.
    Vec3 right = camRotation * WorldRight(), up = camRotation * WorldUp();
    for (ParticleSystem* ps : reg.Particles()) {
        if (!(cam.cullingMask & (1u << static_cast<unsigned>(ps->Owner().Layer())))) continue;
        // Additive particles need another blend function, so they are collected apart. The others
        // join the ribbons already in colorVerts and are drawn after them in the same call,
        // unsorted.
        auto& out = ps->additive ? additiveVerts : colorVerts;
        for (const Particle& p : ps->Particles()) {
            float h = ps->SizeOf(p) * 0.5f;
            if (h <= 0.0f) continue;
            Vec4 c = ps->ColorOf(p);
            Vec3 r = right * h, u = up * h;
            ColorVertex v0{p.position - r - u, c, {0, 0, 1}}, v1{p.position + r - u, c, {1, 0, 1}};
            ColorVertex v2{p.position + r + u, c, {1, 1, 1}}, v3{p.position - r + u, c, {0, 1, 1}};
            out.insert(out.end(), {v0, v1, v2, v0, v2, v3});
        }
    }
    if (!colorVerts.empty() || !additiveVerts.empty()) {
        SetSceneUniforms(colorProgram, cam, viewProj, s);
        colorProgram.Set("uAdditive", 0);
        DrawColorVerts(colorVerts, GL_TRIANGLES);
        if (!additiveVerts.empty()) {
            // Adds to what is there instead of covering it, so these quads need no sorting. Normal
            // blending is restored below for the debug shapes.
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            colorProgram.Set("uAdditive", 1);
            DrawColorVerts(additiveVerts, GL_TRIANGLES);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
    }

    if (isMain && (!reg.DebugLines().empty() || !reg.DebugTriangles().empty())) {
        SetSceneUniforms(colorProgram, cam, viewProj, s);
        colorProgram.Set("uAdditive", 0);
        // Overrides the mode SetSceneUniforms has just written, so it has to come after that call.
        colorProgram.Set("uFogMode", 0);
        for (const DebugTriangle& t : reg.DebugTriangles()) {
            colorVerts.push_back({t.a, t.color, {0, 0, 0}});
            colorVerts.push_back({t.b, t.color, {0, 0, 0}});
            colorVerts.push_back({t.c, t.color, {0, 0, 0}});
        }
        DrawColorVerts(colorVerts, GL_TRIANGLES);
        // Debug lines write depth while the translucent-capable triangles before them do not.
        glDepthMask(GL_TRUE);
        for (const DebugSegment& d : reg.DebugLines()) {
            colorVerts.push_back({d.from, d.color, {0, 0, 0}});
            colorVerts.push_back({d.to, d.color, {0, 0, 0}});
        }
        DrawColorVerts(colorVerts, GL_LINES);
    }
    // Depth writes must be on for a later depth clear to work, and a leftover scissor box would
    // crop whatever is drawn next.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace Engine
