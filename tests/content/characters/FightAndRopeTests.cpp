// The hero's fists, kicks and rope, with the real rig, clips and controller, in the hero yard.
#include "HeroYard.h"
#include "content/characters/CharacterDef.h"

#include "game/core/AttackZone.h"
#include "game/core/GunType.h"
#include "game/core/Health.h"
#include "game/player/ClimbController.h"
#include "game/player/FightController.h"
#include "game/player/PlayerAnimatorHandler.h"
#include "game/player/RagdollHelper.h"
#include "game/player/RopeController.h"
#include "game/player/ShotController.h"
#include "game/vehicles/VehicleComponents.h"
#include "game/vehicles/VehicleType.h"

#include "engine/audio/PlaceholderClips.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Engine::Vec3;
using HeroYard::Step;

// Counts the animation events and pushes that reach an object.
struct EventCounter : Engine::Component {
    int punches = 0, kicks = 0, offKicks = 0, pushes = 0;
    float lastPush = 0.0f;
    void OnMessage(std::string_view name, const Engine::MessageValue& value) override {
        if (name == "OnPunch") ++punches;
        if (name == "OnKick") ++kicks;
        if (name == "OffKick") ++offKicks;
        if (name == "AddForceVehicle") {
            ++pushes;
            lastPush = Engine::MessageFloat(value);
        }
    }
};

struct Arena : HeroYard::Yard {
    App::Player::FightController* fight = nullptr;
    App::Player::RopeController* rope = nullptr;
    App::Player::Definition::PlayerAnimatorHandler* handler = nullptr;
    EventCounter* events = nullptr;

    Arena() : Yard(Vec3(0.0f, 0.0f, 5.0f), 0.0f) {
        Engine::RegisterPlaceholderClips();
        fight = hero->GetComponent<App::Player::FightController>();
        rope = hero->GetComponent<App::Player::RopeController>();
        handler = hero->GetComponent<App::Player::Definition::PlayerAnimatorHandler>();
        events = &hero->AddComponent<EventCounter>();
        Run(0.3f);
    }
    void Tick(bool attack = false, bool kick = false, bool ropeButton = false) {
        kit->BeginFrame();
        kit->SetButton("AttackButton", attack, Engine::InputSource::Script);
        kit->SetButton("kick", kick, Engine::InputSource::Script);
        kit->SetButton("RopeButton", ropeButton, Engine::InputSource::Script);
        world.Tick(Step);
    }
    void Run(float seconds, bool attack = false, bool kick = false) {
        for (int i = 0; i < static_cast<int>(seconds / Step + 0.5f); ++i) Tick(attack, kick);
    }
    // A person built like the pedestrians, standing `ahead` metres in front of the hero.
    App::Util::Health* Dummy(float ahead, const char* name = "Dummy") {
        Engine::GameObject& d = world.CreateObject(name);
        d.GetTransform().SetPositionAndRotation(Position() + hero->GetTransform().Forward() * ahead,
                                                Engine::EulerToQuat({0.0f, 180.0f, 0.0f}));
        Content::Characters::CharacterDef def;
        def.name = name;
        def.tag = App::Tags::Enemy;
        def.layer = App::Layers::Enemy;
        def.maxHealth = 1000.0f;
        def.footstepSounds = false;
        Content::Characters::BuildCharacterBody(d, def);
        return d.GetComponent<App::Util::Health>();
    }
    // A parked car-like body: a 1200 kg box tagged "Vehicle" with Health, its side `ahead` m in front.
    Engine::GameObject& Car(float ahead) {
        Engine::GameObject& c = world.CreateObject("Car");
        c.SetTag(App::Tags::Vehicle);
        c.GetTransform().SetPosition(Position() + hero->GetTransform().Forward() * (ahead + 0.9f));
        c.AddComponent<Engine::Rigidbody>().SetMass(1200.0f);
        auto& box = c.AddComponent<Engine::BoxCollider>();
        box.SetSize({4.2f, 1.3f, 1.8f});
        box.SetCenter({0.0f, 0.75f, 0.0f});
        c.AddComponent<App::Util::Health>().maxHealth = 1000.0f;
        return c;
    }
};

