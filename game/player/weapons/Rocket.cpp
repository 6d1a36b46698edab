/*
 * Sweeps the segment covered since the last physics step and ends the flight through Detonate, on
 * a hit or on a timeout. OnEnable only rearms the flags, and the first step then records the start
 * point and time. Detonate places the blast or deals direct damage, stops the body and releases
 * the rocket, after which `exploded` blocks further steps until the next OnEnable.
 */
#include "game/player/weapons/Rocket.h"

#include "game/core/DamageTypes.h"
#include "game/core/Health.h"
#include "game/core/TemplatePool.h"
#include "game/player/weapons/Explosion.h"
#include "game/player/weapons/RayShoot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace App::Weapons {

void Rocket::OnEnable() {
    exploded = false;
    tracking = false;
}

void Rocket::OnPhysicsStep() {
    if (exploded) return;
    const Engine::Vec3 now = GetTransform().Position();
    if (!tracking) {
        // The first step after launch: the launcher placed the rocket since it was enabled.
        tracking = true;
        lastPosition = now;
        launchedAt = GetTime().GameTime();
        return;
    }
    // Launched at 12.0 with LifeTime 5, it blows up in the first step at or after 17.0. The blast
    // faces backwards, and with no collider passed there is nobody to damage directly.
    if (GetTime().GameTime() - launchedAt >= LifeTime) {
        Detonate(now, -GetTransform().Forward(), nullptr);
        return;
    }
    const Engine::Vec3 travel = now - lastPosition;
    const float length = glm::length(travel);
    // A rocket that has not moved has no direction to normalize, so the query is skipped. A move
    // from (0,0,0) to (0,0,2) gives length 2 and direction (0,0,1).
    if (length > 1e-5f) {
        auto& physics = GetWorld().GetOrAddSystem<Engine::PhysicsWorld>();
        const Engine::GameObject* shooter = Owner.Get();
        Engine::GameObject& self = Engine::Component::Owner();
        for (const Engine::RaycastHit& hit : physics.RaycastAll(lastPosition, travel / length, length,
                                                                RayShoot::ShotMask(), Engine::QueryTriggers::Ignore)) {
            Engine::GameObject& root = hit.collider->Owner().Root();
            if (hit.collider->Owner().IsChildOf(self)) continue;
            if (shooter && &root == shooter) continue;
            // A refused root does not end the flight: the loop goes on to the next hit on the same
            // segment.
            if (!DoDamageCheck(root)) continue;
            Detonate(hit.point, hit.normal, hit.collider);
            return;
        }
    }
    lastPosition = now;
}

void Rocket::Detonate(const Engine::Vec3& point, const Engine::Vec3& normal, Engine::Collider* hitCollider) {
    if (exploded) return;
    exploded = true;
    Engine::World& world = GetWorld();
    Spawn::Pooling::TemplatePool* pool = smartPooler.Get();
    if (Engine::GameObject* blast = Spawn::Pooling::TemplatePool::Take(pool, world, Effect)) {
        blast->GetTransform().SetPositionAndRotation(point, Engine::LookRotation(normal));
        if (auto* explosion = blast->GetComponent<Explosion>()) {
            // Filled in before Detonate is called, so a reused blast does not act with the owner
            // or tags of an earlier rocket.
            explosion->smartPooler.Set(pool);
            explosion->Owner = Owner;
            explosion->IgnoreTag = IgnoreTag;
            explosion->TargetTag = TargetTag;
            explosion->Detonate();
        }
    } else if (hitCollider) {
        // Reached only when no blast could be taken, so a target is not hit by both the blast and
        // the direct damage.
        if (Util::Health* target = RayShoot::DamageTarget(*hitCollider))
            target->ApplyDamage(static_cast<float>(Damage), DamageTypes::Shot, Owner.Get());
    }
    // The body goes back at rest. The launcher resets only the linear velocity, so spin left here
    // would carry over into the next flight.
    if (auto* body = GetComponent<Engine::Rigidbody>()) {
        body->SetVelocity(Engine::Vec3(0.0f));
        body->SetAngularVelocity(Engine::Vec3(0.0f));
    }
    Spawn::Pooling::TemplatePool::Release(pool, Engine::Component::Owner(), 0.0f);
}

}  // namespace App::Weapons
