/*
 * Applies a blast in two passes over one sphere query: first it pushes bodies and collects
 * Healths, then it deals damage and throws ragdolls. Afterwards the object is handed back to its
 * pool with a delay.
 */
#include "game/player/weapons/Explosion.h"

#include "game/core/Health.h"
#include "game/core/TemplatePool.h"
#include "game/player/RagdollHelper.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace App::Weapons {

void Explosion::Detonate() {
    // Set first, so a blast detonated by its spawner is not repeated by its own frame step.
    detonated = true;
    lastBodiesPushed = 0;
    lastHealthsHit = 0;
    // The floor keeps the division by `r` below defined for a zero or negative radius.
    const float r = std::max(0.01f, radius);
    const Engine::Vec3 centre = GetTransform().Position();
    auto& physics = GetWorld().GetOrAddSystem<Engine::PhysicsWorld>();
    const std::vector<Engine::Collider*> reached =
        physics.OverlapSphere(centre, r, Engine::AllLayers, Engine::QueryTriggers::Ignore);
    // Holds bodies and Healths together by address, so a character with many colliders is pushed
    // and hurt once.
    std::unordered_set<const void*> seen;
    std::vector<Engine::Handle<Util::Health>> healths;
    for (Engine::Collider* c : reached) {
        if (!DoDamageCheck(c->Owner().Root())) continue;
        if (Engine::Rigidbody* body = c->AttachedRigidbody();
            body && !body->IsKinematic() && seen.insert(body).second) {
            body->AddExplosionForce(force, centre, r, upwardsModifier, Engine::ForceMode::Impulse);
            ++lastBodiesPushed;
        }
        Util::Health* health = c->Owner().GetComponent<Util::Health>();
        // A collider on a limb finds the Health further up its hierarchy.
        if (!health) health = c->Owner().GetComponentInParent<Util::Health>();
        if (health && seen.insert(health).second) healths.emplace_back(health);
    }
    // Damage after the pushes: a death may ragdoll or recycle the body, and no pointer of the query is
    // used past that.
    for (const auto& h : healths) {
        Util::Health* health = h.Get();
        if (!health) continue;
        const float d = glm::length(health->GetTransform().Position() - centre);
        // With damage 300 and radius 6, a Health 3 m away loses 150. Distance is taken to the
        // Health's origin, so a collider can be reached while its Health lies beyond 6 m and loses
        // nothing.
        const float amount = damage * std::clamp(1.0f - d / r, 0.0f, 1.0f);
        ++lastHealthsHit;
        if (amount > 0.0f) health->ApplyDamage(amount, 0, Owner.Get());
        if (auto* ragdoll = health->GetComponent<Player::RagdollHelper>()) ragdoll->Explosion(centre);
    }
    // Qualified because the inherited `Owner` handle, the attacker, hides the accessor of the same
    // name.
    Spawn::Pooling::TemplatePool::Release(smartPooler.Get(), Engine::Component::Owner(), lifeTime);
}

}  // namespace App::Weapons
