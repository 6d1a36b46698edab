// Hit-scan shots, blasts, the gun mode and the inventory, in small hand-built worlds stepped by hand.
#include "game/core/DamageTypes.h"
#include "game/core/Health.h"
#include "game/core/HeroNoise.h"
#include "game/core/Layers.h"
#include "game/core/Tags.h"
#include "game/core/TemplatePool.h"
#include "game/economy/GunSaveEntity.h"
#include "game/economy/GunTemplatesAsset.h"
#include "game/economy/PlayerSaveEntity.h"
#include "game/economy/SaveEntities.h"
#include "game/economy/TemplatesContainer.h"
#include "game/player/CollectableGunLoad.h"
#include "game/player/GrenadeThrowController.h"
#include "game/player/ShotController.h"
#include "game/player/WeaponInventory.h"
#include "game/player/weapons/AimShot.h"
#include "game/player/weapons/CollectableGunLoadFactory.h"
#include "game/player/weapons/Destroyer.h"
#include "game/player/weapons/Explosion.h"
#include "game/player/weapons/ExplosionSpawner.h"
#include "game/player/weapons/GrenadeFuse.h"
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
#include "engine/physics/SphereCollider.h"
#include "engine/platform/PreferenceStore.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Engine;
using App::Util::Health;

namespace {

// Length of one hand-made tick, in seconds.
constexpr float Step = 0.02f;

// A shooting range: flat ground and two templates, a bullet with 50 damage and a blast with a
// radius of 6 m and 400 damage. The helpers place people, boxes and guns, and tests wanting other
// numbers change the returned component before the first tick.
struct Range {
    World world;
    int bulletsBuilt = 0;

    Range() {
        App::Tags::DefineAll();
        GameObject& ground = world.CreateObject("Ground");
        ground.SetLayer(App::Layers::Ground);
        ground.AddComponent<BoxCollider>().SetSize({200.0f, 1.0f, 200.0f});
        // The ground is 1 m thick, so its centre at -0.5 puts the surface at y = 0, the height
        // where people are placed.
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
        // Half the height, so the object's origin is at the feet and the capsule reaches from 0 to
        // 1.8 m. A muzzle at 1.2 m therefore aims at the chest.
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
    // Ready to fire along `facing`. Spread is 0 so that shots go exactly where the test points
    // them.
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
        // The small margin keeps the rounding of the summed steps from adding a tick.
        for (float t = 0.0f; t < seconds - 1e-4f; t += Step) world.Tick(Step);
    }
};

}  // namespace

TEST(RayShoot, EachHitLowersHealthByTheGunsDamageAndAMissDamagesNothing) {
    Range r;
    Health& near = r.Person({10.0f, 0.0f, 0.0f});
    WeaponLauncher& gun = r.Gun({0.0f, 1.2f, 0.0f}, {1.0f, 0.0f, 0.0f});
    GameObject* attacker = nullptr;
    Connection onDamage = near.OnDamage.Connect([&](float, int, GameObject* a) { attacker = a; });
    // The world runs a while before the first shot, so that the objects have started and the
    // person stands on the ground.
    r.Run(0.5f);
    gun.Shoot();
    r.Run(0.3f);
    EXPECT_FLOAT_EQ(near.GetCurrentHealthNumeric(), 950.0f);
    // No owner was set, yet the gun has one by now; it is this object that must be reported as the
    // attacker.
    ASSERT_NE(gun.Owner.Get(), nullptr);
    EXPECT_EQ(attacker, gun.Owner.Get()) << "the shooter is the attacker";
    gun.Shoot();
    r.Run(0.3f);
    EXPECT_FLOAT_EQ(near.GetCurrentHealthNumeric(), 900.0f);
    // Turned away: the shot ends 10 km out and hurts nobody.
    gun.GetTransform().SetRotation(LookRotation({-1.0f, 0.0f, 0.0f}));
    gun.Shoot();
    r.Run(0.3f);
    EXPECT_FLOAT_EQ(near.GetCurrentHealthNumeric(), 900.0f);
    // Three shots, one cartridge each; the shot that hit nothing cost one too.
    EXPECT_EQ(gun.GetAmmo(), 7);
}

namespace {

// A pool that remembers what it handed out and what came back, and when.
class CountingPool : public App::Spawn::Pooling::TemplatePool {
public:
    // Makes a new copy each time instead of reusing one, since the tests just need the count.
    GameObject* Pop(const TemplateRef& ref) override {
        ++pops;
        return GetWorld().Instantiate(ref.path);
    }
    // Deactivates the copy at once and records the delay without waiting for it. A test can thus
    // check the requested time directly, but must not expect the copy to stay active that long.
    void PushAfter(GameObject& copy, float delaySeconds) override {
        ++pushes;
        lastDelay = delaySeconds;
        copy.SetActive(false);
    }
    int pops = 0, pushes = 0;
    float lastDelay = -1.0f;
};

}  // namespace

