#include "content/characters/HeroTemplate.h"

#include "content/characters/CharacterDef.h"
#include "content/characters/HeroFightAndRope.h"

#include "content/rig/HumanoidRig.h"

#include "game/core/EnergyScript.h"
#include "game/core/Health.h"
#include "game/core/Layers.h"
#include "game/core/Resetor.h"
#include "game/core/Tags.h"
#include "game/economy/Armor.h"
#include "game/economy/PlayerSaveEntity.h"
#include "game/gui/CameraBehaviours.h"
#include "game/gui/CameraManager.h"
#include "game/gui/PlayerCamera.h"
#include "game/gui/SimpleFollowCamera.h"
#include "game/player/AccelerationJoystick.h"
#include "game/player/CharacterModesHandler.h"
#include "game/player/ClimbController.h"
#include "game/player/FightController.h"
#include "game/player/FlyController.h"
#include "game/player/GunIKMappingsAsset.h"
#include "game/player/ItemsCollector.h"
#include "game/vehicles/VehicleSensor.h"

#include "game/ai/NavmeshWalker.h"
#include "game/player/GrenadeThrowController.h"
#include "game/player/LaserEyesController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerLoader.h"
#include "game/player/PlayerMonitor.h"
#include "game/player/PlayerNavigator.h"
#include "game/player/RopeController.h"
#include "game/player/ShotController.h"
#include "game/player/SpeedParticlesManager.h"
#include "game/player/WeaponInventory.h"
#include "game/player/drivers/BicycleDriver.h"
#include "game/player/drivers/BikeDriver.h"
#include "game/player/drivers/CarDriver.h"
#include "game/player/drivers/GyroboardDriver.h"
#include "game/player/drivers/HelicopterDriver.h"
#include "game/player/drivers/VehicleHandleSensor.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"

#include "engine/audio/AudioClip.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>

