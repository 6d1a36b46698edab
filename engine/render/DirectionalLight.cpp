/*
 * Derives the sun's direction from its object's forward and keeps the light registered while it is
 * enabled.
 */
#include "engine/render/DirectionalLight.h"

#include "engine/core/Transform.h"
#include "engine/render/RenderRegistry.h"

namespace Engine {

// Straight down is the fallback when the forward cannot be normalised.
Vec3 DirectionalLight::Direction() const { return SafeNormalize(GetTransform().Forward(), Vec3(0, -1, 0)); }

void DirectionalLight::OnEnable() {
    registry = &RenderRegistry::Of(GetWorld());
    registry->Add(this);
}

void DirectionalLight::OnDisable() {
    if (registry) registry->Remove(this);
}

}  // namespace Engine