TEST(RayShoot, AShotThroughTheShootersOwnBodyGoesOnAndAWallTakesNoDamage) {
    Range r;
    Health& shooter = r.Person({0.0f, 0.0f, 0.0f});
    Health& target = r.Person({8.0f, 0.0f, 0.0f});
    GameObject& wall = r.world.CreateObject("Wall");
    wall.GetTransform().SetPosition({4.0f, 1.0f, 3.0f});
    wall.AddComponent<BoxCollider>().SetSize({0.3f, 3.0f, 3.0f});
    // The muzzle inside the shooter's capsule's reach: his own body is passed.
    WeaponLauncher& gun = r.Gun({-0.5f, 1.2f, 0.0f}, {1.0f, 0.0f, 0.0f});
    // The owner is what marks the first body on the line as the shooter's own: the muzzle is at x
    // = -0.5, his capsule spans -0.3 to 0.3, and the target stands behind it at 8.
    gun.SetOwner(&shooter.Owner());
    r.Run(0.5f);
    gun.Shoot();
    r.Run(0.3f);
    EXPECT_FLOAT_EQ(shooter.GetCurrentHealthNumeric(), 1000.0f);
    EXPECT_FLOAT_EQ(target.GetCurrentHealthNumeric(), 950.0f);
    // Into a wall without Health: nothing to damage, nothing breaks.
    gun.GetTransform().SetRotation(LookRotation({0.0f, 0.0f, 1.0f}));
    gun.Shoot();
    r.Run(0.3f);
    EXPECT_FLOAT_EQ(target.GetCurrentHealthNumeric(), 950.0f);
}

TEST(WeaponLauncher, RoundsSetDuringAReloadAreKeptAndTheReloadTopsThemUp) {
    Range r;
    WeaponLauncher& gun = r.Gun({0.0f, 1.2f, 0.0f}, {0.0f, 0.0f, 1.0f});
    gun.AmmoMax = 12;
    // An empty magazine with rounds in reserve starts the reload without a call from the test, as
    // the ASSERT below confirms.
    gun.Ammo = 0;
    gun.AmmoReserve = 48;
    gun.ReloadTime = 1.0f;
    r.Run(0.1f);
    ASSERT_TRUE(gun.Reloading);
    gun.SetAmmo(5);  // a load or the shop during the reload
    // Together with the 0.1 s above this is past the reload time of 1 s.
    r.Run(1.1f);
    EXPECT_FALSE(gun.Reloading);
    // 12 - 5 = 7 rounds are missing, so the reserve drops from 48 to 41. Filling up as if the
    // magazine were still empty would have taken 12 and left 36.
    EXPECT_EQ(gun.GetAmmo(), 12);
    EXPECT_EQ(gun.GetAmmoReserve(), 41) << "only the seven rounds that fit came from the reserve";
}

TEST(WeaponLauncher, MuzzlesInTurnAndPooledFlashesGoBackToThePoolAfterTheirTime) {
    Range r;
    auto& pool = r.world.CreateObject("Pool").AddComponent<CountingPool>();
    // An empty object is enough for a flash, since only its way out of the pool and back matters.
    r.world.Templates().Register("Test/Flash", [](GameObject&) {});
    GameObject& g = r.world.CreateObject("Gun");
    auto& gun = g.AddComponent<WeaponLauncher>();
    gun.Muzzle = {"Test/Flash"};
    gun.MuzzleLifeTime = 0.06f;
    for (int i = 0; i < 2; ++i) {
        // The muzzles are children of the gun, one on either side, in the order in which they are
        // to fire.
        GameObject& m = r.world.CreateObject("Muzzle" + std::to_string(i), &g);
        m.GetTransform().SetLocalPosition({i == 0 ? -0.1f : 0.1f, 0.0f, 0.5f});
        gun.MissileOuter.emplace_back(&m);
    }
    gun.Ammo = 10;
    r.Run(0.5f);
    std::vector<int> outers;
    for (int i = 0; i < 3; ++i) {
        // Read before the shot, so it is the muzzle about to be used. With two of them the index
        // wraps: 0, 1, 0.
        outers.push_back(gun.currentOuter);
        gun.Shoot();
        r.Run(0.3f);
    }
    EXPECT_EQ(outers, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(pool.pops, 3);
    EXPECT_EQ(pool.pushes, 3) << "every flash goes back to the pool, none is destroyed";
    EXPECT_FLOAT_EQ(pool.lastDelay, 0.06f);
}

TEST(Explosion, PushesAndDamagesWhatIsInItsRadiusFallingOffToTheEdge) {
    Range r;
    struct Case {
        float distance;  // m from the centre
        float damage;    // expected loss
        // The damage falls in a straight line from 400 at the centre to 0 at 6 m: 400 * (1 - 1.5 /
        // 6) = 300 and 400 * (1 - 4.5 / 6) = 100. At 7 m nothing arrives.
        bool pushed;
    } cases[] = {{1.5f, 300.0f, true}, {4.5f, 100.0f, true}, {7.0f, 0.0f, false}};
    std::vector<Health*> people;
    std::vector<Rigidbody*> boxes;
    float z = 0.0f;
    for (const Case& c : cases) {
        // The person's origin at the blast's height, so the distance is exact.
        people.push_back(&r.Person({c.distance, 0.0f, z}));
        // Without gravity the origin stays at the height of the blast.
        people.back()->GetComponent<Rigidbody>()->SetUseGravity(false);
        // On the other side of the centre, so that the person does not shield it. The box is 1.8 m
        // wide, so at 7 m its near face is still 6.1 m away, just outside the radius.
        boxes.push_back(r.Box({-c.distance, 0.0f, z}, 1200.0f).GetComponent<Rigidbody>());
        // Falling would give the box a speed of its own, and the check below would take that for a
        // push.
        boxes.back()->SetUseGravity(false);
        // Lanes 30 m apart keep the blasts, each reaching 6 m, from touching another case's person
        // or box.
        z += 30.0f;
    }
    r.Run(0.1f);
    z = 0.0f;
    for (size_t i = 0; i < std::size(cases); ++i, z += 30.0f) {
        GameObject* blast = r.world.Instantiate("Test/Blast");
        // The blast has to be in place before Detonate.
        blast->GetTransform().SetPosition({0.0f, 0.0f, z});
        blast->GetComponent<App::Weapons::Explosion>()->Detonate();
    }
    r.Run(0.1f);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_NEAR(1000.0f - people[i]->GetCurrentHealthNumeric(), cases[i].damage, 1.0f) << cases[i].distance;
        EXPECT_EQ(glm::length(boxes[i]->Velocity()) > 0.1f, cases[i].pushed) << cases[i].distance;
    }
}