// The stance lasts stayFightingDuration after the last press; held presses and a playing punch keep it.
TEST(FightStance, EndsTwoSecondsAfterTheLastAttack) {
    struct Case {
        float holdFor;  // s the attack button is held
        float after;    // s after release when the stance is read
        bool fighting;
    };
    // A hold of 0 enters the stance by Run alone (no punch): the 2 s count from there.
    const std::vector<Case> cases = {{0.0f, 1.9f, true}, {0.0f, 2.1f, false}, {1.0f, 2.0f, true}, {1.0f, 3.0f, false}};
    for (const Case& c : cases) {
        Arena a;
        ASSERT_TRUE(a.fight && a.handler);
        if (c.holdFor > 0.0f) a.Run(c.holdFor, true);
        else a.fight->Run();
        EXPECT_TRUE(a.fight->Running());
        a.Run(c.after);
        EXPECT_EQ(a.fight->Running(), c.fighting) << "held " << c.holdFor << " s, read " << c.after << " s later";
        EXPECT_FALSE(a.handler->Punch()) << "the punch follows the button";
    }
}

// Kicks without the stance, with a gun drawn.
TEST(FightStance, KickWithAGunDrawnSkipsTheStance) {
    Arena a;
    auto* shot = a.hero->GetComponent<App::Player::ShotController>();
    ASSERT_TRUE(shot);
    shot->gunType = App::GunType::Pistol;
    a.fight->kick(true);
    EXPECT_TRUE(a.handler->Kick());
    EXPECT_FALSE(a.fight->Running());
    a.fight->kick(false);
    EXPECT_FALSE(a.handler->Kick());
}

TEST(FightHits, PunchesDamageOnlyAtTheirImpactFrames) {
    Arena a;
    App::Util::Health* dummy = a.Dummy(0.75f);
    a.Run(0.1f);
    // The press starts the stance; no damage until the clip's impact frame.
    a.Tick(true);
    EXPECT_EQ(dummy->GetCurrentHealthNumeric(), 1000.0f);
    float last = 1000.0f;
    int drops = 0;
    for (int i = 0; i < 100; ++i) {
        const int before = a.events->punches;
        a.Tick(true);
        const float now = dummy->GetCurrentHealthNumeric();
        if (now != last) {
            ++drops;
            EXPECT_EQ(a.events->punches, before + 1) << "health fell in a frame without an impact event";
            EXPECT_FLOAT_EQ(last - now, 10.0f);
        }
        last = now;
    }
    EXPECT_GE(drops, 3) << "2 s of punching";
    EXPECT_EQ(1000.0f - dummy->GetCurrentHealthNumeric(), 10.0f * static_cast<float>(a.events->punches - 0))
        << "every impact frame hit";
}

TEST(FightHits, NothingInTheZoneMeansNoDamage) {
    Arena a;
    App::Util::Health* dummy = a.Dummy(2.5f);
    a.Run(2.0f, true);
    EXPECT_GT(a.events->punches, 0);
    EXPECT_EQ(dummy->GetCurrentHealthNumeric(), 1000.0f);
}

TEST(FightHits, AKickKnocksAPersonOverFor100) {
    Arena a;
    App::Util::Health* dummy = a.Dummy(0.9f);
    a.Run(0.1f);
    for (int i = 0; i < 40 && a.events->kicks == 0; ++i) a.Tick(false, true);
    ASSERT_EQ(a.events->kicks, 1);
    EXPECT_FLOAT_EQ(dummy->GetCurrentHealthNumeric(), 900.0f);
    EXPECT_TRUE(dummy->Owner().GetComponent<App::Player::RagdollHelper>()->Ragdolled());
}

TEST(FightHits, AKickAtACarDeals150AndPushesIt) {
    Arena a;
    Engine::GameObject& car = a.Car(0.5f);
    auto& pushes = car.AddComponent<EventCounter>();
    a.Run(0.1f);
    for (int i = 0; i < 40 && a.events->kicks == 0; ++i) a.Tick(false, true);
    ASSERT_EQ(a.events->kicks, 1);
    EXPECT_FLOAT_EQ(car.GetComponent<App::Util::Health>()->GetCurrentHealthNumeric(), 850.0f);
    EXPECT_EQ(pushes.pushes, 1);
    EXPECT_FLOAT_EQ(pushes.lastPush, 10000.0f);
    // The zone is back to its normal place and size once the kick is over.
    a.Run(0.6f);
    EXPECT_GE(a.events->offKicks, 1);
    EXPECT_EQ(a.fight->attackZone->GetTransform().LocalScale(), a.fight->attackZoneNormalScale);
}

