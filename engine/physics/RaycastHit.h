#pragma once
// Results of the physics queries (PhysicsWorld::Raycast and friends). The pointers are valid for the
// current call chain only; keep a Handle if the result must outlive the frame.
#include "engine/core/MathUtil.h"

#include <cstdint>

namespace Engine {

class Collider;
class Rigidbody;

// Bit n selects physics layer n (GameObject::Layer, 0..31).
using LayerMask = uint32_t;
constexpr LayerMask AllLayers = 0xffffffffu;
constexpr LayerMask LayerBit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }

// Whether a query reports trigger volumes. The default everywhere is Include.
enum class QueryTriggers { Include, Ignore };

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's rigid body, nullptr for static colliders
    Vec3 point{0.0f};                // world, metres
    Vec3 normal{0.0f};               // unit surface normal at the point, facing the query
    float distance = 0.0f;           // metres from the query origin along its direction
};

}  // namespace Engine
