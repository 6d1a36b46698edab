/*
 * Enters the component in its world's RenderRegistry when enabled and removes it when disabled.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/RenderRegistry.h"

namespace Engine {

void MeshRenderer::OnEnable() {
    registry = &RenderRegistry::Of(GetWorld());
    registry->Add(this);
}

void MeshRenderer::OnDisable() {
    if (registry) registry->Remove(this);
}

}  // namespace Engine
