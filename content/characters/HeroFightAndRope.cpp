#include "content/characters/HeroFightAndRope.h"

#include "content/characters/DrawnRopeLine.h"

#include "game/core/AttackZone.h"
#include "game/core/Tags.h"
#include "game/player/FightController.h"
#include "game/player/PlayerAnimatorHandler.h"
#include "game/player/RopeController.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/PlaceholderClips.h"
#include "engine/core/GameObject.h"
#include "engine/core/StateDump.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Content::Characters {

namespace {

constexpr float Pi = 3.14159265f;

// A light thump over a slap: the second hit sound, so two punches in a row do not sound the same.
Engine::AudioClipPtr SlapClip() {
    return Engine::FindOrRegisterClip("slap", [] {
        const int rate = Engine::PlaceholderSampleRate;
        std::vector<float> s(static_cast<size_t>(rate * 0.18f));
        Engine::PlaceholderNoise noise{0x2545f491u};
        for (size_t i = 0; i < s.size(); ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(rate);
            const float n = noise.Next();
            s[i] = 0.9f *
                   (0.55f * n * std::exp(-t * 60.0f) + 0.6f * std::sin(2.0f * Pi * 95.0f * t) * std::exp(-t * 25.0f));
        }
        return s;
    });
}

// The rope leaving the hand: a rising whistle of noise, 0.35 s.
Engine::AudioClipPtr RopeShotClip() {
    return Engine::FindOrRegisterClip("rope", [] {
        const int rate = Engine::PlaceholderSampleRate;
        std::vector<float> s(static_cast<size_t>(rate * 0.35f));
        Engine::PlaceholderNoise noise{0x68e31da4u};
        float phase = 0.0f, low = 0.0f;
        for (size_t i = 0; i < s.size(); ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(rate);
            const float n = noise.Next();
            low += 0.2f * (n - low);
            phase += 2.0f * Pi * (600.0f + 1800.0f * t) / static_cast<float>(rate);
            const float env = std::min(t * 40.0f, 1.0f) * std::exp(-t * 7.0f);
            s[i] = 0.9f * env * (0.7f * low + 0.25f * std::sin(phase));
        }
        return s;
    });
}

}  // namespace

void AddFightAndRopeParts(Engine::GameObject& hero) {
    using namespace App::Player;
    Engine::World& world = hero.GetWorld();

    // The attack zone sits directly under the root (a deeper zone switches itself off after 3 s): a box
    // at chest height in front of the body, reaching 0.25..0.95 m ahead at the normal scale.
    Engine::GameObject& zoneObject = world.CreateObject("AttackZone", &hero);
    zoneObject.SetLayer(hero.Layer());
    zoneObject.GetTransform().SetLocalPosition({0.0f, 1.1f, 0.6f});
    // A kinematic body of its own keeps the zone's contacts away from the hero's root, whose handle
    // sensor would take a door handle touched by the zone for one the hero touches.
    auto& zoneBody = zoneObject.AddComponent<Engine::Rigidbody>();
    zoneBody.SetIsKinematic(true);
    zoneBody.SetUseGravity(false);
    auto& box = zoneObject.AddComponent<Engine::BoxCollider>();
    box.SetSize({0.5f, 0.6f, 0.5f});
    box.SetIsTrigger(true);
    auto& zone = zoneObject.AddComponent<App::Util::AttackZone>();
    zone.targetTags = {App::Tags::Enemy, App::Tags::Vehicle, App::Tags::Bicycle, App::Tags::Gyroboard};
    // For a kick it drops to the knee and grows to 1.5 x 1.8 x 1.5 m, reaching 1.6 m ahead.
    Engine::GameObject& kickAt = world.CreateObject("KickPosition", &hero);
    kickAt.GetTransform().SetLocalPosition({0.0f, 0.9f, 0.85f});

    if (auto* fight = hero.GetComponent<FightController>()) {
        fight->attackZone.Set(&zone);
        fight->kickPosition.Set(&kickAt);
        fight->attackZoneCurrentPos = zoneObject.GetTransform().LocalPosition();
        zoneObject.GetTransform().SetLocalScale(fight->attackZoneNormalScale);
        fight->klipy.clear();
        if (Engine::AudioClipPtr punch = Engine::AudioClipLibrary::Find(Engine::PlaceholderClip::Punch))
            fight->klipy.push_back(punch);
        fight->klipy.push_back(SlapClip());
    }

    Engine::GameObject& ropeObject = world.CreateObject("Rope", &hero);
    auto& line = ropeObject.AddComponent<Engine::LineRenderer>();
    line.positions = {Engine::Vec3(0.0f), Engine::Vec3(0.0f)};
    line.startWidth = 0.035f;
    line.endWidth = 0.025f;
    line.startColor = {0.22f, 0.17f, 0.1f, 1.0f};
    line.endColor = {0.3f, 0.24f, 0.15f, 1.0f};
    line.emissive = false;
    line.SetEnabled(false);
    auto& drawn = ropeObject.AddComponent<DrawnRopeLine>();
    if (auto* rope = hero.GetComponent<RopeController>()) {
        rope->lineRenderer.Set(&drawn);
        rope->maxTargetDistance = 40.0f;
        rope->pullRopeSpeed = 12.0f;
        rope->ropeClips = {RopeShotClip()};
    }
}

void RegisterFightAndRopeStateDump() {
    Engine::RegisterStateDump("hero/fight", [](Engine::World& world, Engine::StateDumpSink& out) {
        Engine::GameObject* hero = world.FindWithTag(App::Tags::Player);
        if (!hero) return;
        if (auto* fight = hero->GetComponent<App::Player::FightController>())
            out.Set("hero/fight/stance", fight->Running());
        if (auto* rope = hero->GetComponent<App::Player::RopeController>()) {
            out.Set("hero/rope/active", rope->Running());
            out.Set("hero/rope/target", rope->TargetPoint());
            out.Set("hero/rope/speed", rope->CurrentSpeed());
            // The landing roll playing (after a pull to a point).
            if (auto* a = hero->GetComponent<Engine::Animator>())
                out.Set("hero/rope/rolling", a->GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Roll"));
        }
    });
}

}  // namespace Content::Characters
