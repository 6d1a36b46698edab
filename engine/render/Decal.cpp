/*
 * Ages a mark by each frame's delta time and works out its alpha from that age alone, so resetting
 * the age restores a faded mark.
 */
#include "engine/render/Decal.h"

#include "engine/core/Time.h"
#include "engine/render/RenderRegistry.h"

#include <algorithm>

namespace Engine {

float Decal::CurrentAlpha() const {
    if (lifetime <= 0.0f) return color.a;
    if (age >= lifetime) return 0.0f;
    float left = lifetime - age;
    // With lifetime 10, fadeSeconds 2 and age 9, alpha is halved. A fadeSeconds of zero skips the
    // division.
    if (fadeSeconds > 0.0f && left < fadeSeconds) return color.a * (left / fadeSeconds);
    return color.a;
}

void Decal::OnFrame() { age += GetTime().DeltaTime(); }

void Decal::OnEnable() {
    registry = &RenderRegistry::Of(GetWorld());
    registry->Add(this);
}

void Decal::OnDisable() {
    if (registry) registry->Remove(this);
}

}  // namespace Engine
