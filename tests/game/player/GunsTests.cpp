// Hit-scan shots, blasts, the gun mode and the inventory, in small hand-built worlds stepped by hand.
#include "game/core/DamageTypes.h"
#include "game/core/Health.h"
#include "game/core/Layers.h"
#include "game/core/Tags.h"
#include "game/core/TemplatePool.h"
#include "game/player/ShotController.h"
#include "game/player/weapons/Destroyer.h"
#include "game/player/weapons/Explosion.h"
#include "game/player/weapons/ExplosionSpawner.h"
#include "game/player/weapons/RayShoot.h"
#include "game/player/weapons/Rocket.h"
#include "game/player/weapons/WeaponLauncher.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

using namespace Engine;
using App::Util::Health;

namespace {

constexpr float Step = 0.02f;

struct Range {
    World world;
    int bulletsBuilt = 0;

    Range() {
        App::Tags::DefineAll();
        GameObject& ground = world.CreateObject("Ground");
        ground.SetLayer(App::Layers::Ground);
        ground.AddComponent<BoxCollider>().SetSize({200.0f, 1.0f, 200.0f});
        ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        world.Templates().Register("Test/Bullet", [this](GameObject& root) {
            ++bulletsBuilt;
            root.AddComponent<RayShoot>().Damage = 50;
        });
        world.Templates().Register("Test/Blast", [](GameObject& root) {
            auto& e = root.AddComponent<App::Weapons::Explosion>();
            e.radius = 6.0f;
            e.force = 6000.0f;
            e.damage = 400.0f;
        });
    }
    // A standing person: a capsule body with Health, on the Enemy layer.
    Health& Person(const Vec3& at, float health = 1000.0f) {
        GameObject& p = world.CreateObject("Person");
        p.SetTag(App::Tags::Enemy);
        p.SetLayer(App::Layers::Enemy);
        p.GetTransform().SetPosition(at);
        p.AddComponent<Rigidbody>().SetMass(75.0f);
        auto& c = p.AddComponent<CapsuleCollider>();
        c.SetHeight(1.8f);
        c.SetRadius(0.3f);
        c.SetCenter({0.0f, 0.9f, 0.0f});
        auto& h = p.AddComponent<Health>();
        h.maxHealth = health;
        return h;
    }
    GameObject& Box(const Vec3& at, float mass) {
        GameObject& b = world.CreateObject("Box");
        b.GetTransform().SetPosition(at);
        b.AddComponent<Rigidbody>().SetMass(mass);
        b.AddComponent<BoxCollider>().SetSize({1.8f, 1.3f, 4.0f});
        return b;
    }
    WeaponLauncher& Gun(const Vec3& at, const Vec3& facing) {
        GameObject& g = world.CreateObject("Gun");
        g.GetTransform().SetPositionAndRotation(at, LookRotation(facing));
        auto& l = g.AddComponent<WeaponLauncher>();
        l.Missile = {"Test/Bullet"};
        l.Spread = 0.0f;
        l.OnActive = true;
        return l;
    }
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += Step) world.Tick(Step);
    }
};

}  // namespace

TEST(RayShoot, EachHitLowersHealthByTheGunsDamageAndAMissDamagesNothing) {
    Range r;
    Health& near = r.Person({10.0f, 0.0f, 0.0f});
    WeaponLauncher& gun = r.Gun({0.0f, 1.2f, 0.0f}, {1.0f, 0.0f, 0.0f});
    r.Run(0.5f);
    gun.Shoot();
    r.Run(0.3f);
    EXPECT_FLOAT_EQ(near.GetCurrentHealthNumeric(), 950.0f);
    gun.Shoot();
    r.Run(0.3f);
    EXPECT_FLOAT_EQ(near.GetCurrentHealthNumeric(), 900.0f);
    // Turned away: the shot ends 10 km out and hurts nobody.
    gun.GetTransform().SetRotation(LookRotation({-1.0f, 0.0f, 0.0f}));
    gun.Shoot();
    r.Run(0.3f);
    EXPECT_FLOAT_EQ(near.GetCurrentHealthNumeric(), 900.0f);
    EXPECT_EQ(gun.GetAmmo(), 7);
}

