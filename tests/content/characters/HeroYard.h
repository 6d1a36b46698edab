#pragma once
// The real hero (rig, clips, controller, follow camera) in a small yard: flat ground, a 0.15 m kerb (or a
// ledge of another height in its place), a wall and any extra blocks, stepped by hand (tests) or drawn (the
// shot tool).
#include "content/ContentRegistry.h"
#include "content/characters/HeroTemplate.h"
#include "content/scenes/CityServices.h"

#include "game/core/Layers.h"
#include "game/core/Tags.h"
#include "game/gui/SimpleFollowCamera.h"
#include "game/player/CharacterControl.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/SceneLoader.h"
#include "engine/platform/SceneRegistry.h"

#include <cmath>
#include <vector>

namespace HeroYard {

using Engine::Vec3;

constexpr float Step = 0.02f;       // one physics step per frame: every step is sampled
constexpr float KerbStart = 20.0f;  // z of the kerb's face; the raised slab runs to z = 40
constexpr float KerbHeight = 0.15f;
constexpr float WallZ = -6.0f;  // the wall's face, behind the start

struct Block {
    Vec3 centre, size;  // m
};

struct Yard {
    Engine::World world{5};
    Engine::TouchControls* kit = nullptr;
    Engine::GameObject* hero = nullptr;
    App::Player::CharacterControl* locomotion = nullptr;
    Engine::Rigidbody* body = nullptr;
    Engine::Animator* animator = nullptr;
    App::GUI::SimpleFollowCamera* camera = nullptr;
    float kerbHeight = KerbHeight;

    // poles: two lamp-post-like poles behind the start (one on the camera's line of sight) and one far
    // ahead to the side. kerb: the height of the raised slab from z = KerbStart (a kerb, a step or a wall).
    // blocks: more obstacles on the ground layer.
    explicit Yard(Vec3 start = Vec3(0.0f), float yaw = 0.0f, bool poles = false, float kerb = KerbHeight,
                  std::vector<Block> blocks = {})
        : kerbHeight(kerb) {
        Content::RegisterAllContent(world);
        Engine::SceneRegistry::Register("HeroYard", -1, [start, yaw, poles, kerb, blocks](Engine::Scene& s) {
            Content::Scenes::BuildCityServices(s);  // the hero's armour reads the save
            auto box = [&](const char* name, int layer, Vec3 centre, Vec3 size) -> Engine::GameObject& {
                Engine::GameObject& o = s.CreateObject(name);
                o.SetLayer(layer);
                o.GetTransform().SetPosition(centre);
                o.AddComponent<Engine::BoxCollider>().SetSize(size);
                return o;
            };
            box("Ground", App::Layers::Ground, {0.0f, -0.5f, 0.0f}, {200.0f, 1.0f, 200.0f});
            box("Kerb", App::Layers::Ground, {0.0f, kerb * 0.5f, KerbStart + 10.0f}, {40.0f, kerb, 20.0f});
            for (const Block& b : blocks) box("Block", App::Layers::Ground, b.centre, b.size);
            box("Wall", App::Layers::Climbable, {0.0f, 5.0f, WallZ - 1.0f}, {40.0f, 10.0f, 2.0f});
            if (poles) {
                box("NearPole", App::Layers::Default, {0.0f, 3.0f, -2.5f}, {0.25f, 6.0f, 0.25f});
                box("SidePole", App::Layers::Default, {1.2f, 3.0f, -3.5f}, {0.25f, 6.0f, 0.25f});
                box("FarPole", App::Layers::Default, {3.0f, 3.0f, 8.0f}, {0.25f, 6.0f, 0.25f});
            }
            Engine::GameObject& marker = s.CreateObject("PlayerInitPosition");
            marker.SetTag(App::Tags::PlayerInitPosition);
            marker.GetTransform().SetPositionAndRotation(start, Engine::EulerToQuat({0.0f, yaw, 0.0f}));
            Content::Characters::PlaceHero(s);
        });
        Engine::SceneLoader::Of(world).LoadScene("HeroYard");
        kit = &Engine::TouchControls::Of(world);
        hero = world.FindWithTag(App::Tags::Player);
        if (!hero) return;
        locomotion = hero->GetComponent<App::Player::CharacterControl>();
        body = hero->GetComponent<Engine::Rigidbody>();
        animator = hero->GetComponentInChildren<Engine::Animator>();
        if (Engine::GameObject* cam = world.FindWithTag(App::Tags::MainCamera))
            camera = cam->GetComponent<App::GUI::SimpleFollowCamera>();
    }
    void Frame(float forward = 0.0f, bool jump = false, float dt = Step) {
        kit->BeginFrame();
        kit->SetAxis("VerticalJoystick", forward, Engine::InputSource::Script);
        kit->SetButton("JumpButton", jump, Engine::InputSource::Script);
        world.Tick(dt);
    }
    Vec3 Position() const { return hero->GetTransform().Position(); }
    float Speed() const { return std::hypot(body->Velocity().x, body->Velocity().z); }
    bool InState(const char* path) const {
        return animator->GetCurrentAnimatorStateInfo(0).fullPathHash == Engine::AnimatorHash(path);
    }
    // Height of the ground under the hero's centre.
    float GroundBelow() const {
        return Position().z >= KerbStart && Position().z <= KerbStart + 20.0f ? kerbHeight : 0.0f;
    }
};

}  // namespace HeroYard