TEST(Destroyer, AtZeroHealthThePropExplodesOnceNotEveryFrame) {
    Range r;
    GameObject& prop = r.world.CreateObject("Prop");
    auto& health = prop.AddComponent<Health>();
    health.maxHealth = 100.0f;
    auto& blast = prop.AddComponent<App::Weapons::ExplosionSpawner>();
    blast.blastTemplate = {"Test/Blast"};
    prop.AddComponent<App::Weapons::Destroyer>();
    r.Run(0.1f);
    health.ApplyDamage(60.0f, App::DamageTypes::Shot);
    r.Run(0.2f);
    // 100 - 60 leaves 40, so nothing may explode yet.
    EXPECT_EQ(blast.explosions, 0);
    health.ApplyDamage(60.0f, App::DamageTypes::Shot);
    // Fifty more ticks with the health used up; the count would grow with them if the explosion
    // were tied to the state rather than to the moment it is reached.
    r.Run(1.0f);
    EXPECT_EQ(blast.explosions, 1);
}

TEST(Rocket, BlowsUpOnTheFirstThingItMeetsAndNotOnItsShooter) {
    Range r;
    Health& shooter = r.Person({0.0f, 0.0f, 0.0f});
    Health& target = r.Person({0.0f, 0.0f, 30.0f});
    r.world.Templates().Register("Test/Rocket", [](GameObject& root) {
        auto& body = root.AddComponent<Rigidbody>();
        body.SetMass(1.0f);
        body.SetUseGravity(false);
        root.AddComponent<App::Weapons::Rocket>().Effect = {"Test/Blast"};
    });
    // The muzzle is 0.1 m from the shooter's axis, inside his capsule of 0.3 m. The rocket thus
    // starts within his body and would blow up there at once if he were not recognised as its
    // owner.
    WeaponLauncher& gun = r.Gun({0.0f, 1.0f, 0.1f}, {0.0f, 0.0f, 1.0f});
    gun.SetOwner(&shooter.Owner());
    gun.Missile = {"Test/Rocket"};
    gun.RigidbodyProjectile = true;
    // The force acts for one step: 2000 N * 0.02 s / 1 kg.
    gun.ForceShoot = 2000.0f;  // 40 m/s for a 1 kg rocket
    r.Run(0.5f);
    gun.Shoot();
    // At 40 m/s the 30 m take about 0.75 s, so 2 s leave ample time.
    r.Run(2.0f);
    EXPECT_FLOAT_EQ(shooter.GetCurrentHealthNumeric(), 1000.0f);
    // More than 300 of the blast's 400 points have to arrive. By the linear falloff that means it
    // went off less than 1.5 m from the target.
    EXPECT_LT(target.GetCurrentHealthNumeric(), 700.0f) << "the blast at its chest";
}

namespace {

// A hero with a Pistol, an Rpg and a Shotgun in hand, the inventory, and the save in a private store.
struct Armed {
    LogCapture quiet;  // the registry reports the parts of a full hero this one lacks
    World world;
    PreferenceStore store;
    App::SaveSystem::SaveEntities* saves = nullptr;
    GameObject* hero = nullptr;
    App::Player::ShotController* shots = nullptr;
    App::Player::WeaponInventory* inventory = nullptr;
    App::Player::GrenadeThrowController* grenades = nullptr;

    Armed() {
        App::Tags::DefineAll();
        saves = &world.CreateObject("Saves").AddComponent<App::SaveSystem::SaveEntities>();
        saves->store = &store;
        hero = &world.CreateObject("Hero");
        hero->SetTag(App::Tags::Player);
        // The guns hang on the hero before the controllers are added and before the first tick, so
        // the controllers find them when they start.
        for (App::GunType t : {App::GunType::Pistol, App::GunType::Rpg, App::GunType::Shotgun}) {
            auto& gun = world.CreateObject(std::string(App::GunTypeName(t)), hero).AddComponent<WeaponLauncher>();
            gun.gunType = t;
            gun.isAutomat = false;
            gun.OnActive = true;
        }
        grenades = &hero->AddComponent<App::Player::GrenadeThrowController>();
        shots = &hero->AddComponent<App::Player::ShotController>();
        inventory = &hero->AddComponent<App::Player::WeaponInventory>();
        world.Tick(0.02f);
    }
    // Gives access to the entry and writes nothing, in spite of its name; changes made through it
    // reach the store when the entry's own Save is called. The entry must exist, as the pointer is
    // not checked.
    App::SaveSystem::GunSaveEntity& Save(App::GunType t) { return *saves->PlayerSave().GetGunSave(t); }
    // Does what a purchase does: marks the gun as owned, sets the counts, then saves and
    // announces. The announcement is what makes the inventory copy the counts into the gun in the
    // hero's hands.
    void Own(App::GunType t, int ammo, int reserve) {
        auto& e = Save(t);
        e.buyed = true;
        e.ammo = ammo;
        e.ammoReserve = reserve;
        e.Save(true);
    }
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.02f) world.Tick(0.02f);
    }
};

}  // namespace

