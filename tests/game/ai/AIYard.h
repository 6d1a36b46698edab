#pragma once
// The smallest world a person's walker and scanner need: a ground box, a flat 40 m square of navigation
// mesh (pavement, area 0) centred on the origin, a hero, and people with the body a pedestrian carries
// (capsule, rigid body, an animator whose walk and run clips move him by root motion, the locomotion and
// a navigation agent that only plans) and an "AI" child with the walker and the scanner.
#include "game/ai/AIScanner.h"
#include "game/ai/AIScannerZonesAsset.h"
#include "game/ai/NavmeshWalker.h"
#include "game/ai/RandomPositionFinder.h"
#include "game/core/Layers.h"
#include "game/core/ServiceLocator.h"
#include "game/core/Tags.h"
#include "game/player/CharacterControl.h"
#include "game/player/PlayerAnimatorHandler.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/navigation/NavBuildInput.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <memory>
#include <vector>

namespace AIYardTest {

constexpr float Frame = 1.0f / 60.0f;
constexpr float MeshHalf = 20.0f;  // m: the mesh covers x and z in [-20, 20]

inline const char* PersonController = R"({
  "parameters": [
    {"name": "Forward", "type": "float"}, {"name": "Turn", "type": "float"}, {"name": "Jump", "type": "float"},
    {"name": "JumpLeg", "type": "float"}, {"name": "OnGround", "type": "bool", "default": true},
    {"name": "Crouch", "type": "bool"}, {"name": "Fight", "type": "bool"}, {"name": "Kick", "type": "bool"},
    {"name": "Climb", "type": "bool"}, {"name": "Punch", "type": "bool"}, {"name": "InvestigateBlend", "type": "float"}
  ],
  "clips": [
    {"name": "idle", "length": 2.0, "loop": true},
    {"name": "walk", "length": 1.0, "loop": true, "rootMotion": [{"time": 0, "velocity": [0, 0, 1.5]}]},
    {"name": "run", "length": 0.8, "loop": true, "rootMotion": [{"time": 0, "velocity": [0, 0, 4.0]}]}
  ],
  "layers": [ {"name": "Base Layer", "defaultState": "Grounded", "states": [
    {"name": "Grounded", "motion": {"blend1D": "Forward", "children": [
        {"threshold": 0, "motion": "idle"}, {"threshold": 0.5, "motion": "walk"}, {"threshold": 1, "motion": "run"}]}}
  ]} ]
})";

inline std::unique_ptr<Engine::NavMesh> FlatMesh() {
    static const std::vector<uint8_t> bytes = [] {
        Engine::NavBuildGeometry g;
        g.AddQuad(-MeshHalf, -MeshHalf, MeshHalf, MeshHalf, 0.0f, Engine::NavAreaWalkable);
        return Engine::NavMesh::Bake(g)->SaveToMemory();
    }();
    return Engine::NavMesh::LoadFromMemory(bytes);
}

struct Person {
    Engine::GameObject* root = nullptr;
    Engine::NavMeshAgent* agent = nullptr;
    App::Player::CharacterControl* locomotion = nullptr;
    App::AI::NavmeshWalker* walker = nullptr;
    App::AI::AIScanner* scanner = nullptr;
    Engine::Vec3 Position() const { return root->GetTransform().Position(); }
};

struct Yard {
    Engine::World world{7};
    Engine::PhysicsWorld* physics = nullptr;
    Engine::NavigationWorld* nav = nullptr;
    Engine::GameObject* hero = nullptr;
    App::AI::RandomPositionFinder* finder = nullptr;
    std::shared_ptr<const Engine::AnimatorController> controller;

