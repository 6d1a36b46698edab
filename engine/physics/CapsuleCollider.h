#pragma once
#include "engine/physics/Collider.h"

namespace Engine {

enum class CapsuleAxis { X = 0, Y = 1, Z = 2 };

class CapsuleCollider final : public Collider {
public:
    ColliderShape Shape() const override { return ColliderShape::Capsule; }
    // Metres, > 0 (clamped to 0.001).
    float Radius() const { return radius; }
    void SetRadius(float value) {
        radius = value < 0.001f ? 0.001f : value;
        ShapeChanged();
    }
    // Total length including both caps, metres; below 2 * radius the capsule is a sphere.
    float Height() const { return height; }
    void SetHeight(float value) {
        height = value < 0.0f ? 0.0f : value;
        ShapeChanged();
    }
    CapsuleAxis Direction() const { return direction; }
    void SetDirection(CapsuleAxis value) {
        direction = value;
        ShapeChanged();
    }

private:
    float radius = 0.5f;
    float height = 2.0f;
    CapsuleAxis direction = CapsuleAxis::Y;
};

}  // namespace Engine