namespace Content::Characters {

namespace {

// A vest over the chest, a little larger than the chest's own shape.
Engine::GameObject* AddArmorVest(Engine::GameObject& hero) {
    auto* rig = hero.GetComponent<Content::HumanoidRig>();
    Engine::GameObject* chest = rig ? rig->Bone(Engine::HumanBone::Chest) : nullptr;
    if (!chest) return nullptr;
    const BoneShape& shape = rig->Shape(Engine::HumanBone::Chest);
    Engine::GameObject& vest = hero.GetScene().CreateObject("ArmorVest", chest);
    vest.SetLayer(hero.Layer());
    vest.GetTransform().SetLocalPosition(shape.center);
    const Engine::Vec3 size =
        shape.kind == BoneShapeKind::Capsule
            ? Engine::Vec3(shape.size.x * 2.0f, std::max(shape.size.y, shape.size.x * 2.0f), shape.size.x * 2.0f)
            : shape.size;
    auto& r = vest.AddComponent<Engine::MeshRenderer>(Engine::PrimitiveType::Box,
                                                      Engine::Material::Colored(0.2f, 0.24f, 0.16f));
    r.localScale = size * 1.18f;
    vest.SetActive(false);  // Armor shows it when the saved armour is above 0
    return &vest;
}

// Every launcher of the gun catalogue in the right hand (hidden until drawn) and the marker the right
// hand is placed on. Gun loads are collected through the hero's own capsule touching their triggers.
void AddGuns(Engine::GameObject& root) {
    Engine::World& world = root.GetWorld();
    Engine::GameObject* hand = nullptr;
    if (auto* rig = root.GetComponentInChildren<Content::HumanoidRig>(true))
        hand = rig->Bone(Engine::HumanBone::RightHand);
    Engine::GameObject& holder = world.CreateObject("Guns", hand ? hand : &root);
    holder.GetTransform().SetLocalPosition(hand ? Engine::Vec3(0.0f, -0.04f, 0.02f) : Engine::Vec3(0.2f, 1.3f, 0.3f));
    for (App::GunType type : App::SaveSystem::PlayerSaveEntity::GunTypes) {
        const std::string path = "Weapons/" + std::string(App::GunTypeName(type));
        if (!world.Templates().Has(path)) continue;
        world.Instantiate(path, &holder);
    }
    Engine::GameObject& marker = world.CreateObject("RightHandIKTarget", &root);
    marker.GetTransform().SetLocalPosition({0.18f, 1.3f, 0.38f});
}

// A model of each throwable in the right hand, shown while it is being thrown; the thrown copy starts
// where it is at the release.
void AddGrenadeMeshes(Engine::GameObject& root) {
    Engine::World& world = root.GetWorld();
    Engine::GameObject* hand = nullptr;
    if (auto* rig = root.GetComponentInChildren<Content::HumanoidRig>(true))
        hand = rig->Bone(Engine::HumanBone::RightHand);
    struct Model {
        App::GunType type;
        const char* name;
        Engine::Vec3 scale;
        Engine::Vec4 color;
    };
    for (const Model& m :
         {Model{App::GunType::Grenade, "GrenadeInHand", Engine::Vec3(0.12f), {0.25f, 0.35f, 0.2f, 1.0f}},
          Model{App::GunType::Molotov, "MolotovInHand", {0.08f, 0.2f, 0.08f}, {0.55f, 0.4f, 0.15f, 1.0f}}}) {
        Engine::GameObject& o = world.CreateObject(m.name, hand ? hand : &root);
        o.GetTransform().SetLocalPosition(hand ? Engine::Vec3(0.0f, -0.06f, 0.04f) : Engine::Vec3(0.25f, 1.5f, 0.3f));
        auto& r =
            o.AddComponent<Engine::MeshRenderer>(Engine::PrimitiveType::Sphere, Engine::Material::Colored(m.color));
        r.localScale = m.scale;
        o.AddComponent<App::Player::GrenadeMesh>().grenadeType = m.type;
        o.SetActive(false);
    }
}

// The climbing rays: chest and knee height, starting just inside the front of the capsule.
void AddClimbRays(Engine::GameObject& hero, App::Player::ClimbController& climb, const CharacterDef& def) {
    const float front = def.capsuleRadius - 0.05f;
    Engine::GameObject& top = hero.GetScene().CreateObject("ClimbRayTop", &hero);
    top.GetTransform().SetLocalPosition({0.0f, def.capsuleHeight * 0.72f, front});
    Engine::GameObject& bottom = hero.GetScene().CreateObject("ClimbRayBottom", &hero);
    bottom.GetTransform().SetLocalPosition({0.0f, def.capsuleHeight * 0.28f, front});
    climb.topRayObject.Set(&top);
    climb.bottomRayObject.Set(&bottom);
}

// The laser beam: a thin red trigger box of its own (not under the hero's body, so what it touches is
// reported to the beam alone), stretched from the eyes to the aim point while it fires.
void AddLaserEyes(Engine::GameObject& hero, App::Player::LaserEyesController& eyesController) {
    Engine::Scene& scene = hero.GetScene();
    auto* rig = hero.GetComponent<Content::HumanoidRig>();
    Engine::GameObject* head = rig ? rig->Bone(Engine::HumanBone::Head) : nullptr;
    Engine::GameObject& eyes = scene.CreateObject("Eyes", head ? head : &hero);
    eyes.GetTransform().SetLocalPosition(head ? Engine::Vec3(0.0f, 0.06f, 0.12f) : Engine::Vec3(0.0f, 1.65f, 0.15f));
    eyesController.eyes.Set(&eyes);

    Engine::GameObject& beam = scene.CreateObject("HeroLaser");
    auto& rb = beam.AddComponent<Engine::Rigidbody>();
    rb.SetIsKinematic(true);
    rb.SetUseGravity(false);
    auto& box = beam.AddComponent<Engine::BoxCollider>();
    box.SetIsTrigger(true);
    auto& l = beam.AddComponent<App::Player::laser>();
    Engine::GameObject& visual = scene.CreateObject("Beam", &beam);
    visual.AddComponent<Engine::MeshRenderer>(Engine::PrimitiveType::Box, Engine::Material::Colored(1.0f, 0.1f, 0.05f));
    l.visual.Set(&visual);
    l.SetLength(1.0f);
    beam.SetActive(false);
    eyesController.laser.Set(&beam);
}

// Speed lines: white streaks flowing back past the hero; the mount is turned along the velocity.
void AddSpeedLines(Engine::GameObject& hero, App::Player::SpeedParticlesManager& manager) {
    Engine::Scene& scene = hero.GetScene();
    Engine::GameObject& mount = scene.CreateObject("SpeedLinesMount", &hero);
    mount.GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    Engine::GameObject& lines = scene.CreateObject("SpeedLines", &mount);
    lines.GetTransform().SetLocalPosition({0.0f, 0.0f, 3.0f});
    lines.GetTransform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    auto& p = lines.AddComponent<Engine::ParticleSystem>();
    p.startLifetime = 0.35f;
    p.startSpeed = 18.0f;
    p.startSize = 0.06f;
    p.endSizeFactor = 0.5f;
    p.startColor = Engine::Vec4(1.0f, 1.0f, 1.0f, 0.8f);
    p.endColor = Engine::Vec4(1.0f, 1.0f, 1.0f, 0.0f);
    p.emissionRate = 160.0f;
    p.coneAngle = 14.0f;
    p.maxParticles = 200;
    p.additive = true;
    lines.SetActive(false);
    manager.partiklyAir.Set(&lines);
}

}  // namespace

void BuildHero(Engine::GameObject& root) {
    using namespace App::Player;
    const CharacterDef def;
    BuildCharacterBody(root, def);
    // The auto-walk to a vehicle door: an agent that only plans (on while walking), the obstacle others
    // steer around (off while walking), the walker on a child, the handle sensor.
    auto& agent = root.AddComponent<Engine::NavMeshAgent>();
    agent.radius = def.capsuleRadius;
    agent.height = def.capsuleHeight;
    agent.updatePosition = false;
    agent.updateRotation = false;
    agent.stoppingDistance = 0.3f;
    agent.SetEnabled(false);
    auto& obstacle = root.AddComponent<Engine::NavMeshObstacle>();
    obstacle.shape = Engine::NavObstacleShape::Capsule;
    obstacle.radius = def.capsuleRadius;
    obstacle.height = def.capsuleHeight;
    obstacle.center = Engine::Vec3(0.0f, def.capsuleHeight * 0.5f, 0.0f);
    root.AddComponent<VehicleHandleSensor>();
    // The vehicle sensor: a trigger around the hero that sees the cars he could walk to and take.
    Engine::GameObject& sensor = root.GetWorld().CreateObject("VehicleSensor", &root);
    sensor.SetLayer(App::Layers::Player);
    sensor.GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    auto& sensorVolume = sensor.AddComponent<Engine::SphereCollider>();
    sensorVolume.SetIsTrigger(true);
    sensorVolume.SetRadius(6.0f);
    sensor.AddComponent<App::Vehicles::VehicleSensor>();
    // A body of its own, so that its contacts are its own: the hero's handle sensor must see only what
    // his capsule touches, not every handle within the sensor's reach.
    auto& sensorBody = sensor.AddComponent<Engine::Rigidbody>();
    sensorBody.SetIsKinematic(true);
    sensorBody.SetUseGravity(false);
    Engine::GameObject& ai = root.GetWorld().CreateObject("AI", &root);
    ai.AddComponent<App::AI::NavmeshWalker>().SetEnabled(false);
    root.AddComponent<PlayerNavigator>();
    root.AddComponent<PlayerMonitor>();
    root.AddComponent<BikeDriver>().isPlayer = true;
    root.AddComponent<CarDriver>().isPlayer = true;
    root.AddComponent<BicycleDriver>().isPlayer = true;
    root.AddComponent<GyroboardDriver>().isPlayer = true;
    root.AddComponent<HelicopterDriver>().isPlayer = true;
    root.AddComponent<FightController>();
    AddGuns(root);
    root.AddComponent<ShotController>();
    AddGrenadeMeshes(root);
    root.AddComponent<GrenadeThrowController>();
    AddClimbRays(root, root.AddComponent<ClimbController>(), def);
    root.AddComponent<RopeController>();
    // Flight forces for the hero's 75 kg body: about 20 m/s level at full stick, 10 m/s up, under the
    // flight drag of 1/s.
    auto& fly = root.AddComponent<FlyController>();
    fly.upForce = 750.0f;
    fly.downForce = 1500.0f;
    fly.horizontalForce = 1500.0f;
    root.AddComponent<WeaponInventory>().pickUpClip = Engine::AudioClipLibrary::Find("gun/pickup");
    root.AddComponent<CharacterModesHandler>();
    root.AddComponent<PlayerController>();
    root.AddComponent<PlayerLoader>();
    root.AddComponent<App::Spawn::Resetor>();
    // Armour (saved with the player), the energy that flight and the laser spend, and the pick-up
    // collector; the vest shows while the saved armour is above 0.
    root.AddComponent<App::Player::Armor>().armorMesh.Set(AddArmorVest(root));
    root.AddComponent<App::Util::EnergyScript>();
    root.AddComponent<ItemsCollector>();
    if (auto* shots = root.GetComponent<ShotController>()) {
        shots->ikMappings = std::make_shared<const App::Player::Definition::GunIKMappingsAsset>(
            App::Player::Definition::GunIKMappingsAsset::Load());
        shots->rightHandIkTarget.Set(root.FindChild("RightHandIKTarget"));
    }
    AddFightAndRopeParts(root);
    AddLaserEyes(root, root.AddComponent<LaserEyesController>());
    AddSpeedLines(root, root.AddComponent<SpeedParticlesManager>());
}

void RegisterHero(Engine::TemplateRegistry& templates) { templates.Register(HeroTemplatePath, BuildHero); }

Engine::GameObject* PlaceHero(Engine::Scene& scene) {
    Engine::World& world = scene.GetWorld();

    // The tilt lever is a scene service the camera mounts and the helicopter read.
    scene.CreateObject("AccelerationJoystick").AddComponent<App::Player::AccelerationJoystick>();

    Engine::Vec3 at(0.0f);
    Engine::Quat facing = Engine::QuatIdentity();
    bool defined = false;
    Engine::GameObject* marker = world.FindWithTag(App::Tags::PlayerInitPosition, &defined);
    if (marker) {
        at = marker->GetTransform().Position();
        facing = Engine::EulerToQuat({0.0f, marker->GetTransform().EulerAngles().y, 0.0f});
    } else {
        Engine::Log::Warning("No '{}' marker in scene '{}'; the hero starts at the origin.",
                             App::Tags::PlayerInitPosition, scene.Name());
    }
    // The camera first: the hero's controller finds it when the hero is created (at once in a running
    // scene).
    Engine::GameObject& cam = scene.CreateObject("Main Camera");
    cam.SetTag(App::Tags::MainCamera);
    auto& camera = cam.AddComponent<Engine::Camera>();
    camera.fieldOfView = 60.0f;
    camera.nearClipPlane = 0.2f;
    camera.farClipPlane = 600.0f;
    cam.AddComponent<Engine::AudioListener>();
    // The camera switchboard and its five behaviours, before the hero: his drivers look the switchboard
    // up when he is created. The follow rig starts enabled; the others wait for their situation.
    const Engine::LayerMask walls = Engine::LayerBit(App::Layers::Default) | Engine::LayerBit(App::Layers::Climbable) |
                                    Engine::LayerBit(App::Layers::Ground);
    auto& follow = cam.AddComponent<App::GUI::SimpleFollowCamera>();
    follow.obstacleMask = walls;
    cam.AddComponent<App::GUI::FollowRigInputSource>();
    cam.AddComponent<App::GUI::FollowRigCamera>();
    cam.AddComponent<App::GUI::VehicleCamera>().lineOfSightMask = walls;
    cam.AddComponent<App::GUI::HelicopterCamera>();
    cam.AddComponent<App::GUI::GunShopCamera>();
    cam.AddComponent<App::GUI::ClothesShopCamera>();
    cam.AddComponent<App::GUI::CameraManager>().SetPlayerCamera();
    // View sensitivity and view distance; a city started without the menu reads "Sight" as 1 (500 m).
    cam.AddComponent<PlayerCamera>();
    Engine::GameObject* hero = world.Instantiate(HeroTemplatePath, at, facing);
    if (!hero) return nullptr;
    follow.target = hero;
    follow.Snap();
    return hero;
}

}  // namespace Content::Characters
