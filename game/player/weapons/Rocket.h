#pragma once
// A physical projectile (a rocket or a slug): a body the launcher pushes off the muzzle that flies
// straight, and on the first thing it meets leaves its blast (Effect, an Explosion, from its pool) and,
// with no blast, deals Damage to what it hit. Contacts are found by a segment from the last physics
// step's position to this one, so a fast rocket never passes through a thin wall between two steps.
// Colliders of the character that fired it are passed through. After LifeTime it blows up in the air.
//
// Cost: one segment query per physics step; 100 in flight <= 0.3 ms per step (bench/).
#include "game/core/DamageBase.h"

#include "engine/core/MathUtil.h"

namespace Engine {
class Collider;
}

namespace App::Weapons {

class Rocket : public DamageBase {
public:
    void OnEnable() override;
    void OnPhysicsStep() override;

    // Leaves the blast at `point` (facing `normal`) and goes back to its pool. Once per flight.
    void Detonate(const Engine::Vec3& point, const Engine::Vec3& normal, Engine::Collider* hitCollider);

    float LifeTime = 5.0f;  // s of flight before it blows up where it is
    bool exploded = false;

private:
    Engine::Vec3 lastPosition{0.0f};
    float launchedAt = 0.0f;
    bool tracking = false;
};

}  // namespace App::Weapons
