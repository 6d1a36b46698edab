#pragma once
#include "engine/physics/Collider.h"

namespace Engine {

class BoxCollider final : public Collider {
public:
    ColliderShape Shape() const override { return ColliderShape::Box; }
    // Full edge lengths, metres, each > 0 (clamped to 0.001).
    const Vec3& Size() const { return size; }
    void SetSize(const Vec3& value) {
        size = glm::max(value, Vec3(0.001f));
        ShapeChanged();
    }

private:
    Vec3 size{1.0f};
};

}  // namespace Engine
