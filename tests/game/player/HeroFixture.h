/*
 * Builds a complete playable hero in a bare engine world, so that tests can feed joystick and jump
 * input and read back position, speed and component state. The World constructor does the whole
 * setup: scenery, camera, hero with his components, one flush of creations, then the service
 * registry. After that a test calls Frame or Frames, where input passes through the touch controls
 * into the tick, and the animator's root motion is what carries the hero along. A fake walker on a
 * child object records the auto-walk's calls instead of navigating.
 */
#pragma once
// The smallest world that shows the hero's behaviour: a flat ground box, a kerb, and a hero carrying the
// real controller, locomotion, animation handler and mode components, with an inline animator
// controller whose walk/run clips move him by root motion (walk 1.5 m/s, run 4 m/s).
#include "game/core/Layers.h"
#include "game/core/Tags.h"
#include "game/player/CharacterControl.h"
#include "game/player/CharacterModesHandler.h"
#include "game/player/ClimbController.h"
#include "game/player/FightController.h"
#include "game/player/FlyController.h"
#include "game/player/GrenadeThrowController.h"
#include "game/player/PlayerAnimatorHandler.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerNavigator.h"
#include "game/player/RagdollHelper.h"
#include "game/player/RopeController.h"
#include "game/player/ShotController.h"
#include "game/player/WeaponInventory.h"
#include "game/player/drivers/BicycleDriver.h"
#include "game/player/drivers/BikeDriver.h"
#include "game/player/drivers/CarDriver.h"
#include "game/player/drivers/GyroboardDriver.h"
#include "game/player/drivers/HelicopterDriver.h"

#include "game/core/Health.h"
#include "game/core/NavmeshWalkerTypes.h"
#include "game/core/ServiceLocator.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <functional>
#include <memory>

namespace HeroTest {

// Forward picks the gait: 0 is idle, 0.5 is walk, 1 is run, and 0.75 lies halfway between walk and
// run. The idle and air clips carry no root motion, so they add no movement of their own. OnGround
// defaults to true, which keeps the hero in Grounded until something clears it. No transition
// leads into or out of ClimbIdle, so code has to enter and leave that state explicitly.
inline const char* ControllerJson = R"({
  "parameters": [
    {"name": "Forward", "type": "float"}, {"name": "Turn", "type": "float"}, {"name": "Jump", "type": "float"},
    {"name": "JumpLeg", "type": "float"}, {"name": "OnGround", "type": "bool", "default": true},
    {"name": "Crouch", "type": "bool"}, {"name": "Fight", "type": "bool"}, {"name": "Kick", "type": "bool"},
    {"name": "Climb", "type": "bool"}, {"name": "Punch", "type": "bool"}, {"name": "InvestigateBlend", "type": "float"}
  ],
  "clips": [
    {"name": "idle", "length": 2.0, "loop": true},
    {"name": "walk", "length": 1.0, "loop": true, "rootMotion": [{"time": 0, "velocity": [0, 0, 1.5]}]},
    {"name": "run", "length": 0.8, "loop": true, "rootMotion": [{"time": 0, "velocity": [0, 0, 4.0]}]},
    {"name": "air", "length": 1.0, "loop": true}
  ],
  "layers": [ {"name": "Base Layer", "defaultState": "Grounded", "states": [
    {"name": "Grounded", "motion": {"blend1D": "Forward", "children": [
        {"threshold": 0, "motion": "idle"}, {"threshold": 0.5, "motion": "walk"}, {"threshold": 1, "motion": "run"}]},
     "transitions": [{"to": "Airborne", "duration": 0.1, "conditions": [{"parameter": "OnGround", "mode": "ifNot"}]}]},
    {"name": "Airborne", "motion": "air",
     "transitions": [{"to": "Grounded", "duration": 0.1, "conditions": [{"parameter": "OnGround", "mode": "if"}]}]},
    {"name": "ClimbIdle"}
  ]} ]
})";

