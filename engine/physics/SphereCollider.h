#pragma once
#include "engine/physics/Collider.h"

namespace Engine {

class SphereCollider final : public Collider {
public:
    ColliderShape Shape() const override { return ColliderShape::Sphere; }
    // Metres, > 0 (clamped to 0.001); scaled by the largest axis of the world scale.
    float Radius() const { return radius; }
    void SetRadius(float value) {
        radius = value < 0.001f ? 0.001f : value;
        ShapeChanged();
    }

private:
    float radius = 0.5f;
};

}  // namespace Engine
