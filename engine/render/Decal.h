#pragma once
// A flat mark laid on a surface (scorch, bullet hole, blood): a rectangle in its object's local XZ
// plane, seen from the side of the object's up axis. Place it with up = the surface normal. It fades out
// over its last fadeSeconds of lifetime and then hides; a lifetime <= 0 keeps it for good.
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace Engine {

class RenderRegistry;

class Decal : public Component {
public:
    Vec2 size{1.0f, 1.0f};  // metres along local X and Z
    Vec4 color{0.1f, 0.1f, 0.1f, 0.8f};
    float lifetime = 0.0f;     // game seconds; <= 0 forever
    float fadeSeconds = 1.0f;  // >= 0
    bool emissive = false;     // glowing marks (fire) ignore the light

    float Age() const { return age; }
    // Colour alpha after the fade; 0 once the lifetime is over.
    float CurrentAlpha() const;
    void Restart() { age = 0.0f; }

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    friend class RenderRegistry;
    RenderRegistry* registry = nullptr;
    int registryIndex = -1;
    float age = 0.0f;
};

}  // namespace Engine