// Stands in for the navigation walker: records what the auto-walk tells it.
struct FakeWalker : Engine::Component, App::AI::INavmeshWalker {
    int follows = 0, stops = 0;
    // Target of the latest FollowTransform call. Stop does not clear it, so compare the two
    // counters to tell whether a walk has been ended.
    Engine::GameObject* followed = nullptr;
    void FollowTransform(Engine::Component*, Engine::GameObject* t, App::AI::NavmeshWalkerSpeed) override {
        ++follows;
        followed = t;
    }
    void Stop() override { ++stops; }
    // The fake is itself the component, so enabling or disabling what this returns acts on the
    // fake.
    Engine::Component& WalkerComponent() override { return *this; }
};

// The pointers are borrowed: the objects and components are created in the engine world held here
// and must not be used after this struct is gone. They are filled in the constructor and stay
// fixed, so tests can use them at once.
struct World {
    Engine::World world{3};
    Engine::TouchControls* controls = nullptr;
    Engine::GameObject* hero = nullptr;
    App::Player::PlayerController* controller = nullptr;
    App::Player::CharacterControl* locomotion = nullptr;
    App::Player::CharacterModesHandler* modes = nullptr;
    App::Player::Definition::PlayerAnimatorHandler* anim = nullptr;
    App::Player::RagdollHelper* ragdoll = nullptr;
    App::Player::CarDriver* car = nullptr;
    App::Player::PlayerNavigator* navigator = nullptr;
    FakeWalker* walker = nullptr;
    Engine::Rigidbody* body = nullptr;
    Engine::Animator* animator = nullptr;