TEST(WeaponInventory, SwitchGunCyclesBareHandsAndTheOwnedGunsInTheSavesOrder) {
    Armed a;
    a.inventory->SwitchGun();
    EXPECT_EQ(a.shots->gunType, App::GunType::Unknown) << "nothing owned keeps bare hands";
    a.Own(App::GunType::Pistol, 12, 48);
    a.Own(App::GunType::Rpg, 1, 4);
    a.Own(App::GunType::Flamethrower, 0, 0);  // owned, but no weapon carries it: skipped
    std::vector<App::GunType> seen;
    // Bare hands are a stop of their own in the cycle: Pistol, Rpg, Unknown, and Pistol again. The
    // Shotgun does not appear either, because the hero carries it but does not own it.
    for (int i = 0; i < 4; ++i) {
        a.inventory->SwitchGun();
        seen.push_back(a.shots->gunType);
    }
    EXPECT_EQ(seen, (std::vector<App::GunType>{App::GunType::Pistol, App::GunType::Rpg, App::GunType::Unknown,
                                               App::GunType::Pistol}));
}

TEST(WeaponInventory, SwitchGrenadeSkipsEmptyKindsAndAnEmptySelectionIsSwitchedAway) {
    Armed a;
    a.Save(App::GunType::Grenade).ammo = 0;
    a.Save(App::GunType::Molotov).ammo = 3;
    a.grenades->gunType = App::GunType::Grenade;
    // Neither count was announced through Save, so the switch must come from the inventory's own
    // update.
    a.Run(0.04f);  // the frame's update sees the empty selection
    EXPECT_EQ(a.grenades->gunType, App::GunType::Molotov);
    a.Save(App::GunType::Molotov).ammo = 0;
    // With both kinds at 0 there is nothing to switch to, and the selection becomes Unknown
    // instead of staying on an empty kind.
    a.inventory->SwitchGrenade();
    EXPECT_EQ(a.grenades->gunType, App::GunType::Unknown);
}

TEST(WeaponInventory, ALoadForANewGunSetsItsCountsAndIsSavedABoughtOneGetsTheTotalInReserve) {
    Armed a;
    auto* pistol = a.shots->GetWeapon(App::GunType::Pistol);
    // Counts unlike those of the load, so that the checks below can tell replacing from adding: 12
    // and 48, not 15 and 55.
    pistol->SetAmmo(3);
    pistol->SetAmmoReserve(7);
    // Not owned yet, and the entry's counts happen to be the load's: the purchase is still saved.
    a.Save(App::GunType::Pistol).ammo = 12;
    a.Save(App::GunType::Pistol).ammoReserve = 48;
    int newGuns = 0, ammoLoads = 0;
    Connection w =
        a.inventory->OnCollectWeapon.Connect([&](const App::Weapons::GunLoad&, App::Weapons::IWeapon*) { ++newGuns; });
    Connection m =
        a.inventory->OnCollectAmmo.Connect([&](const App::Weapons::GunLoad&, App::Weapons::IWeapon*) { ++ammoLoads; });
    a.inventory->AddLoad({App::GunType::Pistol, 12, 48});
    EXPECT_EQ(pistol->GetAmmo(), 12);
    EXPECT_EQ(pistol->GetAmmoReserve(), 48);
    EXPECT_EQ(a.store.GetInt("SaveRoot>playerSave>Gun@Pistol|Param:buyed"), 1);
    // The gun is owned now, so the total of 10 + 20 = 30 goes to the reserve: 48 + 30 = 78.
    a.inventory->AddLoad({App::GunType::Pistol, 10, 20});
    EXPECT_EQ(pistol->GetAmmo(), 12) << "the magazine is left alone";
    EXPECT_EQ(pistol->GetAmmoReserve(), 78);
    EXPECT_EQ(a.store.GetInt("SaveRoot>playerSave>Gun@Pistol|Param:ammoReserve"), 78) << "saved at once";
    // Two loads, one event each: the first was announced as a weapon, the second as ammunition,
    // and neither as both.
    EXPECT_EQ(newGuns, 1);
    EXPECT_EQ(ammoLoads, 1);
}

TEST(WeaponInventory, CountsReachTheSaveEvery2Point4SecondsOnlyWhenChanged) {
    Armed a;
    a.Own(App::GunType::Pistol, 12, 48);
    auto* pistol = a.shots->GetWeapon(App::GunType::Pistol);
    EXPECT_EQ(pistol->GetAmmo(), 12) << "filled from the entry when it was saved";
    int saved = 0;
    Connection c = a.Save(App::GunType::Pistol).OnSave.Connect([&](App::SaveSystem::AbstractSaveEntity&) { ++saved; });
    // Long enough for one interval of 2.4 s to end, which must pass without a save.
    a.Run(2.6f);
    EXPECT_EQ(saved, 0) << "nothing changed";
    pistol->SetAmmo(5);
    // About 4.6 s in all, still short of the second interval's end at 4.8 s.
    a.Run(2.0f);
    EXPECT_EQ(a.Save(App::GunType::Pistol).ammo, 12) << "not before the interval";
    // Now about 5.2 s, past that point, so the 5 set in the gun has been copied to the entry.
    a.Run(0.6f);
    EXPECT_EQ(a.Save(App::GunType::Pistol).ammo, 5);
    EXPECT_EQ(saved, 1);
}

