/*
 * Checks particles, decals and lines, and the registry that lists the live renderers, through
 * their state alone, with nothing drawn. Where time matters it comes from ticks of a fixed length,
 * so expected counts and alphas follow from simple sums. Components are set up before the first
 * tick, which runs their creation; the registry lists them only from then on.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Decal.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Engine;

namespace {
constexpr float Frame = 0.1f;
}

TEST(ParticleSystem, EmitsAtItsRateAndParticlesDieAtTheirLifetime) {
    World world;
    GameObject& o = world.CreateObject("Smoke");
    ParticleSystem& ps = o.AddComponent<ParticleSystem>();
    // A rate of 10 a second gives one particle per 0.1 s tick. The lifetime of 0.55 s falls
    // between two ticks, so rounding in the summed time cannot move a death to another frame.
    ps.emissionRate = 10.0f;
    ps.startLifetime = 0.55f;
    world.Tick(Frame);  // starts playing on its first run; this frame's 0.1 s emits one
    EXPECT_TRUE(ps.IsPlaying());
    EXPECT_EQ(ps.ParticleCount(), 1);
    for (int i = 0; i < 4; ++i) world.Tick(Frame);
    EXPECT_EQ(ps.ParticleCount(), 5);
    world.Tick(Frame);
    EXPECT_EQ(ps.ParticleCount(), 6);
    world.Tick(Frame);  // the first one is 0.6 s old now: gone
    EXPECT_EQ(ps.ParticleCount(), 6);

    ps.Stop();
    // The second particle reaches 0.6 s on this tick and dies; with no new one to replace it, 6
    // become 5.
    world.Tick(Frame);
    EXPECT_EQ(ps.ParticleCount(), 5) << "stopped: no new ones, old ones live on";
    EXPECT_TRUE(ps.IsAlive());
    // With true the living particles are removed as well, so the system is no longer alive at
    // once.
    ps.Stop(true);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsAlive());
}

TEST(ParticleSystem, PausedGameFreezesParticlesAndGravityPullsThemDown) {
    World world;
    GameObject& o = world.CreateObject("Sparks");
    ParticleSystem& ps = o.AddComponent<ParticleSystem>();
    // Without automatic play the first tick emits nothing, so the three particles below come from
    // Emit alone.
    ps.playOnAwake = false;
    // With no speed of their own, the particles can only be moved by gravity.
    ps.startSpeed = 0.0f;
    ps.gravityModifier = 1.0f;
    ps.startLifetime = 5.0f;
    world.Tick(Frame);
    ps.Emit(3);
    EXPECT_EQ(ps.ParticleCount(), 3);
    // At time scale 0 a tick passes no game time, so the position must stay exactly 0, not merely
    // close to it.
    world.GetTime().SetTimeScale(0.0f);
    world.Tick(Frame);
    EXPECT_EQ(ps.Particles()[0].position.y, 0.0f);
    world.GetTime().SetTimeScale(1.0f);
    world.Tick(Frame);
    EXPECT_LT(ps.Particles()[0].position.y, 0.0f);
    EXPECT_LT(ps.Particles()[0].velocity.y, 0.0f);
}

TEST(ParticleSystem, NonLoopingStopsAfterItsDurationAndRespectsTheCap) {
    World world;
    GameObject& o = world.CreateObject("Burst");
    ParticleSystem& ps = o.AddComponent<ParticleSystem>();
    ps.looping = false;
    ps.duration = 0.3f;
    // 10 particles a tick over 0.3 s would make 30, so the cap of 25 is reached before the
    // duration ends. The long lifetime keeps any from dying meanwhile.
    ps.emissionRate = 100.0f;
    ps.maxParticles = 25;
    ps.startLifetime = 10.0f;
    for (int i = 0; i < 5; ++i) world.Tick(Frame);
    EXPECT_FALSE(ps.IsPlaying());
    EXPECT_EQ(ps.ParticleCount(), 25);
    ps.coneAngle = 0.0f;
    // The system is full at 25, so it has to be emptied before Emit can add one, and that one is
    // then at index 0.
    ps.Clear();
    ps.Emit(1);
    Vec3 v = ps.Particles()[0].velocity;
    EXPECT_NEAR(v.z, ps.startSpeed, 1e-3f) << "a zero cone shoots along forward";
}

TEST(Decal, FadesOverItsLastSecondAndThenHides) {
    World world;
    GameObject& o = world.CreateObject("Hole");
    Decal& d = o.AddComponent<Decal>();
    d.color.a = 1.0f;
    // The fade takes up the last second of the two: at 1.5 s, (2 - 1.5) / 1 leaves an alpha of
    // 0.5.
    d.lifetime = 2.0f;
    d.fadeSeconds = 1.0f;
    struct Step {
        // Ticks since the previous step, not since the start: 5, 10, 5 and 5 lead to ages of 0.5,
        // 1.5, 2 and 2.5 s.
        int ticks;
        float alpha;
    };
    // 0.5 s in: opaque; 1.5 s: half faded; 2 s and later: gone.
    const Step steps[] = {{5, 1.0f}, {10, 0.5f}, {5, 0.0f}, {5, 0.0f}};
    for (const auto& s : steps) {
        for (int i = 0; i < s.ticks; ++i) world.Tick(Frame);
        EXPECT_NEAR(d.CurrentAlpha(), s.alpha, 1e-3f) << "at " << d.Age();
    }
    d.lifetime = 0.0f;
    EXPECT_EQ(d.CurrentAlpha(), 1.0f) << "no lifetime: forever";
}

TEST(LineRenderer, PositionsInLocalSpaceFollowTheObject) {
    World world;
    GameObject& o = world.CreateObject("Rope");
    LineRenderer& l = o.AddComponent<LineRenderer>();
    l.SetPositionCount(2);
    // Point 0 is left at the origin, so in world space it shows the object's position itself.
    l.SetPosition(1, Vec3(0, 0, 2));
    {
        // A bad index is a programming error: debug builds stop there, release builds log and ignore it.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // In debug builds the bad call runs in a child process; in release builds it runs right
        // here and must leave the line unchanged for the checks below.
        LogCapture log;
        EXPECT_DEBUG_DEATH(l.SetPosition(5, Vec3(9)), "Check failed: index >= 0 && index < PositionCount\\(\\)");
    }
    l.useWorldSpace = false;
    o.GetTransform().SetPosition(Vec3(1, 0, 0));
    // The turn comes before the shift: (0, 0, 2) becomes (2, 0, 0), and adding the position (1, 0,
    // 0) gives (3, 0, 0).
    o.GetTransform().SetEulerAngles(Vec3(0, 90, 0));
    auto w = l.WorldPositions();
    ASSERT_EQ(w.size(), 2u);
    EXPECT_NEAR(glm::length(w[0] - Vec3(1, 0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(w[1] - Vec3(3, 0, 0)), 0.0f, 1e-4f) << "yaw 90 turns +Z to +X";
    l.SetPositionCount(3);
    EXPECT_EQ(l.positions[2], Vec3(0, 0, 2)) << "new points copy the last";
}

TEST(RenderRegistry, TracksLiveRenderersThroughActivationDestroyAndSceneChange) {
    World world;
    // The registry belongs to the world, so this reference stays good through the scene change at
    // the end.
    auto& reg = RenderRegistry::Of(world);
    GameObject& parent = world.CreateObject("Parent");
    GameObject& a = world.CreateObject("A", &parent);
    MeshRenderer& ra = a.AddComponent<MeshRenderer>(PrimitiveType::Box);
    GameObject& b = world.CreateObject("B");
    b.AddComponent<MeshRenderer>(PrimitiveType::Sphere);
    b.AddComponent<LineRenderer>();
    EXPECT_EQ(reg.MeshRenderers().size(), 0u) << "not live before creation runs";
    world.Tick(Frame);
    EXPECT_EQ(reg.MeshRenderers().size(), 2u);
    EXPECT_EQ(reg.Lines().size(), 1u);
    // A is still active itself, but an inactive parent takes its renderer out too; only the one on
    // B is left.
    parent.SetActive(false);
    ASSERT_EQ(reg.MeshRenderers().size(), 1u);
    parent.SetActive(true);
    EXPECT_EQ(reg.MeshRenderers().size(), 2u);
    ra.SetEnabled(false);
    EXPECT_EQ(reg.MeshRenderers().size(), 1u);
    ra.SetEnabled(true);
    // B carries a mesh renderer and a line, and both lists must let go of it after the next tick.
    world.Destroy(&b);
    world.Tick(Frame);
    ASSERT_EQ(reg.MeshRenderers().size(), 1u);
    EXPECT_EQ(reg.MeshRenderers()[0], &ra);
    EXPECT_EQ(reg.Lines().size(), 0u);
    world.LoadScene("Other", 1, [](Scene& s) { s.CreateObject("Empty"); });
    EXPECT_EQ(reg.MeshRenderers().size(), 0u) << "unloading a scene removes its renderers";
}

TEST(RenderRegistry, DebugLinesAreCapped) {
    World world;
    auto& reg = RenderRegistry::Of(world);
    // A box has 12 edges, which leaves 18 places. The sphere may use those, and what goes past 30
    // is dropped.
    reg.maxDebugLines = 30;
    reg.AddDebugBox(Vec3(0), Vec3(1), QuatIdentity(), Vec4(1));
    EXPECT_EQ(reg.DebugLines().size(), 12u);
    reg.AddDebugSphere(Vec3(0), 1.0f, Vec4(1), 8);
    EXPECT_EQ(reg.DebugLines().size(), 30u);
    reg.ClearDebugLines();
    EXPECT_TRUE(reg.DebugLines().empty());
}

TEST(ParticleSystem, BadTuningValuesAreClampedNotTrusted) {
    World world;
    GameObject& o = world.CreateObject("Broken");
    ParticleSystem& ps = o.AddComponent<ParticleSystem>();
    // NaN makes every ordered comparison false, so a plain check such as x < 0 would let it
    // through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ps.emissionRate = nan;
    ps.startLifetime = nan;
    ps.startSpeed = nan;
    ps.startSize = -4.0f;
    world.Tick(Frame);
    EXPECT_EQ(ps.ParticleCount(), 0) << "a NaN rate emits nothing";
    // Emit does not depend on the rate, so it still yields particles whose lifetime, size and
    // velocity show the replacement values.
    ps.Emit(2);
    ASSERT_EQ(ps.ParticleCount(), 2);
    EXPECT_EQ(ps.Particles()[0].lifetime, 1.0f);
    EXPECT_EQ(ps.Particles()[0].size, 0.0f);
    EXPECT_EQ(ps.Particles()[0].velocity, Vec3(0.0f));
    // One tick at this rate asks for about 1e29 particles, far beyond an int, so the cap has to
    // limit the amount. The two already alive count towards the 50.
    ps.emissionRate = 1e30f;
    ps.maxParticles = 50;
    world.Tick(Frame);
    EXPECT_EQ(ps.ParticleCount(), 50);
}
