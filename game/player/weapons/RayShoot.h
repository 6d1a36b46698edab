#pragma once
// The hit-scan bullet a launcher fires: one ray at once along its forward, the impact effect chosen by
// what it hit (from the shot's pool), the push of a ragdoll, the damage through Health, a tracer, and back
// to the pool after LifeTime. The launcher calls Fire as soon as it has placed the shot; a shot placed
// by anyone else fires in its first frame.
//
// Cost: one ray and at most one pool take; measured in bench/ (one shot <= 10 us).
#include "game/core/DamageBase.h"

#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/physics/RaycastHit.h"

namespace App::Util {
class Health;
}
namespace App::Weapons {
class ShotTrail;
}

class RayShoot : public DamageBase {
public:
    void OnEnable() override { fired = false; }
    void OnFrame() override {
        if (!fired) Fire();
    }

    void Fire();

    // The Health a hit on this collider damages: its object's own, else (on the Player or Impact layer)
    // the one behind its ApplyDamageRedirect; nullptr when there is none.
    static App::Util::Health* DamageTarget(const Engine::Collider& collider);
    // Layers the shot's ray sees.
    static Engine::LayerMask ShotMask();

    float Range = 10000.0f;  // m
    Engine::Vec3 AimPoint{0.0f};
    Engine::TemplateRef Explosion;                                       // effect when no scheme applies
    const App::Weapons::ProjectileImpactScheme* impactScheme = nullptr;  // shared asset, outlives the shot
    float LifeTime = 1.0f;                                               // s until the shot returns to its pool
    float impactLifeTime = 1.0f;                                         // s until an impact effect returns to its pool
    Engine::Handle<App::Weapons::ShotTrail> Trail;
    bool lastHit = false;  // the last Fire hit a collider

private:
    bool fired = false;
};
