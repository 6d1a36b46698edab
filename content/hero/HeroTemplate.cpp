/*
 * Assembles the player's character and puts it into a scene together with the main camera that
 * follows it. RegisterHero files BuildHero under the hero's template path, and PlaceHero
 * instantiates that path at the scene's start marker, registering it first if needed. The camera
 * is made last because it needs the finished hero as its target.
 */
#include "content/hero/HeroTemplate.h"

#include "content/hero/HeroStateDump.h"
#include "content/hero/RigVisuals.h"
#include "content/rig/HumanoidAnimator.h"

#include "game/core/Health.h"
#include "game/core/Layers.h"
#include "game/core/Resetor.h"
#include "game/core/Tags.h"
#include "game/gui/SimpleFollowCamera.h"
#include "game/player/AccelerationJoystick.h"
#include "game/player/CharacterControl.h"
#include "game/player/CharacterModesHandler.h"
#include "game/player/CheckAnimationStatus.h"
#include "game/player/ClimbController.h"
#include "game/player/FightController.h"
#include "game/player/FlyController.h"
#include "game/player/GrenadeThrowController.h"
#include "game/player/PlayerAnimatorHandler.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerLoader.h"
#include "game/player/PlayerNavigator.h"
#include "game/player/RagdollHelper.h"
#include "game/player/RopeController.h"
#include "game/player/ShotController.h"
#include "game/player/WeaponInventory.h"
#include "game/vehicles/AbstractVehicleDriver.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RaycastHit.h"

#ifdef SC_WITH_RENDER
#include "engine/render/Camera.h"
#endif

namespace Content::Hero {

void BuildHero(Engine::GameObject& root) {
    using namespace App::Player;
    CheckAnimationStatus::Register();
    // Defined before SetTag uses it just below.
    Engine::Tag::Define(App::Tags::Player);
    root.SetName("Hero");
    root.SetTag(App::Tags::Player);
    root.SetLayer(App::Layers::Player);

    auto& body = root.AddComponent<Engine::Rigidbody>();
    body.SetMass(75.0f);
    body.SetAngularDrag(0.05f);
    auto& capsule = root.AddComponent<Engine::CapsuleCollider>();
    capsule.SetHeight(1.8f);
    capsule.SetRadius(0.3f);
    // Half of the 1.8 height, which puts the bottom of the capsule at the root's origin, so the
    // hero's position is the point at the feet. Change height and centre together.
    capsule.SetCenter({0.0f, 0.9f, 0.0f});
    root.AddComponent<Engine::AudioSource>();

    AddHumanoidAnimator(root);
    AddRigVisuals(root);

    root.AddComponent<Definition::PlayerAnimatorHandler>();
    auto& locomotion = root.AddComponent<CharacterControl>();
    locomotion.optimizedForAI = false;
    // The Player layer is left out, so a ground ray with this mask passes by the hero's own
    // capsule.
    locomotion.groundRaycastMask = Engine::LayerBit(App::Layers::Default) | Engine::LayerBit(App::Layers::Ground) |
                                   Engine::LayerBit(App::Layers::Climbable);
    locomotion.m_GroundCheckDistance = 0.3f;
    locomotion.m_StepInterval = 0.5f;
    locomotion.footsSoundActive = true;
    // All three entries name the same sound, so it makes no difference which one is picked.
    locomotion.m_FootstepSounds = {"footstep", "footstep", "footstep"};

    auto& health = root.AddComponent<App::Util::Health>();
    health.maxHealth = 500.0f;
    root.AddComponent<PlayerNavigator>();
    // Each kind of vehicle has its own driver component, and the flag has to be set on each of
    // them separately.
    root.AddComponent<BikeDriver>().isPlayer = true;
    root.AddComponent<CarDriver>().isPlayer = true;
    root.AddComponent<BicycleDriver>().isPlayer = true;
    root.AddComponent<GyroboardDriver>().isPlayer = true;
    root.AddComponent<HelicopterDriver>().isPlayer = true;
    root.AddComponent<FightController>();
    root.AddComponent<ShotController>();
    root.AddComponent<GrenadeThrowController>();
    root.AddComponent<ClimbController>();
    root.AddComponent<RopeController>();
    root.AddComponent<FlyController>();
    root.AddComponent<WeaponInventory>();
    root.AddComponent<RagdollHelper>();
    root.AddComponent<CharacterModesHandler>();
    root.AddComponent<PlayerController>();
    root.AddComponent<PlayerLoader>();
    root.AddComponent<App::Spawn::Resetor>();
}

// The template and the state dump are registered together, so the check in PlaceHero keeps both
// from being repeated. Calling this directly a second time registers both again.
void RegisterHero() {
    Engine::Templates::Register(HeroTemplatePath, BuildHero);
    RegisterHeroStateDump();
}

Engine::GameObject* PlaceHero(Engine::Scene& scene) {
    Engine::World& world = scene.GetWorld();
    // Must come before Instantiate, which refers to the template by this path.
    if (!Engine::Templates::Has(HeroTemplatePath)) RegisterHero();

    // The tilt lever is a scene service the camera mounts and the helicopter read.
    scene.CreateObject("AccelerationJoystick").AddComponent<App::Player::AccelerationJoystick>();

    // The origin and no rotation stand unless a marker is found.
    Engine::Vec3 at(0.0f);
    Engine::Quat facing = Engine::QuatIdentity();
    bool defined = false;
    Engine::GameObject* marker = world.FindWithTag(App::Tags::PlayerInitPosition, &defined);
    if (marker) {
        at = marker->GetTransform().Position();
        // Takes only the marker's heading: angles of (10, 90, 5) become (0, 90, 0), so a tilted
        // marker still leaves the hero upright.
        facing = Engine::EulerToQuat({0.0f, marker->GetTransform().EulerAngles().y, 0.0f});
    } else {
        Engine::Log::Warning("No '{}' marker in scene '{}'; the hero starts at the origin.",
                             App::Tags::PlayerInitPosition, scene.Name());
    }
    Engine::GameObject* hero = world.Instantiate(HeroTemplatePath, at, facing);
    // On failure no camera is made either, though the tilt lever object created above stays in the
    // scene. Callers must be ready for null.
    if (!hero) return nullptr;

    // The object, its tag, the listener and the follow script exist in builds without rendering
    // too; only the Camera component depends on it.
    Engine::GameObject& cam = scene.CreateObject("Main Camera");
    cam.SetTag(App::Tags::MainCamera);
#ifdef SC_WITH_RENDER
    auto& camera = cam.AddComponent<Engine::Camera>();
    camera.fieldOfView = 60.0f;
    camera.nearClipPlane = 0.2f;
    camera.farClipPlane = 600.0f;
#endif
    cam.AddComponent<Engine::AudioListener>();
    auto& follow = cam.AddComponent<App::GUI::SimpleFollowCamera>();
    follow.target = hero;
    // The same three layers the hero treats as ground. Adding Player here would make the hero's
    // own body count as an obstacle in front of the camera.
    follow.obstacleMask = Engine::LayerBit(App::Layers::Default) | Engine::LayerBit(App::Layers::Climbable) |
                          Engine::LayerBit(App::Layers::Ground);
    return hero;
}

}  // namespace Content::Hero
