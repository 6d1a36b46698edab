/*
 * Resolves a whole shot inside one Fire call. Both the hit and the miss path set AimPoint and may
 * take an effect, and the shared tail then hands that effect its owner and tags, draws the tracer
 * and schedules the returns to the pool. Whoever places the shot has to set its pose, owner, tags
 * and pool before Fire runs, because Fire reads them at once. ShotMask and DamageTarget are static
 * so that Rocket finds and damages things by the same rules.
 */
#include "game/player/weapons/RayShoot.h"

#include "game/core/ApplyDamageRedirect.h"
#include "game/core/DamageTypes.h"
#include "game/core/Health.h"
#include "game/core/Layers.h"
#include "game/core/TemplatePool.h"
#include "game/player/RagdollHelper.h"
#include "game/player/weapons/ShotTrail.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

Engine::LayerMask RayShoot::ShotMask() {
    using App::Layers;
    return Layers::Mask(Layers::Default) | Layers::Mask(Layers::Impact) | Layers::Mask(Layers::Player) |
           Layers::Mask(Layers::Enemy) | Layers::Mask(Layers::Climbable) | Layers::Mask(Layers::Ground);
}

App::Util::Health* RayShoot::DamageTarget(const Engine::Collider& collider) {
    Engine::GameObject& object = collider.Owner();
    if (auto* health = object.GetComponent<App::Util::Health>()) return health;
    // Only these two layers may pass damage on to a Health elsewhere; on any other layer the
    // object needs a Health of its own.
    if (object.Layer() != App::Layers::Player && object.Layer() != App::Layers::Impact) return nullptr;
    if (auto* redirect = object.GetComponent<App::Weapons::ApplyDamageRedirect>()) return redirect->GetHealth();
    return nullptr;
}

void RayShoot::Fire() {
    // Set before anything else, so a direct call keeps OnFrame from firing the same shot again.
    // OnEnable clears it when the pool reuses the object.
    fired = true;
    Engine::World& world = GetWorld();
    App::Spawn::Pooling::TemplatePool* pool = smartPooler.Get();
    Engine::Transform& t = GetTransform();
    const Engine::Vec3 origin = t.Position();
    const Engine::Vec3 forward = t.Forward();

    Engine::RaycastHit hit;
    Engine::GameObject* effect = nullptr;
    auto& physics = world.GetOrAddSystem<Engine::PhysicsWorld>();
    lastHit = physics.Raycast(origin, forward, hit, Range, ShotMask(), Engine::QueryTriggers::Ignore);
    // The muzzle sits in the shooter's hand: his own limbs and body in front of it are passed through.
    const Engine::GameObject* shooter = Owner.Get();
    // The full query runs only when the nearest hit belongs to the shooter. Owner is compared with
    // the root of the hit object, so the pass-through needs an owner that is itself a root.
    if (lastHit && shooter && &hit.collider->Owner().Root() == shooter) {
        lastHit = false;
        for (const Engine::RaycastHit& h :
             physics.RaycastAll(origin, forward, Range, ShotMask(), Engine::QueryTriggers::Ignore))
            if (&h.collider->Owner().Root() != shooter) {
                // The loop stops at the first hit outside the shooter, so it relies on RaycastAll
                // listing hits from near to far.
                hit = h;
                lastHit = true;
                break;
            }
    }
    if (lastHit) {
        AimPoint = hit.point;
        const Engine::TemplateRef chosen = ResolveImpactTemplate(*hit.collider, Explosion, impactScheme);
        if ((effect = App::Spawn::Pooling::TemplatePool::Take(pool, world, chosen))) {
            effect->GetTransform().SetPositionAndRotation(AimPoint, Engine::LookRotation(hit.normal));
        }
        // A collider without any Health (a wall, a lamp post) takes no damage.
        if (App::Util::Health* target = DamageTarget(*hit.collider)) {
            if (auto* ragdoll = target->GetComponent<App::Player::RagdollHelper>()) {
                // The factor changes the push alone: with Damage 5 a shotgun pellet pushes with
                // 50, yet Health still loses 5.
                const bool shotgun = Engine::Component::Owner().Name().starts_with("ShotgunBullet");
                ragdoll->AddForceBody(static_cast<float>(shotgun ? Damage * 10 : Damage));
            }
            // The shooter is the attacker: a person's aggression memory turns a shot by somebody into a
            // crime, and a shot by nobody into none.
            target->ApplyDamage(static_cast<float>(Damage), App::DamageTypes::Shot, Owner.Get());
        }
    } else {
        AimPoint = origin + forward * Range;
        if ((effect = App::Spawn::Pooling::TemplatePool::Take(pool, world, Explosion)))
            effect->GetTransform().SetPositionAndRotation(AimPoint, t.Rotation());
    }
    if (effect) {
        if (auto* damage = effect->GetComponent<DamageBase>()) {
            // A pooled effect may still carry the values of an earlier shot, so they are
            // overwritten on each use.
            damage->smartPooler.Set(pool);
            damage->Owner = Owner;
            damage->TargetTag = TargetTag;
            damage->IgnoreTag = IgnoreTag;
        }
        App::Spawn::Pooling::TemplatePool::Release(pool, *effect, impactLifeTime);
    }
    if (App::Weapons::ShotTrail* trail = Trail.Get()) trail->Draw(origin, AimPoint);
    App::Spawn::Pooling::TemplatePool::Release(pool, Engine::Component::Owner(), LifeTime);
}
