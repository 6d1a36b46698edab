/*
 * Builds the objects that guns fire or leave behind and registers each builder under its template
 * path. A builder gets a root object, adds components and child objects to it and sets their
 * values. Templates refer to each other by path rather than by pointer: a bullet's impact scheme
 * names the three impact templates, and the rocket names the blast. Impacts, the blast and the
 * muzzle flash share one pattern, an EffectBurst on the root with a child called Flash.
 * RegisterWeaponTemplates creates the shared sounds, then registers these projectiles, then the
 * weapons.
 */
#include "content/weapons/ProjectileTemplates.h"

#include "content/weapons/EffectBurst.h"
#include "content/weapons/GunDef.h"
#include "content/weapons/GunSounds.h"
#include "content/weapons/LineShotTrail.h"
#include "content/weapons/WeaponTemplates.h"

#include "game/core/ProjectileImpactScheme.h"
#include "game/player/weapons/Explosion.h"
#include "game/player/weapons/RayShoot.h"
#include "game/player/weapons/Rocket.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/PlaceholderClips.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace Content::Weapons {

namespace {

// One scheme for every bullet: shared, lives for the whole run.
const App::Weapons::ProjectileImpactScheme& ImpactScheme() {
    // The paths are matched by position: concrete, metal, blood. Swapping two of them would
    // compile and show the wrong effect on a surface.
    static const App::Weapons::ProjectileImpactScheme scheme{
        {ConcreteImpactPath}, {MetalImpactPath}, {BloodImpactPath}};
    return scheme;
}

// Makes a material that shows its own colour regardless of the scene's lights. The conversion to
// Vec3 drops alpha, so transparency comes from the base colour alone.
Engine::Material Glow(const Engine::Vec4& color) {
    Engine::Material m = Engine::Material::Colored(color);
    m.unlit = true;
    m.emissive = Engine::Vec3(color);
    return m;
}

// A particle burst child; `speed` m/s, `size` m, `life` s.
void AddBurst(Engine::GameObject& root, const Engine::Vec4& from, const Engine::Vec4& to, float speed, float size,
              float life, float gravity, bool additive, float cone) {
    Engine::GameObject& o = root.GetWorld().CreateObject("Particles", &root);
    auto& p = o.AddComponent<Engine::ParticleSystem>();
    // With looping, playOnAwake and the emission rate all off, the system emits nothing by itself.
    // The particles are left to the EffectBurst that both callers put on the same root, with its
    // burstCount.
    p.looping = false;
    p.playOnAwake = false;
    p.emissionRate = 0.0f;
    p.startColor = from;
    p.endColor = to;
    p.startSpeed = speed;
    p.startSize = size;
    p.startLifetime = life;
    p.gravityModifier = gravity;
    p.additive = additive;
    p.coneAngle = cone;
    // Well above the largest burst set in this file, the 60 particles of the blast; a bigger
    // burstCount than 200 would need this raised.
    p.maxParticles = 200;
}

// Shared by the three surface impacts, which differ in colours, speed, gravity and blending. Size,
// life and cone are fixed here. A particle lives 0.4 s, so at 5 m/s it travels about 2 m before
// gravity is counted, and at 1.5 m/s about 0.6 m.
void BuildImpact(Engine::GameObject& root, const char* name, const Engine::Vec4& from, const Engine::Vec4& to,
                 float speed, float gravity, bool additive) {
    root.SetName(name);
    AddBurst(root, from, to, speed, 0.06f, 0.4f, gravity, additive, 50.0f);
    auto& burst = root.AddComponent<EffectBurst>();
    burst.burstCount = 14;
    Engine::GameObject& flash = root.GetWorld().CreateObject("Flash", &root);
    flash.AddComponent<Engine::MeshRenderer>(Engine::Mesh::MakeSphere(0.1f, 8, 6), Glow(from));
    burst.flashTime = 0.08f;
    burst.flashScale = 1.0f;
}

void BuildRocket(Engine::GameObject& root) {
    root.SetName("Rocket");
    auto& body = root.AddComponent<Engine::Rigidbody>();
    body.SetMass(1.0f);
    // Without gravity or drag the rocket keeps the velocity it is given and flies straight; the
    // defaults would bend or slow its path.
    body.SetUseGravity(false);
    body.SetDrag(0.0f);
    body.SetAngularDrag(0.0f);
    // A trigger shape: the rocket finds what it meets by its own segment query and never bounces.
    auto& shape = root.AddComponent<Engine::SphereCollider>();
    shape.SetRadius(0.06f);
    shape.SetIsTrigger(true);
    Engine::World& world = root.GetWorld();
    Engine::GameObject& model = world.CreateObject("Model", &root);
    // The quarter turn about x lays the cylinder's y axis along z, the rocket's long axis. Only
    // the model child is turned, so the root's own axes stay as they are.
    model.GetTransform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    model.AddComponent<Engine::MeshRenderer>(Engine::Mesh::MakeCylinder(0.045f, 0.45f),
                                             Engine::Material::Colored(0.3f, 0.35f, 0.25f));
    Engine::GameObject& flame = world.CreateObject("Exhaust", &root);
    // The 0.45 long body reaches back to z -0.225, so the flame's centre sits 0.055 behind the
    // tail.
    flame.GetTransform().SetLocalPosition({0.0f, 0.0f, -0.28f});
    flame.AddComponent<Engine::MeshRenderer>(Engine::Mesh::MakeSphere(0.07f, 8, 6), Glow({1.0f, 0.6f, 0.15f, 1.0f}));
    auto& rocket = root.AddComponent<App::Weapons::Rocket>();
    rocket.Effect = {BlastPath};
    rocket.Damage = 200;  // only when no blast is left (a missing blast template)
    rocket.LifeTime = 5.0f;
}

void BuildBlast(Engine::GameObject& root) {
    root.SetName("Blast");
    auto& blast = root.AddComponent<App::Weapons::Explosion>();
    blast.radius = 6.0f;
    blast.force = 6000.0f;
    blast.damage = 400.0f;
    // Must outlast the effects on this object: the particles live 1.6 s and the flash 0.35 s. A
    // shorter life would cut the smoke off.
    blast.lifeTime = 2.5f;
    auto& source = root.AddComponent<Engine::AudioSource>();
    source.spatialBlend = 1.0f;
    source.maxDistance = 300.0f;
    auto& burst = root.AddComponent<EffectBurst>();
    burst.burstCount = 60;
    burst.flashTime = 0.35f;
    burst.flashScale = 5.0f;
    burst.sound = Engine::AudioClipLibrary::Find(Engine::PlaceholderClip::Explosion);
    Engine::GameObject& flash = root.GetWorld().CreateObject("Flash", &root);
    flash.AddComponent<Engine::MeshRenderer>(Engine::Mesh::MakeSphere(0.5f, 16, 10), Glow({1.0f, 0.55f, 0.1f, 1.0f}));
    // The slightly negative gravity makes the cloud drift upwards, and the end colour's alpha of 0
    // fades it out as it turns from orange to grey.
    AddBurst(root, {1.0f, 0.7f, 0.2f, 1.0f}, {0.25f, 0.22f, 0.2f, 0.0f}, 7.0f, 0.9f, 1.6f, -0.1f, false, 180.0f);
}

void BuildMuzzleFlash(Engine::GameObject& root) {
    root.SetName("MuzzleFlash");
    Engine::GameObject& flash = root.GetWorld().CreateObject("Flash", &root);
    flash.AddComponent<Engine::MeshRenderer>(Engine::Mesh::MakeSphere(0.1f, 10, 6), Glow({1.0f, 0.85f, 0.35f, 1.0f}));
    // The cone is a child of the flash, not of the root, so scaling or hiding the flash carries
    // the cone with it. Its box is 0.3 long and centred at z 0.15, so it starts at the flash's
    // centre and points forward.
    Engine::GameObject& cone = root.GetWorld().CreateObject("Cone", &flash);
    cone.GetTransform().SetLocalPosition({0.0f, 0.0f, 0.15f});
    cone.AddComponent<Engine::MeshRenderer>(Engine::Mesh::MakeBox({0.08f, 0.08f, 0.3f}),
                                            Glow({1.0f, 0.7f, 0.2f, 1.0f}));
    auto& burst = root.AddComponent<EffectBurst>();
    // There is no particle child here, so the burst has nothing to emit and drives the flash
    // alone.
    burst.burstCount = 0;
    burst.flashTime = 0.06f;
    burst.flashScale = 1.0f;
}

void BuildShell(Engine::GameObject& root) {
    root.SetName("Shell");
    auto& body = root.AddComponent<Engine::Rigidbody>();
    body.SetMass(0.01f);
    auto& box = root.AddComponent<Engine::BoxCollider>();
    // Same size as the mesh below; change both together, or the case will seem to float or sink
    // where it lands.
    box.SetSize({0.012f, 0.012f, 0.03f});
    root.AddComponent<Engine::MeshRenderer>(Engine::Mesh::MakeBox({0.012f, 0.012f, 0.03f}),
                                            Engine::Material::Colored(0.8f, 0.6f, 0.2f));
}

}  // namespace

