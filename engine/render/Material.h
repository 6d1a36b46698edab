#pragma once
// Surface look of a mesh renderer. Colours are linear RGBA in 0..1. Materials travel by value with each
// renderer and are drawn per instance, so changing a colour never splits a batch.
#include "engine/core/MathUtil.h"

namespace Engine {

struct Material {
    Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};  // base colour; alpha < 1 draws blended after the opaque pass
    Vec3 emissive{0.0f};                 // added after lighting and before fog (glowing signs, lamps)
    bool unlit = false;                  // colour as is, no light or ambient (fog still applies)

    static Material Colored(const Vec4& c) {
        Material m;
        m.color = c;
        return m;
    }
    static Material Colored(float r, float g, float b, float a = 1.0f) { return Colored(Vec4(r, g, b, a)); }
};

}  // namespace Engine
