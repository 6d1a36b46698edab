// A humanoid's ragdoll reacting by itself: vehicle hits by speed band, the 2 s stand-up, death, busted,
// and the pushes of shots, kicks and blasts.
#include "RagdollFixture.h"

#include "game/core/DamageTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace RagdollTest;
using App::Player::RagdollInteractor;
using App::Player::RagdollState;
using Engine::HumanBone;
using Engine::Vec3;

namespace {

// A block gliding just above the road (no gravity, no friction) at a steady speed towards the person.
Engine::GameObject& Launch(Body& b, const char* tag, float kmh, float kg) {
    Engine::GameObject& v = b.world.CreateObject("Block");
    v.SetTag(tag);
    // With a size of 1.8 x 1.4 x 4 the block's underside is 0.3 m above the road, its top at 1.7
    // m, and its front face starts at z = -3, three metres short of a person at the origin.
    v.GetTransform().SetPosition(Vec3(0, 1.0f, -5.0f));
    v.AddComponent<Engine::BoxCollider>().SetSize(Vec3(1.8f, 1.4f, 4.0f));
    auto& rb = v.AddComponent<Engine::Rigidbody>();
    rb.SetMass(kg);
    rb.SetUseGravity(false);
    // Velocity is in metres per second: 50 km/h becomes about 13.9 m/s along +Z.
    rb.SetVelocity(Vec3(0, 0, kmh / 3.6f));
    return v;
}

}  // namespace

TEST(RagdollInteractor, DamageOfAVehicleHitBySpeedBand) {
    struct Case {
        const char* tag;
        float kmh;
        float damage;
    };
    // The values sit on both sides of each band's edge. Exactly 20 still does nothing while 20.5
    // costs 40, but 45 and 65 already belong to the higher band. The bicycle and the gyroboard
    // cost a flat 15 once over the lower limit, and the other tags listed cost nothing at any
    // speed.
    const Case cases[] = {
        {"Vehicle", 20.0f, 0.0f},  {"Vehicle", 20.5f, 40.0f},   {"Vehicle", 44.9f, 40.0f},   {"Vehicle", 45.0f, 60.0f},
        {"Vehicle", 64.9f, 60.0f}, {"Vehicle", 65.0f, 100.0f},  {"Vehicle", 200.0f, 100.0f}, {"Bicycle", 21.0f, 15.0f},
        {"Bicycle", 90.0f, 15.0f}, {"Gyroboard", 30.0f, 15.0f}, {"Gyroboard", 19.0f, 0.0f},  {"Untagged", 90.0f, 0.0f},
        {"Player", 90.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tag << " at " << c.kmh);
        EXPECT_EQ(RagdollInteractor::VehicleHitDamage(c.tag, c.kmh), c.damage);
    }
}

TEST(RagdollInteractor, AVehicleDrivenIntoAPersonKnocksHimDownOnceAndHurtsHimByItsSpeed) {
    struct Case {
        const char* tag;
        float kmh;
        float kg;
        float damage;
    };
    // Well inside each band: the blow itself slows a light vehicle, and its speed before the blow counts.
    for (const Case c : {Case{"Vehicle", 14, 1200, 0}, Case{"Vehicle", 30, 1200, 40}, Case{"Vehicle", 50, 1200, 60},
                         Case{"Vehicle", 70, 1200, 100}, Case{"Bicycle", 25, 90, 15}, Case{"Untagged", 60, 1200, 0}}) {
        SCOPED_TRACE(testing::Message() << c.tag << " at " << c.kmh);
        Body b;
        // kind starts at -1 and by at null, so a blow that is never reported cannot pass for one
        // of the right type from the right object.
        int hits = 0, kind = -1;
        Engine::GameObject* by = nullptr;
        auto conn = b.health->OnDamage.Connect([&](float, int type, Engine::GameObject* aggressor) {
            ++hits;
            kind = type;
            by = aggressor;
        });
        Engine::GameObject& v = Launch(b, c.tag, c.kmh, c.kg);
        // Even the slowest case, 14 km/h or 3.9 m/s, covers about 5.8 m in this time, more than
        // the 3 m to the person. It is also shorter than the 2 s stand-up delay, so a body that
        // was hit is still down when its state is checked.
        b.Run(1.5f);  // the block reaches him and drives on through
        // A harmless contact must neither report damage nor knock him over, so both are checked
        // before moving on to the next case.
        if (c.damage == 0.0f) {
            EXPECT_EQ(hits, 0);
            EXPECT_EQ(b.helper->state, RagdollState::animated);
            continue;
        }
        EXPECT_EQ(hits, 1) << "one blow, however long the block pushes the body";
        EXPECT_EQ(kind, App::DamageTypes::HitByVehicle);
        EXPECT_EQ(by, &v);
        EXPECT_FLOAT_EQ(b.health->GetCurrentHealthNumeric(), b.health->maxHealth - c.damage);
        EXPECT_EQ(b.helper->state, RagdollState::ragdolled);
    }
}

TEST(RagdollInteractor, ALivingBodyStandsUp2sAfterTheFallWhetherOrNotItStillSlides) {
    for (const float slide : {0.0f, 9.0f}) {
        SCOPED_TRACE(testing::Message() << "sliding at " << slide);
        Body b;
        b.helper->SetRagdolled(true);
        b.helper->SetRagdollVelocity(Vec3(0, 0, slide));
        // Stops just short of the 2 s delay to show he does not rise early. The window below then
        // has to see the blend begin less than 0.2 s later, that is before about 2.1 s.
        b.Run(1.9f);
        EXPECT_EQ(b.helper->state, RagdollState::ragdolled);
        const float up = b.RunUntil(0.5f, [&] { return b.helper->state == RagdollState::blendToAnim; });
        EXPECT_GE(up, 0.0f);
        EXPECT_LT(up, 0.2f);
        // Sliding at that moment, the next check waits another 2 s.
        EXPECT_EQ(b.interactor->standUpTimer.InProgress(), slide > 0.0f);
    }
}