    // controllerJson: the animator controller; beforeModes: adds components the mode components look up
    // at creation (energy, ray placements).
    explicit World(bool withClimb = true, const char* controllerJson = ControllerJson,
                   const std::function<void(Engine::GameObject&)>& beforeModes = {}) {
        // Comes before the hero is created, since SetTag below uses this tag.
        Engine::Tag::Define(App::Tags::Player);
        controls = &Engine::TouchControls::Of(world);
        world.GetOrAddSystem<Engine::PhysicsWorld>();

        Engine::GameObject& ground = world.CreateObject("Ground");
        ground.SetLayer(App::Layers::Ground);
        // The box is 1 m thick and centred at -0.5, which puts its top surface at y = 0.
        ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        ground.AddComponent<Engine::BoxCollider>().SetSize({400.0f, 1.0f, 400.0f});

        Engine::GameObject& kerb = world.CreateObject("Kerb");
        kerb.SetLayer(App::Layers::Ground);
        // Spans y from 0 to 0.15 and z from 35 to 45, so the hero meets a 15 cm step only after 35
        // m along +Z. Running at 4 m/s from z = 0, that takes about 8.75 s, or 525 default frames.
        kerb.GetTransform().SetPosition({0.0f, 0.075f, 40.0f});
        kerb.AddComponent<Engine::BoxCollider>().SetSize({20.0f, 0.15f, 10.0f});

        Engine::GameObject& cam = world.CreateObject("Main Camera");
        cam.SetTag(App::Tags::MainCamera);
        cam.GetTransform().SetPosition({0.0f, 2.0f, -5.0f});  // behind the hero, looking along +Z

        Engine::GameObject& h = world.CreateObject("Hero");
        hero = &h;
        h.SetTag(App::Tags::Player);
        h.SetLayer(App::Layers::Player);
        body = &h.AddComponent<Engine::Rigidbody>();
        body->SetMass(70.0f);
        auto& capsule = h.AddComponent<Engine::CapsuleCollider>();
        capsule.SetHeight(1.8f);
        capsule.SetRadius(0.35f);
        // Half of the 1.8 m height, so the capsule's bottom lies at the object's origin and
        // Position() gives the hero's feet.
        capsule.SetCenter({0.0f, 0.9f, 0.0f});
        animator =
            &h.AddComponent<Engine::Animator>(Engine::AnimatorController::Parse(controllerJson, "hero-test.json"));
        anim = &h.AddComponent<App::Player::Definition::PlayerAnimatorHandler>();
        locomotion = &h.AddComponent<App::Player::CharacterControl>();
        locomotion->optimizedForAI = false;
        // The hero is on the Player layer, so limiting the mask to Ground keeps the ground ray
        // from hitting his own capsule. Scenery added by a test needs the Ground layer to count as
        // floor.
        locomotion->groundRaycastMask = Engine::LayerBit(App::Layers::Ground);
        locomotion->m_GroundCheckDistance = 0.3f;
        locomotion->footsSoundActive = true;
        locomotion->m_StepInterval = 0.5f;
        locomotion->m_FootstepSounds = {"footstep0", "footstep1", "footstep2"};
        h.AddComponent<App::Util::Health>();
        // An empty function is skipped. Whatever it adds is already on the hero when the drivers
        // and mode components below are added.
        if (beforeModes) beforeModes(h);
        walker = &world.CreateObject("AI", &h).AddComponent<FakeWalker>();
        // Starts disabled, so a test can see whether the auto-walk switches it on. The counters
        // work either way, as they are raised by direct calls.
        walker->SetEnabled(false);
        navigator = &h.AddComponent<App::Player::PlayerNavigator>();
        h.AddComponent<App::Player::BikeDriver>();
        car = &h.AddComponent<App::Player::CarDriver>();
        h.AddComponent<App::Player::BicycleDriver>();
        h.AddComponent<App::Player::GyroboardDriver>();
        h.AddComponent<App::Player::HelicopterDriver>();
        h.AddComponent<App::Player::FightController>();
        h.AddComponent<App::Player::ShotController>();
        h.AddComponent<App::Player::GrenadeThrowController>();
        // Passing withClimb as false gives a hero without this mode, for tests of how the others
        // cope with its absence.
        if (withClimb) h.AddComponent<App::Player::ClimbController>();
        h.AddComponent<App::Player::RopeController>();
        h.AddComponent<App::Player::FlyController>();
        h.AddComponent<App::Player::WeaponInventory>();
        ragdoll = &h.AddComponent<App::Player::RagdollHelper>();
        // The handler and the controller come after the mode components they work with; add a new
        // mode above this line.
        modes = &h.AddComponent<App::Player::CharacterModesHandler>();
        controller = &h.AddComponent<App::Player::PlayerController>();
        // The single flush comes after all fields are set and all components added, so creation
        // sees the finished hero, including the locomotion settings and anything from beforeModes.
        world.FlushCreations();
        // The registry's player model asks for the pick-up collector and the monitor, which this hero
        // does not carry; its complaint is expected here.
        {
            // Lives only to the end of this block, so log messages from the test itself are not
            // swallowed.
            Engine::LogCapture expected;
            App::ServiceLocator::Init();
        }
    }

    // One frame of input: the kit's frame starts, the script writes, the world ticks.
    void Frame(float h = 0.0f, float v = 0.0f, bool jump = false, float dt = 1.0f / 60.0f) {
        controls->BeginFrame();
        controls->SetAxis("HorizontalJoystick", h, Engine::InputSource::Script);
        controls->SetAxis("VerticalJoystick", v, Engine::InputSource::Script);
        controls->SetButton("JumpButton", jump, Engine::InputSource::Script);
        world.Tick(dt);
    }
    // Holds the stick for n frames of 1/60 s, so 60 is one second. Jump stays released throughout;
    // use Frame for jumps or another time step.
    void Frames(int n, float h = 0.0f, float v = 0.0f) {
        for (int i = 0; i < n; ++i) Frame(h, v);
    }
    Engine::Vec3 Position() const { return hero->GetTransform().Position(); }
    // Leaves out the vertical part, so falling or jumping does not count: a velocity of (3, 5, 4)
    // gives 5, and a straight drop gives 0.
    float HorizontalSpeed() const {
        Engine::Vec3 v = body->Velocity();
        return std::sqrt(v.x * v.x + v.z * v.z);
    }
};

}  // namespace HeroTest