// A kicked bicycle takes nothing; its rider is thrown off at 20 m/s away from the hero and takes 100.
TEST(FightHits, AKickThrowsABicycleRiderOff) {
    Arena a;
    App::Util::Health* rider = a.Dummy(3.0f, "Rider");
    Engine::GameObject& bike = a.world.CreateObject("Bicycle");
    bike.SetTag(App::Tags::Bicycle);
    bike.GetTransform().SetPosition(a.Position() + Vec3(0.0f, 0.0f, 0.7f));
    auto& frame = bike.AddComponent<Engine::BoxCollider>();
    frame.SetSize({0.3f, 1.0f, 0.6f});
    frame.SetCenter({0.0f, 0.5f, 0.0f});
    auto* bikeHealth = &bike.AddComponent<App::Util::Health>();
    auto& bundle = bike.AddComponent<App::Vehicles::VehicleComponents>();
    bundle.type = App::Vehicles::VehicleType::Bicycle;
    bundle.driver.Set(&rider->Owner());
    a.Run(0.1f);
    auto* ragdoll = rider->Owner().GetComponent<App::Player::RagdollHelper>();
    ragdoll->SetRagdolled(true);
    for (int i = 0; i < 40 && a.events->kicks == 0; ++i) a.Tick(false, true);
    ASSERT_EQ(a.events->kicks, 1);
    EXPECT_FLOAT_EQ(bikeHealth->GetCurrentHealthNumeric(), bikeHealth->maxHealth);
    EXPECT_FLOAT_EQ(rider->GetCurrentHealthNumeric(), 900.0f);
    auto* hips = ragdoll->pelvis.Get()->GetComponent<Engine::Rigidbody>();
    EXPECT_NEAR(hips->Velocity().z, 20.0f, 0.5f) << "away from the hero, who faces +Z";
    EXPECT_NEAR(hips->Velocity().x, 0.0f, 0.5f);
}

// A pooled person put away since the zone last saw him is not hit.
TEST(FightHits, ATargetPutBackInThePoolIsNotHit) {
    Arena a;
    App::Util::Health* dummy = a.Dummy(0.75f);
    a.Run(0.2f);
    ASSERT_TRUE(a.fight->attackZone->TargetHealth());
    dummy->Owner().SetActive(false);
    a.fight->OnPunch();
    dummy->Owner().SetActive(true);
    EXPECT_EQ(dummy->GetCurrentHealthNumeric(), 1000.0f);
}

// Speed of a pull to a point, step by step from a start distance, with the head moving at that speed.
TEST(RopeSpeed, CurveFrom50To8AndConstantWhenNear) {
    struct Case {
        float start;       // m
        float firstSpeed;  // m/s
        float speedAt;     // m still to go when the speed is read
        float expected;    // m/s there
    };
    // Figures of the curve: t grows by 7 / distance per second, so a far pull stays fast until close.
    const std::vector<Case> cases = {
        {5.0f, 8.0f, 1.0f, 8.0f},  // near: 8 m/s all the way
        {6.9f, 8.0f, 3.0f, 8.0f},       {20.0f, 49.71f, 7.0f, 42.61f}, {20.0f, 49.71f, 1.0f, 21.71f},
        {40.0f, 49.85f, 20.0f, 45.46f}, {40.0f, 49.85f, 1.0f, 11.94f},
    };
    for (const Case& c : cases) {
        float t = 0.0f, d = c.start, first = -1.0f, at = -1.0f;
        float previous = 1000.0f;
        for (int i = 0; i < 10000 && d > 0.5f; ++i) {
            const float v = App::Player::RopePullSpeedStep(t, d, 0.02f);
            if (first < 0.0f) first = v;
            EXPECT_LE(v, previous + 1e-4f) << "never speeds up";
            EXPECT_GE(v, 8.0f);
            EXPECT_LE(v, 50.0f);
            previous = v;
            if (at < 0.0f && d <= c.speedAt) at = v;
            d -= std::min(v * 0.02f, d);
        }
        EXPECT_NEAR(first, c.firstSpeed, 0.01f) << "from " << c.start << " m";
        EXPECT_NEAR(at, c.expected, 0.02f) << "from " << c.start << " m at " << c.speedAt << " m";
    }
}

// Casts at the yard's wall (Climbable, at z = -6) from the hero's head height.
Engine::RaycastHit WallHit(Arena& a) {
    Engine::RaycastHit hit;
    a.world.GetOrAddSystem<Engine::PhysicsWorld>().Raycast(a.Position() + Vec3(0.0f, 1.5f, 0.0f), Vec3(0, 0, -1), hit,
                                                           100.0f, App::Layers::Mask(App::Layers::Climbable));
    return hit;
}

