/*
 * Sets up the small world the ragdoll tests share and steps it on demand. The constructor fills
 * the world, keeps pointers to the character's components and runs 0.2 s, so a test starts with a
 * body that has already ticked. Tests change state through those pointers, let time pass with Run
 * or RunUntil, and read the result from the bone and velocity accessors. Nothing advances between
 * those calls, so a check made right after a change sees its immediate effect.
 */
#pragma once
// A humanoid built by the shared character builder (rig, ragdoll, helper, interactor) standing on a flat
// ground box, with a main camera behind it looking along +Z. Stepped by hand at 60 frames a second.
#include "content/ContentRegistry.h"
#include "content/characters/CharacterDef.h"
#include "content/rig/HumanoidRagdoll.h"
#include "content/rig/HumanoidRig.h"

#include "game/core/Health.h"
#include "game/core/Layers.h"
#include "game/core/Tags.h"
#include "game/player/RagdollHelper.h"
#include "game/player/RagdollInteractor.h"

#include "engine/animation/Animator.h"
#include "engine/audio/PlaceholderClips.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <cmath>

namespace RagdollTest {

constexpr float Frame = 1.0f / 60.0f;

// The raw pointers refer to objects and components living in world and are not freed here; they
// are of use only as long as this Body exists.
struct Body {
    Engine::World world{21};
    Engine::GameObject* ground = nullptr;
    Engine::GameObject* character = nullptr;
    App::Player::RagdollHelper* helper = nullptr;
    App::Player::RagdollInteractor* interactor = nullptr;
    App::Util::Health* health = nullptr;
    Engine::Animator* animator = nullptr;
    Content::HumanoidRig* rig = nullptr;

    explicit Body(const char* tag = App::Tags::Enemy, Engine::Vec3 at = Engine::Vec3(0.0f)) {
        Content::RegisterAllContent(world);
        Engine::RegisterPlaceholderClips();  // the death sounds
        // The centre lies half the box's height of 1 below zero, which puts the top face at y = 0,
        // where the character stands by default. The ground stays at the origin even when the
        // character is placed elsewhere.
        ground = &Box("Ground", Engine::Vec3(0, -0.5f, 0), Engine::Vec3(200, 1, 200));
        Engine::GameObject& cam = world.CreateObject("Main Camera");
        cam.SetTag(App::Tags::MainCamera);
        cam.GetTransform().SetPosition(at + Engine::Vec3(0, 2, -4));
        character = &world.CreateObject("Person");
        character->GetTransform().SetPosition(at);
        Content::Characters::CharacterDef def;
        def.name = "Person";
        def.tag = tag;
        def.layer = tag == App::Tags::Player ? App::Layers::Player : App::Layers::Enemy;
        Content::Characters::BuildCharacterBody(*character, def);
        helper = character->GetComponent<App::Player::RagdollHelper>();
        interactor = character->GetComponent<App::Player::RagdollInteractor>();
        health = character->GetComponent<App::Util::Health>();
        animator = character->GetComponent<Engine::Animator>();
        rig = character->GetComponent<Content::HumanoidRig>();
        Run(0.2f);
    }

    Engine::GameObject& Box(const char* name, Engine::Vec3 at, Engine::Vec3 size) {
        Engine::GameObject& o = world.CreateObject(name);
        o.SetLayer(App::Layers::Ground);
        o.GetTransform().SetPosition(at);
        o.AddComponent<Engine::BoxCollider>().SetSize(size);
        return o;
    }

    void Run(float seconds) {
        // Rounded, not truncated: a quotient such as 0.2 / Frame may land just under 12, and
        // truncating would lose a tick. Run(Frame) gives exactly one tick.
        const int frames = static_cast<int>(std::lround(seconds / Frame));
        for (int i = 0; i < frames; ++i) world.Tick(Frame);
    }
    // Runs until the condition holds or the time is up; the seconds it took (or -1).
    template <class F>
    float RunUntil(float maxSeconds, F&& done) {
        // The condition is tested before each tick, so one that already holds returns 0. The test
        // after the loop catches a condition met by the very last tick. Callers check for a result
        // of at least 0 to rule out the -1 of a timeout.
        for (int i = 0; i * Frame < maxSeconds; ++i) {
            if (done()) return i * Frame;
            world.Tick(Frame);
        }
        return done() ? maxSeconds : -1.0f;
    }

    Engine::GameObject* Bone(Engine::HumanBone b) const { return rig->Bone(b); }
    Engine::Rigidbody* PartBody(Engine::HumanBone b) const { return Bone(b)->GetComponent<Engine::Rigidbody>(); }
    Engine::Vec3 HipsPosition() const { return Bone(Engine::HumanBone::Hips)->GetTransform().Position(); }
    // The largest linear speed among the ragdoll's parts; a part spinning on the spot adds
    // nothing. Every listed part must have a Rigidbody, since PartBody's result is used unchecked.
    float FastestPart() const {
        float v = 0.0f;
        for (const auto& p : Content::HumanoidRagdollParts())
            v = std::max(v, glm::length(PartBody(p.bone)->Velocity()));
        return v;
    }
};

}  // namespace RagdollTest
