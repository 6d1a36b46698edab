#pragma once
// GLSL 330 sources of the renderer's programs. Internal to the renderer.
namespace Engine::Shaders {

extern const char* const MeshVertex;
extern const char* const MeshFragment;
extern const char* const SkyVertex;
extern const char* const SkyFragment;
extern const char* const ColorVertex;
extern const char* const ColorFragment;
extern const char* const OverlayVertex;
extern const char* const OverlayFragment;
extern const char* const ShadowVertex;
extern const char* const ShadowFragment;

}  // namespace Engine::Shaders
