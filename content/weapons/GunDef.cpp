/*
 * Turns a GunDef into registry templates. RegisterGun derives the paths from the gun's name and
 * registers builders for the bullet, the held gun and its pick-up. BuildGun and BuildGunLoad both
 * draw their model through AddModel, while BulletPathOf gives the launcher the same path under
 * which the bullet was registered. BuildThrowable stands apart and is called from a throwable's
 * own builder.
 */
#include "content/weapons/GunDef.h"

#include "content/weapons/GunSounds.h"
#include "content/weapons/ProjectileTemplates.h"

#include "game/core/Tags.h"
#include "game/player/CollectableGunLoad.h"
#include "game/player/WeaponInfo.h"
#include "game/player/weapons/WeaponLauncher.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace Content::Weapons {

namespace {

// A plain handgun: slide, grip and barrel.
std::vector<ModelPart> PistolShape() {
    // The barrel, 0.2 long and centred at z 0.13, runs from 0.03 to 0.23, so it shows 7 cm beyond
    // the slide, which ends at 0.16.
    return {
        {{0.035f, 0.045f, 0.2f}, {0.0f, 0.04f, 0.06f}},
        {{0.03f, 0.1f, 0.045f}, {0.0f, -0.02f, -0.01f}, {0.1f, 0.08f, 0.06f, 1.0f}},
        {{0.02f, 0.2f, 0.02f}, {0.0f, 0.04f, 0.13f}, {0.2f, 0.2f, 0.22f, 1.0f}, true},
    };
}

// Creates the parts in list order under a child named "Model". BuildGun relies on both: it finds
// the model by that name and takes its last child as the spinning barrel.
void AddModel(Engine::GameObject& parent, const std::vector<ModelPart>& parts) {
    Engine::World& world = parent.GetWorld();
    Engine::GameObject& model = world.CreateObject("Model", &parent);
    int i = 0;
    for (const ModelPart& p : parts) {
        Engine::GameObject& part = world.CreateObject("Part" + std::to_string(i++), &model);
        part.GetTransform().SetLocalPosition(p.centre);
        if (p.cylinderAlongZ) {
            // The cylinder mesh stands along Y; a quarter turn about X lays it along the gun's Z.
            // Only size.x (the diameter, halved to a radius) and size.y (the length) count for a
            // cylinder.
            part.GetTransform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
            part.AddComponent<Engine::MeshRenderer>(Engine::Mesh::MakeCylinder(p.size.x * 0.5f, p.size.y),
                                                    Engine::Material::Colored(p.color));
        } else {
            part.AddComponent<Engine::MeshRenderer>(Engine::Mesh::MakeBox(p.size), Engine::Material::Colored(p.color));
        }
    }
}

}  // namespace

void BuildGun(Engine::GameObject& root, const GunDef& def) {
    Engine::World& world = root.GetWorld();
    root.SetName(def.name);
    // An empty model list means the plain pistol shape; BuildGunLoad makes the same choice, so the
    // pick-up looks like the gun.
    const std::vector<ModelPart> parts = def.model.empty() ? PistolShape() : def.model;
    AddModel(root, parts);
    // A model without a weapon: nothing draws or hides it in the hand, so it stays put away.
    if (!def.launcher) {
        root.SetActive(false);
        return;
    }

    auto& source = root.AddComponent<Engine::AudioSource>();
    source.spatialBlend = 1.0f;
    auto& launcher = root.AddComponent<WeaponLauncher>();
    launcher.gunName = def.name;
    launcher.gunType = def.gunType;
    launcher.isAutomat = def.isAutomat;
    launcher.OnActive = true;
    launcher.AmmoMax = def.ammoMax;
    // A new gun starts full: with ammoMax 10 and ammoCommonReserve 40 it has 10 rounds loaded and
    // 40 spare.
    launcher.Ammo = def.ammoMax;
    launcher.AmmoCommonReserve = def.ammoCommonReserve;
    launcher.AmmoReserve = def.ammoCommonReserve;
    launcher.ReloadTime = def.reloadTime;
    launcher.FireRate = def.fireRate;
    launcher.Spread = def.spread;
    launcher.NumBullet = def.numBullet;
    launcher.ForceShoot = def.forceShoot;
    launcher.RigidbodyProjectile = def.rocket;
    // Rocket guns share one projectile template, while the others use the bullet path that
    // RegisterGun registered. Changing the path on one side only would leave the launcher pointing
    // at a template that isn't there.
    launcher.Missile = {def.rocket ? std::string(RocketPath) : BulletPathOf(def)};
    launcher.Muzzle = {MuzzleFlashPath};
    launcher.MuzzleLifeTime = 0.06f;
    // The same flag decides on the "ShellPort" object below, so a gun without cases gets neither
    // the template nor the port.
    if (def.shells) {
        launcher.Shell = {ShellPath};
        launcher.ShellLifeTime = 3.0f;
        launcher.ShellOutForce = 3;
    }
    // The clip is cached under the gun's name, so pitch and length count only when the sound is
    // first made.
    launcher.SoundGun = {ShotSound(def.name, def.shotPitch, def.shotLength)};
    launcher.SoundReloading = ReloadSound();
    launcher.SoundReloaded = ReloadedSound();

    int i = 0;
    // One launcher outlet per muzzle, in the definition's order.
    for (const Engine::Vec3& at : def.muzzles) {
        Engine::GameObject& muzzle = world.CreateObject("Muzzle" + std::to_string(i++), &root);
        muzzle.GetTransform().SetLocalPosition(at);
        launcher.MissileOuter.emplace_back(&muzzle);
    }
    if (def.shells) {
        Engine::GameObject& port = world.CreateObject("ShellPort", &root);
        port.GetTransform().SetLocalPosition({0.03f, 0.05f, 0.04f});
        port.GetTransform().SetLocalEulerAngles({-30.0f, 90.0f, 0.0f});  // up and out to the right
        launcher.ShellOuter.emplace_back(&port);
    }
    Engine::GameObject& leftHand = world.CreateObject("LeftHand", &root);
    leftHand.GetTransform().SetLocalPosition(def.leftHand);
    launcher.leftHandPosition.Set(&leftHand);
    if (def.spinningBarrel)
        if (Engine::GameObject* model = root.FindChild("Model")) {
            // The last child is the last entry of the model list, so a gun with a spinning barrel
            // has to list its barrel last.
            launcher.TorqueObject.Set(model->Children().empty() ? model : model->Children().back());
            launcher.TorqueSpeedAxis = {0.0f, 720.0f, 0.0f};  // the barrel cylinder's own axis
        }
}