TEST(RagdollInteractor, ADeadBodyStaysDownAndItsDeathSoundPlaysOnce) {
    Body b;
    auto* audio = b.character->GetComponent<Engine::AudioSource>();
    ASSERT_NE(audio->clip, nullptr) << "a death sound was picked";
    b.health->Kill();
    b.Run(Frame);
    EXPECT_EQ(b.helper->state, RagdollState::ragdolled);
    EXPECT_TRUE(b.interactor->scream);
    EXPECT_TRUE(audio->IsPlaying());
    b.Run(1.0f);
    EXPECT_FALSE(audio->IsPlaying());
    // Six more seconds span three stand-up delays, and the sound is checked after every tick, so a
    // short replay between two coarser checks cannot slip by.
    for (int i = 0; i < 6 * 60; ++i) {
        b.world.Tick(Frame);
        ASSERT_FALSE(audio->IsPlaying()) << "once only";
    }
    EXPECT_EQ(b.helper->state, RagdollState::ragdolled) << "never stands up";
    EXPECT_FALSE(b.helper->standUpStarted);
}

TEST(RagdollInteractor, WhileStandUpIsBlockedTheBodyLiesOn) {
    Body b;
    b.interactor->standUpBlocked = true;
    b.helper->SetRagdolled(true);
    // Three times the usual delay, so the body would have risen long before if the block did not
    // hold.
    b.Run(6.0f);
    EXPECT_EQ(b.helper->state, RagdollState::ragdolled);
    b.interactor->standUpBlocked = false;
    // The window is longer than 2 s because, after the release, the next check may still be a
    // whole delay away.
    const float up = b.RunUntil(2.5f, [&] { return b.helper->state == RagdollState::blendToAnim; });
    EXPECT_GE(up, 0.0f) << "released, he gets up";
    b.interactor->ResetStates();
    EXPECT_FALSE(b.interactor->standUpBlocked);
}

TEST(RagdollInteractor, ShotsPushOnlyTheDeadTheHeroTowardsTheCamera) {
    struct Case {
        const char* tag;
        bool dead;
        float along;  // sign of the hips' move along the camera's view (+Z)
    };
    // The sign in along gives the expected direction: +1 away from the camera, which looks along
    // +Z, -1 towards it, and 0 for a living body that must not move at all.
    for (const Case c :
         {Case{App::Tags::Enemy, true, 1}, Case{App::Tags::Player, true, -1}, Case{App::Tags::Enemy, false, 0}}) {
        SCOPED_TRACE(testing::Message() << c.tag << (c.dead ? " dead" : " alive"));
        Body b(c.tag);
        b.interactor->standUpBlocked = true;
        if (c.dead) {
            b.health->Kill();
            // The fall itself moves the hips, so the body first comes down; the position taken
            // next then serves as the start of the push alone.
            b.Run(1.5f);  // lies still
        }
        const Vec3 before = b.HipsPosition();
        b.helper->AddForceBody(20.0f);
        b.Run(0.1f);
        const float moved = b.HipsPosition().z - before.z;
        // Checked in all three cases: the damage is recorded even for the living body that the
        // shot does not push.
        EXPECT_FLOAT_EQ(b.helper->dmg, 20.0f);
        if (c.along == 0) {
            EXPECT_EQ(b.helper->state, RagdollState::animated);
            EXPECT_NEAR(moved, 0.0f, 0.01f);
        } else {
            // Multiplying by the sign lets one limit serve both directions: a hero moved by -0.2
            // gives -0.2 * -1 = 0.2, which passes.
            EXPECT_GT(moved * c.along, 0.1f);
        }
    }
}

TEST(RagdollInteractor, AKickKnocksALivingBodyOverAndABlastThrowsOnlyTheDead) {
    Body kicked;
    kicked.helper->AddForceBodyLife(100.0f);
    // Read before any tick, so the kick itself must switch the ragdoll on.
    EXPECT_EQ(kicked.helper->state, RagdollState::ragdolled);
    float highest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        kicked.world.Tick(Frame);
        // The peak is kept over all 60 ticks, as the height at the end would not show a body that
        // flew up and landed within the second.
        highest = std::max(highest, kicked.HipsPosition().y);
    }
    EXPECT_GT(kicked.HipsPosition().z, 0.1f) << "shoved along the camera's view";
    EXPECT_LT(kicked.HipsPosition().y, 0.4f) << "and down on the ground within a second";
    EXPECT_LT(highest, 1.0f) << "a kick folds the body, it does not throw it";

    Body alive;
    alive.helper->Explosion(Vec3(0, 0, -3));
    alive.Run(0.3f);
    EXPECT_EQ(alive.helper->state, RagdollState::animated);

    Body dead;
    dead.interactor->standUpBlocked = true;
    dead.health->Kill();
    dead.Run(1.5f);
    const Vec3 before = dead.HipsPosition();
    // The blast is level with the hips and 3 m behind them on Z, so away from it means +Z. A push
    // straight out from the centre would have no upward part at the hips; the rise checked below
    // needs lift as well.
    dead.helper->Explosion(before + Vec3(0, 0, -3));
    dead.Run(0.2f);
    EXPECT_GT(dead.HipsPosition().z - before.z, 0.1f) << "away from the blast";
    EXPECT_GT(dead.HipsPosition().y, before.y) << "and up";
}