void BuildBullet(Engine::GameObject& root, const std::string& name, int damage) {
    root.SetName(name);
    auto& shot = root.AddComponent<RayShoot>();
    shot.Damage = damage;
    // The bullet keeps a bare pointer, which stays valid because the scheme is a function static
    // and not owned by any bullet.
    shot.impactScheme = &ImpactScheme();
    shot.LifeTime = 1.0f;
    shot.impactLifeTime = 1.0f;
    auto& line = root.AddComponent<Engine::LineRenderer>();
    line.startWidth = 0.015f;
    line.endWidth = 0.01f;
    line.startColor = {1.0f, 0.9f, 0.5f, 0.9f};
    line.endColor = {1.0f, 0.8f, 0.4f, 0.4f};
    // Off until LineShotTrail::Draw has set the end points; otherwise a new bullet could show a
    // line that belongs to no shot.
    line.SetEnabled(false);
    // The trail finds its line with GetComponent, so both must sit on this same root; without the
    // renderer Draw does nothing.
    shot.Trail.Set(&root.AddComponent<LineShotTrail>());
}

// Builders that need only the root are registered directly. Those with further parameters are
// wrapped in lambdas that fix them, such as the pellet's damage of 25.
void RegisterProjectiles(Engine::TemplateRegistry& templates) {
    templates.Register(ShotgunBulletPath, [](Engine::GameObject& root) { BuildBullet(root, "ShotgunBullet", 25); });
    templates.Register(RocketPath, BuildRocket);
    templates.Register(BlastPath, BuildBlast);
    templates.Register(MuzzleFlashPath, BuildMuzzleFlash);
    templates.Register(ShellPath, BuildShell);
    templates.Register(BloodImpactPath, [](Engine::GameObject& r) {
        BuildImpact(r, "BloodImpact", {0.7f, 0.02f, 0.02f, 1.0f}, {0.4f, 0.0f, 0.0f, 0.0f}, 2.0f, 1.0f, false);
    });
    templates.Register(MetalImpactPath, [](Engine::GameObject& r) {
        BuildImpact(r, "MetalImpact", {1.0f, 0.85f, 0.4f, 1.0f}, {1.0f, 0.4f, 0.1f, 0.0f}, 5.0f, 1.0f, true);
    });
    templates.Register(ConcreteImpactPath, [](Engine::GameObject& r) {
        BuildImpact(r, "ConcreteImpact", {0.65f, 0.63f, 0.6f, 1.0f}, {0.5f, 0.5f, 0.5f, 0.0f}, 1.5f, 0.3f, false);
    });
}

void RegisterWeaponTemplates(Engine::TemplateRegistry& templates) {
    // The shared sounds exist before any template that names them by clip is built.
    ReloadSound();
    ReloadedSound();
    PickUpSound();
    RegisterProjectiles(templates);
    RegisterPistol(templates);
    RegisterRevolver(templates);
    RegisterCq16(templates);
    RegisterQk47(templates);
    RegisterCarbine(templates);
    RegisterShotgun(templates);
    RegisterMinigun(templates);
    RegisterRpg(templates);
    RegisterFlamethrower(templates);
    RegisterGrenade(templates);
    RegisterMolotov(templates);
}

}  // namespace Content::Weapons