    // withMesh: the navigation mesh is loaded; withFinder: the scene has a random-position finder.
    explicit Yard(bool withMesh = true, bool withFinder = true) {
        App::Tags::DefineAll();
        physics = &world.GetOrAddSystem<Engine::PhysicsWorld>();
        nav = &world.GetOrAddSystem<Engine::NavigationWorld>();
        if (withMesh) nav->SetNavMesh(FlatMesh());
        controller = Engine::AnimatorController::Parse(PersonController, "person-test.json");

        Engine::GameObject& ground = world.CreateObject("Ground");
        ground.SetLayer(App::Layers::Ground);
        ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        ground.AddComponent<Engine::BoxCollider>().SetSize({200.0f, 1.0f, 200.0f});

        hero = &world.CreateObject("Hero");
        hero->SetTag(App::Tags::Player);
        hero->SetLayer(App::Layers::Player);
        hero->GetTransform().SetPosition({0.0f, 0.0f, -30.0f});  // near enough for every-frame walkers
        auto& capsule = hero->AddComponent<Engine::CapsuleCollider>();
        capsule.SetHeight(1.8f);
        capsule.SetRadius(0.35f);
        capsule.SetCenter({0.0f, 0.9f, 0.0f});

        if (withFinder)
            finder = &world.CreateObject("RandomPositionFinder").AddComponent<App::AI::RandomPositionFinder>();
        world.FlushCreations();
        // The player model complains about the hero parts this bare hero lacks.
        Engine::LogCapture expected;
        App::ServiceLocator::Init();
    }

    // A pedestrian standing at `at`, facing `yaw` degrees (0 = +Z). The walker updates every frame
    // unless told otherwise (omezeni), the scanner starts disabled. taggedPlayer: a body tagged like the
    // hero (an auto-walking hero's walker).
    Person AddPerson(const Engine::Vec3& at, float yaw = 0.0f, int omezeni = 1, bool taggedPlayer = false) {
        Person p;
        Engine::GameObject& r = world.CreateObject("Pedestrian");
        p.root = &r;
        r.SetTag(taggedPlayer ? App::Tags::Player : App::Tags::Enemy);
        r.SetLayer(App::Layers::Enemy);
        r.GetTransform().SetPositionAndRotation(at, Engine::EulerToQuat({0.0f, yaw, 0.0f}));
        r.AddComponent<Engine::Rigidbody>().SetMass(70.0f);
        auto& capsule = r.AddComponent<Engine::CapsuleCollider>();
        capsule.SetHeight(1.8f);
        capsule.SetRadius(0.3f);
        capsule.SetCenter({0.0f, 0.9f, 0.0f});
        r.AddComponent<Engine::Animator>(controller);
        r.AddComponent<App::Player::Definition::PlayerAnimatorHandler>();
        p.locomotion = &r.AddComponent<App::Player::CharacterControl>();
        p.agent = &r.AddComponent<Engine::NavMeshAgent>();
        p.agent->stoppingDistance = 0.3f;
        Engine::GameObject& ai = world.CreateObject("AI", &r);
        p.walker = &ai.AddComponent<App::AI::NavmeshWalker>();
        p.walker->omezeni = omezeni;
        p.scanner = &ai.AddComponent<App::AI::AIScanner>();
        p.scanner->SetEnabled(false);
        world.FlushCreations();
        return p;
    }

    // A static box on the given layer (walls: Default).
    Engine::GameObject& AddBox(const char* name, const Engine::Vec3& centre, const Engine::Vec3& size,
                               int layer = App::Layers::Default) {
        Engine::GameObject& o = world.CreateObject(name);
        o.SetLayer(layer);
        o.GetTransform().SetPosition(centre);
        o.AddComponent<Engine::BoxCollider>().SetSize(size);
        world.FlushCreations();
        return o;
    }

    void Tick(int frames = 1, float dt = Frame) {
        for (int i = 0; i < frames; ++i) world.Tick(dt);
    }
    // Runs frames until game time has reached `seconds`.
    void RunUntil(float seconds) {
        while (world.GetTime().GameTime() < seconds - 1e-4f) world.Tick(Frame);
    }
    float Now() const { return world.GetTime().GameTime(); }
};

}  // namespace AIYardTest
