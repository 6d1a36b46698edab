/*
 * Times the grenade from the moment it is enabled, then detonates a pooled blast at its position
 * and releases the grenade. A direct Explode call works before the time is up, and the flag makes
 * later calls do nothing until the next enabling.
 */
#include "game/player/weapons/GrenadeFuse.h"

#include "game/core/TemplatePool.h"
#include "game/player/weapons/Explosion.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

namespace App::Weapons {

void GrenadeFuse::OnEnable() {
    armedAt = GetTime().GameTime();
    exploded = false;
}

void GrenadeFuse::OnFrame() {
    if (!exploded && GetTime().GameTime() - armedAt >= static_cast<double>(fuseTime)) Explode();
}

void GrenadeFuse::Explode() {
    if (exploded) return;
    exploded = true;
    Engine::World& world = GetWorld();
    auto* pool = world.FindObjectOfType<Spawn::Pooling::TemplatePool>();
    if (Engine::GameObject* blast = Spawn::Pooling::TemplatePool::Take(pool, world, blastTemplate)) {
        blast->GetTransform().SetPositionAndRotation(GetTransform().Position(), Engine::QuatIdentity());
        if (auto* e = blast->GetComponent<Explosion>()) {
            e->smartPooler.Set(pool);
            // The attacker must be set before Detonate, which passes it on with the damage.
            e->Owner.Set(thrower.Get() ? thrower.Get() : &Owner());
            e->Detonate();
        }
    }
    if (auto* body = GetComponent<Engine::Rigidbody>()) {
        // Stops the body so that a reused grenade does not carry over its old motion.
        body->SetVelocity(Engine::Vec3(0.0f));
        body->SetAngularVelocity(Engine::Vec3(0.0f));
    }
    // Runs even when no blast could be taken, so the grenade is released either way.
    Spawn::Pooling::TemplatePool::Release(pool, Owner(), 0.0f);
}

}  // namespace App::Weapons