TEST(ShotController, ASemiAutomaticGunFiresOncePerPressAnAutomaticOneWhileHeld) {
    struct Case {
        bool automat;
        int expected;
    } cases[] = {{false, 1}, {true, 5}};
    for (const Case& c : cases) {
        // A new hero per case, so that neither the magazine nor the shot count carries over.
        Armed a;
        a.Own(App::GunType::Pistol, 50, 0);
        // The fire rate and the automatic flag belong to the concrete launcher, not to IWeapon.
        auto* pistol = dynamic_cast<WeaponLauncher*>(a.shots->GetWeapon(App::GunType::Pistol));
        pistol->isAutomat = c.automat;
        pistol->FireRate = 0.05f;
        a.inventory->SwitchGun();
        a.Run(0.5f);
        ASSERT_TRUE(a.shots->Running()) << "a selected gun starts the gun mode";
        // The controller's count is compared with a value taken here, so shots before the loop
        // would not matter.
        const int before = a.shots->shots;
        // Held for 1 s, pressed in the first frame only; the gun allows a shot every 0.1 s+.
        for (int f = 0; f < 50; ++f) {
            // The first argument says the trigger is held, the second that it was pressed in this
            // very frame. A semi-automatic gun must answer to the second alone.
            a.shots->Control(true, f == 0);
            a.world.Tick(0.02f);
            // Four longer ticks spread over the loop add 0.4 s to the 1 s made of single frames.
            if (f == 9 || f == 19 || f == 29 || f == 39) a.world.Tick(0.1f);
        }
        // A lower bound, because the exact number of automatic shots depends on how the fire
        // interval falls on the ticks. The semi-automatic gun gets its exact check below.
        EXPECT_GE(a.shots->shots - before, c.expected) << c.automat;
        if (!c.automat) {
            EXPECT_EQ(a.shots->shots - before, 1);
        }
    }
}

TEST(ShotController, EachShotOfTheHerosGunsIsANoiseAPedestriansShotIsNot) {
    Armed a;
    a.Own(App::GunType::Pistol, 50, 0);
    a.inventory->SwitchGun();
    // Three seconds go by first, so the time of the shot is clearly different from the 0 that
    // stands for no noise so far.
    a.Run(3.0f);
    ASSERT_TRUE(a.shots->Running());
    EXPECT_FLOAT_EQ(App::HeroNoise::LastNoiseTime(a.world), 0.0f) << "silent until he fires";
    a.shots->Control(true, true);
    a.world.Tick(0.02f);
    ASSERT_EQ(a.shots->shots, 1);
    const float shotAt = App::HeroNoise::LastNoiseTime(a.world);
    // The noise must carry the time of the shot's own frame, give or take one tick of 0.02 s.
    EXPECT_NEAR(shotAt, a.world.GetTime().GameTime(), 0.021f);
    EXPECT_GT(shotAt, 2.9f);

    a.shots->isPlayer = false;  // the same gun in a pedestrian's hands
    // The second shot comes a second later; if it were recorded as noise, the time would move
    // visibly away from `shotAt`.
    a.Run(1.0f);
    a.shots->Control(true, true);
    a.world.Tick(0.02f);
    EXPECT_EQ(a.shots->shots, 2);
    EXPECT_FLOAT_EQ(App::HeroNoise::LastNoiseTime(a.world), shotAt);
}

TEST(CollectableGunLoad, ALoadIsCreditedOnceEvenWhenTwoStepsOfAFrameFindIt) {
    Armed a;
    // There is no ground in this world, so gravity would pull the hero out of the trigger.
    a.hero->AddComponent<Rigidbody>().SetUseGravity(false);
    auto& capsule = a.hero->AddComponent<CapsuleCollider>();
    capsule.SetHeight(1.8f);
    capsule.SetCenter({0.0f, 0.9f, 0.0f});
    GameObject& pickup = a.world.CreateObject("PistolLoad");
    pickup.SetTag(App::Tags::GunLoad);
    auto& trigger = pickup.AddComponent<SphereCollider>();
    trigger.SetRadius(0.6f);
    // The sphere overlaps the hero's capsule from the start, so contact is reported as soon as
    // physics runs.
    trigger.SetIsTrigger(true);
    trigger.SetCenter({0.0f, 0.5f, 0.0f});
    pickup.AddComponent<App::Weapons::CollectableGunLoad>().gunLoad = {App::GunType::Pistol, 12, 48};
    a.world.Tick(0.1f);  // five physics steps in one frame
    a.world.Tick(0.02f);
    EXPECT_EQ(a.inventory->collected, 1);
    // A second credit would treat the Pistol as owned and put 12 + 48 = 60 more into the reserve,
    // making 108.
    EXPECT_EQ(a.shots->GetWeapon(App::GunType::Pistol)->GetAmmoReserve(), 48);
    EXPECT_EQ(a.world.FindByName("PistolLoad"), nullptr);
}

