#pragma once
// The sun: light along its object's forward axis. The first live light lights the scene; with none, a
// default sun from above and behind the camera's usual view is used.
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace Engine {

class RenderRegistry;

class DirectionalLight : public Component {
public:
    Vec3 color{1.0f, 0.97f, 0.92f};
    float intensity = 1.0f;  // >= 0

    // Unit vector the light travels along (the object's forward).
    Vec3 Direction() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderRegistry;
    RenderRegistry* registry = nullptr;
    int registryIndex = -1;
};

}  // namespace Engine