void BuildThrowable(Engine::GameObject& root, const ThrowableDef& def) {
    auto& info = root.AddComponent<App::Weapons::WeaponInfo>();
    info.gunType = def.gunType;
    info.icon = def.icon;
    auto& body = root.AddComponent<Engine::Rigidbody>();
    body.SetMass(def.mass);
    root.AddComponent<Engine::SphereCollider>().SetRadius(def.radius);
    auto& r =
        root.AddComponent<Engine::MeshRenderer>(Engine::PrimitiveType::Sphere, Engine::Material::Colored(def.color));
    // The scale is a diameter: radius 0.06 gives 0.12. It is set on the renderer, not on the
    // object's transform.
    r.localScale = Engine::Vec3(def.radius * 2.0f);
}

void BuildGunLoad(Engine::GameObject& root, const GunDef& def) {
    root.SetName(def.name + "Load");
    root.SetTag(App::Tags::GunLoad);
    Engine::GameObject& holder = root.GetWorld().CreateObject("Display", &root);
    holder.GetTransform().SetLocalPosition({0.0f, 0.4f, 0.0f});
    // Enlarges only the displayed model: a 0.2 m slide appears 0.3 m long, while the trigger on
    // the root keeps its 0.6 radius.
    holder.GetTransform().SetLocalScale(Engine::Vec3(1.5f));
    AddModel(holder, def.model.empty() ? PistolShape() : def.model);
    auto& trigger = root.AddComponent<Engine::SphereCollider>();
    trigger.SetRadius(0.6f);
    // Same height as the display, so the trigger surrounds the model.
    trigger.SetCenter({0.0f, 0.4f, 0.0f});
    trigger.SetIsTrigger(true);
    auto& load = root.AddComponent<App::Weapons::CollectableGunLoad>();
    load.gunLoad = App::Weapons::GunLoad(def.gunType, def.ammoMax, def.ammoCommonReserve);
}

std::string BulletPathOf(const GunDef& def) {
    // Pellet guns share one path whatever their name; otherwise "Cq16" gives
    // "Weapons/Projectiles/Cq16Bullet".
    return def.shotgunPellets ? std::string(ShotgunBulletPath) : "Weapons/Projectiles/" + def.name + "Bullet";
}

void RegisterGun(Engine::TemplateRegistry& templates, const GunDef& def) {
    // Rocket guns point at RocketPath instead, and a model-only gun has no launcher to fire a
    // bullet.
    if (!def.rocket && def.launcher) {
        const std::string path = BulletPathOf(def);
        const std::string bulletName = def.shotgunPellets ? "ShotgunBullet" : def.name + "Bullet";
        const int damage = def.damage;
        templates.Register(path,
                           [bulletName, damage](Engine::GameObject& root) { BuildBullet(root, bulletName, damage); });
    }
    // Captured by value: callers may pass a local definition that is gone by the time the builder
    // runs.
    templates.Register("Weapons/" + def.name, [def](Engine::GameObject& root) { BuildGun(root, def); });
    templates.Register("Pickups/" + def.name + "Load", [def](Engine::GameObject& root) { BuildGunLoad(root, def); });
}

}  // namespace Content::Weapons