TEST(CollectableGunLoadFactory, AGunWithoutTemplatesDropsNothingAndSaysWhich) {
    World world;
    auto& factory = world.CreateObject("Factory").AddComponent<App::Weapons::CollectableGunLoadFactory>();
    world.Templates().Register("Test/PistolLoad",
                               [](GameObject& root) { root.AddComponent<App::Weapons::CollectableGunLoad>(); });
    world.Templates().Register("Test/Pistol", [](GameObject& root) {
        // The counts of the drop come from this launcher: a full magazine of 12 and the common
        // reserve of 48. The pickup template itself carries none.
        auto& l = root.AddComponent<WeaponLauncher>();
        l.AmmoMax = 12;
        l.AmmoCommonReserve = 48;
    });
    // A drop needs both maps: one template for the object on the ground, one for the gun whose
    // counts it takes.
    factory.collectableGunLoadTemplates[App::GunType::Pistol] = {"Test/PistolLoad"};
    factory.weaponLauncherTemplates[App::GunType::Pistol] = {"Test/Pistol"};
    world.Tick(0.02f);
    GameObject* dropped = factory.Create(App::GunType::Pistol);
    ASSERT_NE(dropped, nullptr);
    const App::Weapons::GunLoad load = dropped->GetComponent<App::Weapons::CollectableGunLoad>()->gunLoad;
    EXPECT_EQ(load.gunType, App::GunType::Pistol);
    EXPECT_EQ(load.ammo, 12);
    EXPECT_EQ(load.reserveAmmo, 48);
    // The capture starts after the successful drop, so the message found in it belongs to the Rpg.
    LogCapture log;
    EXPECT_EQ(factory.Create(App::GunType::Rpg), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Templates for gun type Rpg were not found."));
}

TEST(WeaponLauncher, ASeekerLocksOnATargetInFrontAfterTimeToLockAndDropsItBehind) {
    Range r;
    WeaponLauncher& gun = r.Gun({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    gun.Seeker = true;
    gun.TimeToLock = 2.0f;
    // The car will be about 50 m away, well within this reach, so the time to lock is the one
    // thing that delays the lock.
    gun.DistanceLock = 200.0f;
    gun.TargetTag = {App::Tags::Vehicle};
    GameObject& car = r.world.CreateObject("Car");
    car.SetTag(App::Tags::Vehicle);
    car.GetTransform().SetPosition({2.0f, 1.0f, 50.0f});  // in front, well inside the cone
    r.Run(1.5f);
    EXPECT_EQ(gun.target.Get(), nullptr) << "not before TimeToLock";
    // 2.5 s in all, past the 2 s required.
    r.Run(1.0f);
    EXPECT_EQ(gun.target.Get(), &car);
    car.GetTransform().SetPosition({0.0f, 1.0f, -50.0f});  // behind the launcher
    // Losing the target takes no waiting time: a few ticks after the car is behind the launcher
    // the lock is gone.
    r.Run(0.1f);
    EXPECT_EQ(gun.target.Get(), nullptr);
}

TEST(AimShot, AnEnemysMuzzleTurnsToTheHerosChestEveryAimLateAndItsSpreadWidens) {
    Range r;
    GameObject& hero = r.world.CreateObject("Hero");
    hero.SetTag(App::Tags::Player);
    hero.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    WeaponLauncher& gun = r.Gun({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    gun.Spread = 1.0f;
    // The launcher has a member called Owner, the shooter, which hides the component's method of
    // that name; the qualified call reaches the object the component sits on.
    auto& aim = gun.Engine::Component::Owner().AddComponent<App::Weapons::AimShot>();
    r.world.Tick(0.02f);
    // The spread widens from 1 to 5 in the first tick, before the muzzle has turned at all.
    EXPECT_FLOAT_EQ(gun.Spread, 5.0f);
    // 0.22 s so far. The gun still looks along +Z, at a right angle to the hero, where the dot
    // product is about 0.
    r.Run(0.2f);
    EXPECT_LT(glm::dot(gun.GetTransform().Forward(), Vec3(1.0f, 0.0f, 0.0f)), 0.5f) << "not yet: AimLate is 0.3 s";
    r.Run(0.2f);
    // The aim point lies 1 m above the hero's origin, the same height as the gun, so the expected
    // direction is level.
    const Vec3 toChest = glm::normalize(Vec3(10.0f, 1.0f, 0.0f) - Vec3(0.0f, 1.0f, 0.0f));
    EXPECT_GT(glm::dot(gun.GetTransform().Forward(), toChest), 0.999f);
    EXPECT_TRUE(aim.running);
}

namespace {

// The hero with the grenade controller, a model of each kind in his hand, a camera looking along +X, a
// pool, and the gun catalogue's throwables (a Molotov without a template when asked).
struct Thrower {
    LogCapture quiet;  // the registry reports the parts of a full hero this one lacks
    World world;
    PreferenceStore store;
    App::SaveSystem::SaveEntities* saves = nullptr;
    CountingPool* pool = nullptr;
    GameObject* hero = nullptr;
    App::Player::GrenadeThrowController* grenades = nullptr;

    Thrower(int grenadesHeld, int molotovsHeld, bool molotovTemplate = true) {
        App::Tags::DefineAll();
        // The stock is written to the store before SaveEntities exists, so the save is loaded with
        // it and the controller can choose its first kind from it.
        store.SetInt("SaveRoot>playerSave>Gun@Grenade|Param:ammo", grenadesHeld);
        store.SetInt("SaveRoot>playerSave>Gun@Molotov|Param:ammo", molotovsHeld);
        for (const char* path : {"Weapons/TestGrenade", "Weapons/TestMolotov"})
            world.Templates().Register(path, [](GameObject& root) {
                root.AddComponent<Rigidbody>().SetMass(0.4f);
                root.AddComponent<SphereCollider>().SetRadius(0.06f);
            });
        auto guns = std::make_shared<App::GunTemplatesAsset>();
        guns->grenadeTemplates.push_back({App::GunType::Grenade, {"Weapons/TestGrenade"}, ""});
        // Leaving out the entry makes the catalogue lack the Molotov, although its template stays
        // registered in the world.
        if (molotovTemplate) guns->grenadeTemplates.push_back({App::GunType::Molotov, {"Weapons/TestMolotov"}, ""});
        world.CreateObject("Templates").AddComponent<App::TemplatesContainer>().gunTemplates = guns;
        saves = &world.CreateObject("Saves").AddComponent<App::SaveSystem::SaveEntities>();
        saves->store = &store;
        pool = &world.CreateObject("Pool").AddComponent<CountingPool>();
        GameObject& camera = world.CreateObject("Camera");
        camera.SetTag(App::Tags::MainCamera);
        // Behind the hero and level, so a throw along the view has no part in z.
        camera.GetTransform().SetPositionAndRotation({-3.0f, 2.0f, 0.0f}, LookRotation({1.0f, 0.0f, 0.0f}));
        hero = &world.CreateObject("Hero");
        hero->SetTag(App::Tags::Player);
        for (App::GunType t : {App::GunType::Grenade, App::GunType::Molotov}) {
            // Model() finds the object by this name, so the two have to agree.
            GameObject& model = world.CreateObject(std::string(App::GunTypeName(t)) + "InHand", hero);
            // To the right, up and in front of the hero. Once he turns by 90 degrees to face +X,
            // this offset becomes (0.3, 1.5, -0.3), the point where the throw test expects the
            // grenade.
            model.GetTransform().SetLocalPosition({0.3f, 1.5f, 0.3f});
            model.AddComponent<App::Player::GrenadeMesh>().grenadeType = t;
        }
        grenades = &hero->AddComponent<App::Player::GrenadeThrowController>();
        world.Tick(0.02f);
    }
    int Held(App::GunType t) { return saves->PlayerSave().GetGunSave(t)->ammo; }
    GameObject* Model(App::GunType t) { return hero->FindChild(std::string(App::GunTypeName(t)) + "InHand"); }
};

}  // namespace

TEST(GrenadeThrow, TheHeroStartsWithTheLastKindHeldAndTakesAThrowableThatArrivesWhenHoldingNone) {
    struct Case {
        int grenades, molotovs;
        App::GunType selected;
    };
    // With both kinds in stock the later one, the Molotov, is chosen; with one kind, that one;
    // with none, Unknown, and then the throw cannot start.
    for (const Case& c : {Case{2, 3, App::GunType::Molotov}, Case{2, 0, App::GunType::Grenade},
                          Case{0, 1, App::GunType::Molotov}, Case{0, 0, App::GunType::Unknown}}) {
        SCOPED_TRACE(testing::Message() << c.grenades << " grenades, " << c.molotovs << " molotovs");
        Thrower t(c.grenades, c.molotovs);
        EXPECT_EQ(t.grenades->gunType, c.selected);
        EXPECT_FALSE(t.Model(App::GunType::Grenade)->ActiveSelf()) << "the models wait hidden";
        EXPECT_EQ(t.grenades->Runnable(), c.selected != App::GunType::Unknown);
    }
    Thrower empty(0, 0);
    auto& entry = *empty.saves->PlayerSave().GetGunSave(App::GunType::Grenade);
    entry.ammo = 3;
    // The announcement tells the controller of the new stock. Before it the hero held nothing and
    // had no selection.
    entry.Save(true);
    empty.world.Tick(0.02f);
    EXPECT_EQ(empty.grenades->gunType, App::GunType::Grenade);
}

TEST(GrenadeThrow, TheReleaseTakesOneFromTheStockAndSendsACopyAlongTheCameraView) {
    Thrower t(2, 0);
    t.grenades->Run();
    ASSERT_TRUE(t.grenades->Running());
    EXPECT_TRUE(t.Model(App::GunType::Grenade)->ActiveSelf()) << "in the hand during the throw";
    EXPECT_FALSE(t.grenades->Runnable()) << "a second press during the throw does nothing";
    // Must be ignored. If it began a throw of its own, more than one grenade could leave the stock
    // of 2.
    t.grenades->Run();
    t.hero->SendMessage("OnThrowGrenade", {});  // the throw animation's key frame
    EXPECT_FALSE(t.grenades->Running());
    EXPECT_FALSE(t.Model(App::GunType::Grenade)->ActiveSelf());
    EXPECT_EQ(t.Held(App::GunType::Grenade), 1);
    EXPECT_EQ(t.store.GetInt("SaveRoot>playerSave>Gun@Grenade|Param:ammo"), 1) << "saved at once";
    EXPECT_EQ(t.pool->pops, 1);
    GameObject* thrown = t.grenades->LastThrown();
    ASSERT_NE(thrown, nullptr);
    // From the model in the hand, the hero already turned to the camera (his right hand now at -Z).
    EXPECT_NEAR(glm::length(thrown->GetTransform().Position() - Vec3(0.3f, 1.5f, -0.3f)), 0.0f, 1e-4f)
        << "from the model in the hand";
    // The push takes effect in the physics step, so the speed can be read only after a tick; the
    // starting point above is checked before it.
    t.world.Tick(0.02f);
    const Vec3 v = thrown->GetComponent<Rigidbody>()->Velocity();
    // 100 N * 0.02 s / 0.4 kg = 5 m/s; the limit of 3 leaves some room.
    EXPECT_GT(v.x, 3.0f) << "100 N over a step on 0.4 kg, along the camera's view";
    EXPECT_NEAR(v.z, 0.0f, 0.05f);
    EXPECT_NEAR(QuatToEuler(t.hero->GetTransform().Rotation()).y, 90.0f, 0.5f) << "turned to the camera's yaw";
    t.hero->SendMessage("OnThrowGrenade", {});
    EXPECT_EQ(t.Held(App::GunType::Grenade), 1) << "a key frame outside a throw throws nothing";
}

TEST(GrenadeThrow, AReleaseThatNoLongerMatchesItsThrowOnlyEndsIt) {
    struct Case {
        const char* name;
        // What happens between the start of the throw and its key frame, run on the fixture by the
        // loop below.
        std::function<void(Thrower&)> duringThrow;
        bool molotovTemplate;
        int grenadesLeft, molotovsLeft, pops;
    };
    // In all three cases the throw must end without a copy from the pool and without touching the
    // stock: 2 stays 2, and a stock emptied meanwhile stays at 0 instead of falling to -1.
    const Case cases[] = {
        {"switched to the molotov", [](Thrower& t) { t.grenades->gunType = App::GunType::Molotov; }, true, 2, 2, 0},
        {"stock emptied", [](Thrower& t) { t.saves->PlayerSave().GetGunSave(App::GunType::Grenade)->ammo = 0; }, true,
         0, 2, 0},
        {"stopped", [](Thrower& t) { t.grenades->Stop(); }, true, 2, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Thrower t(2, 2, c.molotovTemplate);
        // With two of each the controller starts with the Molotov, so the grenade has to be
        // selected by hand.
        t.grenades->gunType = App::GunType::Grenade;
        t.grenades->Run();
        c.duringThrow(t);
        t.grenades->OnThrowGrenade();
        EXPECT_FALSE(t.grenades->Running());
        // The kind remembered for the throw is cleared too, so a late key frame finds nothing to
        // release.
        EXPECT_EQ(t.grenades->ThrownGrenadeType(), App::GunType::Unknown);
        EXPECT_EQ(t.Held(App::GunType::Grenade), c.grenadesLeft);
        EXPECT_EQ(t.Held(App::GunType::Molotov), c.molotovsLeft);
        EXPECT_EQ(t.pool->pops, c.pops);
    }
    // A molotov thrown without a template in the catalogue: one fewer, nothing flies.
    Thrower t(0, 2, false);
    t.grenades->Run();
    t.grenades->OnThrowGrenade();
    EXPECT_EQ(t.Held(App::GunType::Molotov), 1);
    EXPECT_EQ(t.pool->pops, 0);
    EXPECT_EQ(t.grenades->LastThrown(), nullptr);
}

TEST(GrenadeFuse, ThreeSecondsAfterItComesIntoPlayItBlowsUpInTheThrowersNameAndGoesBackToItsPool) {
    Range r;
    auto& pool = r.world.CreateObject("Pool").AddComponent<CountingPool>();
    GameObject& thrower = r.world.CreateObject("Thrower");
    Health& near = r.Person({2.0f, 0.0f, 0.0f});
    near.GetComponent<Rigidbody>()->SetUseGravity(false);
    r.world.Templates().Register("Test/Grenade", [](GameObject& root) {
        // The blast is the one Range registers: radius 6 m, 400 damage.
        root.AddComponent<App::Weapons::GrenadeFuse>().blastTemplate = {"Test/Blast"};
    });
    GameObject* grenade = r.world.Instantiate("Test/Grenade");
    auto* fuse = grenade->GetComponent<App::Weapons::GrenadeFuse>();
    // Set after the copy is made, as the template cannot know who will throw it. The blast has to
    // pass this object on as the attacker.
    fuse->thrower.Set(&thrower);
    GameObject* attacker = nullptr;
    Connection hit = near.OnDamage.Connect([&](float, int, GameObject* a) { attacker = a; });
    // Just short of the fuse's 3 s; the next 0.2 s go past them.
    r.Run(2.9f);
    EXPECT_FALSE(fuse->Exploded());
    EXPECT_FLOAT_EQ(near.GetCurrentHealthNumeric(), 1000.0f);
    r.Run(0.2f);
    EXPECT_TRUE(fuse->Exploded());
    // At 2 m the falloff leaves about 400 * (1 - 2 / 6) = 267 points.
    EXPECT_LT(near.GetCurrentHealthNumeric(), 1000.0f) << "the blast 2 m away";
    EXPECT_EQ(attacker, &thrower);
    // The grenade itself was made by the world directly, so it is not in this count, though it is
    // given to the pool at the end.
    EXPECT_EQ(pool.pops, 1) << "the blast, from the pool";
    EXPECT_EQ(pool.pushes, 2) << "the grenade goes back to its pool at once, the blast after its smoke";
    EXPECT_FALSE(grenade->ActiveSelf());
    // Taken again and thrown again: the fuse starts over.
    grenade->SetActive(true);
    // Becoming active again is what resets the fuse. Without that, a copy reused from a pool would
    // count as exploded from the start.
    EXPECT_FALSE(fuse->Exploded());
}