TEST(Rope, PullsTheHeroToASteepClimbableWallAndHandsOverToClimbing) {
    Arena a;
    auto* body = a.hero->GetComponent<Engine::Rigidbody>();
    auto* climb = a.hero->GetComponent<App::Player::ClimbController>();
    ASSERT_TRUE(climb);
    const Engine::RaycastHit hit = WallHit(a);
    ASSERT_TRUE(hit.collider);
    ASSERT_NEAR(hit.distance, 11.0f, 0.01f);
    a.rope->Run(hit);
    EXPECT_TRUE(a.rope->Running());
    EXPECT_FALSE(body->UseGravity());
    float top = 0.0f;
    int frames = 0;
    for (; frames < 200 && a.rope->Running(); ++frames) {
        a.Tick();
        top = std::max(top, a.rope->CurrentSpeed());
    }
    EXPECT_FALSE(a.rope->Running());
    EXPECT_LT(frames, 100) << "11 m in under 2 s";
    EXPECT_GT(top, 45.0f) << "a far target starts at about 50 m/s";
    EXPECT_LT(a.Position().z, -4.0f);
    EXPECT_TRUE(climb->Running()) << "the wall is climbed from where the rope ended";
    EXPECT_FALSE(a.handler->Roll());
    a.Run(1.5f);
    EXPECT_TRUE(climb->Running()) << "still on the wall once the body has turned upright";
    EXPECT_FALSE(a.rope->FixingRotation());
}

// A point on the floor ends the pull in the landing roll, which plays once.
TEST(Rope, APullToTheFloorEndsInTheRoll) {
    Arena a;
    auto* body = a.hero->GetComponent<Engine::Rigidbody>();
    Engine::RaycastHit hit;
    ASSERT_TRUE(a.world.GetOrAddSystem<Engine::PhysicsWorld>().Raycast(a.Position() + Vec3(0.0f, 1.6f, 0.0f),
                                                                       Vec3(0.0f, -1.6f, 9.0f), hit, 100.0f,
                                                                       App::Layers::Mask(App::Layers::Ground)));
    a.rope->Run(hit);
    int frames = 0;
    for (; frames < 200 && a.rope->Running(); ++frames) a.Tick();
    EXPECT_FALSE(a.rope->Running());
    EXPECT_TRUE(body->UseGravity());
    bool rolled = false;
    for (int i = 0; i < 30; ++i) {
        a.Tick();
        rolled = rolled || a.InState("Base Layer.Roll");
    }
    EXPECT_TRUE(rolled);
    EXPECT_FALSE(a.handler->Roll()) << "the roll plays once";
    EXPECT_FALSE(a.hero->GetComponent<App::Player::ClimbController>()->Running());
}

TEST(Rope, ASecondPressLetsGo) {
    Arena a;
    a.rope->Run(WallHit(a));
    a.Run(0.2f);
    ASSERT_TRUE(a.rope->Running());
    a.Tick(false, false, true);
    EXPECT_FALSE(a.rope->Running());
    EXPECT_TRUE(a.hero->GetComponent<Engine::Rigidbody>()->UseGravity());
}

TEST(Rope, PullsAPersonInAndLetsHimGoWithinAMetre) {
    Arena a;
    App::Util::Health* dummy = a.Dummy(8.0f);
    a.Run(0.1f);
    // What the crosshair's ray reports on a person: his capsule.
    Engine::RaycastHit hit;
    hit.collider = dummy->Owner().GetComponent<Engine::Collider>();
    hit.point = dummy->Owner().GetTransform().Position() + Vec3(0.0f, 1.0f, -0.3f);
    hit.normal = Vec3(0.0f, 0.0f, -1.0f);
    ASSERT_TRUE(hit.collider);
    a.rope->Run(hit);
    EXPECT_TRUE(a.handler->PullRope());
    int frames = 0;
    for (; frames < 200 && a.rope->Running(); ++frames) a.Tick();
    EXPECT_FALSE(a.rope->Running());
    const Vec3 gap = dummy->Owner().GetTransform().Position() - a.Position();
    EXPECT_LT(std::hypot(gap.x, gap.z), 1.2f);
    EXPECT_NEAR(frames * Step, 7.0f / a.rope->pullRopeSpeed + 0.1f, 0.25f);
}

}  // namespace
