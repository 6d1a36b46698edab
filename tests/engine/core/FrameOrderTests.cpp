/*
 * Records what happens inside a world's tick and compares the order. Probes log component calls
 * and a journal system logs system hooks into one shared journal, so both kinds can be placed
 * against each other by index or as a whole sequence. The later tests drive the clock with chosen
 * frame lengths and time scales and count the fixed steps that result. Each journal is declared
 * before its world because the world's components and systems write to it.
 */
#include "Probe.h"

#include "engine/core/WorldSystem.h"

#include <gtest/gtest.h>

using namespace Engine;
using TestUtil::Journal;
using TestUtil::Probe;

namespace {

struct JournalSystem : WorldSystem {
    static constexpr SystemOrder Order = SystemOrder::Physics;
    explicit JournalSystem(Journal& j) : journal(&j) {}
    // A step of any length other than the fixed one is logged as "sim?", which fails the exact
    // sequence below. Exact float comparison works because the constant itself should be passed
    // through.
    void Simulate(float step) override { journal->Add(step == Time::FixedStep ? "sim" : "sim?"); }
    void DeliverContacts() override { journal->Add("contacts"); }
    void AfterFrame(float) override { journal->Add("afterframe"); }
    void Animate(float) override { journal->Add("animate"); }
    void EndOfFrame() override { journal->Add("endframe"); }
    Journal* journal;
};

// A stand-in animator: parameters written during the frame are evaluated in Animate.
struct FakeAnimatorSystem : WorldSystem {
    static constexpr SystemOrder Order = SystemOrder::Animation;
    int written = 0;
    int evaluated = 0;
    // Takes over whatever was written before this phase, so the gap between the two numbers shows
    // whether evaluation has happened yet.
    void Animate(float) override { evaluated = written; }
};

struct ParamWriter : Component {
    FakeAnimatorSystem* anim = nullptr;
    int seenInFrame = -1;
    // Writes first and reads straight after, so the value seen tells whether a write takes effect
    // at once or waits for the animation phase.
    void OnFrame() override {
        anim->written = 5;
        seenInFrame = anim->evaluated;
    }
};

}  // namespace

TEST(FrameOrder, PhysicsStepCallThenSimulationThenContacts) {
    Journal j;
    World world;
    world.GetOrAddSystem<JournalSystem>(j);
    world.CreateObject("o").AddComponent<Probe>(j, "p");
    // One frame of exactly one fixed step, so the step, the simulation and the contacts each
    // happen once.
    world.Tick(0.02f);
    int step = j.IndexOf("p.step"), sim = j.IndexOf("sim"), contacts = j.IndexOf("contacts");
    // Without this, a negative index for the step would satisfy the next comparison by itself.
    ASSERT_GE(step, 0);
    EXPECT_LT(step, sim);
    EXPECT_LT(sim, contacts);
    EXPECT_LT(contacts, j.IndexOf("p.frame"));
}

TEST(FrameOrder, WholeFrameSequence) {
    Journal j;
    World world;
    world.GetOrAddSystem<JournalSystem>(j);
    world.CreateObject("o").AddComponent<Probe>(j, "p");
    world.Tick(0.02f);
    // Creation, enabling and the first run all fall inside the first tick, ahead of the physics
    // step. The exact comparison also catches extra or repeated calls, so a new hook logged by
    // either type changes this list.
    std::vector<std::string> expected{"p.create", "p.enable",   "p.start", "p.step", "sim",     "contacts",
                                      "p.frame",  "afterframe", "animate", "p.late", "endframe"};
    EXPECT_EQ(j.lines, expected);
}

TEST(FrameOrder, AllCreationsOfASceneLoadComeBeforeAnyFirstRun) {
    Journal j;
    World world;
    world.LoadScene("Load", 1, [&](Scene& s) {
        for (int i = 0; i < 4; ++i) {
            std::string n = std::to_string(i);
            GameObject& o = s.CreateObject(std::string("o").append(n));
            o.AddComponent<Probe>(j, std::string("p").append(n));
        }
    });
    world.Tick(1.0f / 60.0f);
    // The start index begins far above any real line so that the minimum works, and the create
    // index begins below the first.
    int lastCreate = -1, firstStart = 1 << 30;
    for (size_t i = 0; i < j.lines.size(); ++i) {
        const std::string& l = j.lines[i];
        if (l.ends_with(".create")) lastCreate = static_cast<int>(i);
        if (l.ends_with(".start")) firstStart = std::min(firstStart, static_cast<int>(i));
    }
    // Shows that the last of the four objects was created at all, so the order check is not met by
    // a partial load.
    EXPECT_EQ(j.Count("p3.create"), 1);
    EXPECT_LT(lastCreate, firstStart);
}

TEST(FrameOrder, ParameterWrittenInFrameCallIsEvaluatedInTheAnimationPhase) {
    World world;
    FakeAnimatorSystem& anim = world.GetOrAddSystem<FakeAnimatorSystem>();
    ParamWriter& w = world.CreateObject("w").AddComponent<ParamWriter>();
    w.anim = &anim;
    world.Tick(1.0f / 60.0f);
    // The writer reads 0 although it has just written 5, because evaluation comes later in the
    // frame.
    EXPECT_EQ(w.seenInFrame, 0) << "a query in the frame call still sees the previous evaluation";
    EXPECT_EQ(anim.evaluated, 5) << "the write is evaluated in the same frame's animation phase";
}

TEST(FrameOrder, LateRunsAfterEveryFrameCall) {
    Journal j;
    World world;
    world.CreateObject("a").AddComponent<Probe>(j, "a");
    world.CreateObject("b").AddComponent<Probe>(j, "b");
    world.Tick(1.0f / 60.0f);
    // b's frame call is the last of its phase and a's late call the first of the next, so this one
    // pair covers the whole boundary.
    EXPECT_LT(j.IndexOf("b.frame"), j.IndexOf("a.late"));
    EXPECT_LT(j.IndexOf("a.frame"), j.IndexOf("b.frame")) << "same phase runs in creation order";
}

TEST(FrameOrder, DestroyHappensAtTheEndOfTheFrame) {
    struct SelfDestroy : Component {
        // A handle rather than a pointer, so the late call can ask whether the victim still
        // exists. The component destroys this other object, not its own, and so can be read after
        // the tick.
        Handle<GameObject> victim;
        bool victimAliveInLate = false;
        void OnFrame() override { GetWorld().Destroy(victim.Get()); }
        void OnLate() override { victimAliveInLate = static_cast<bool>(victim); }
    };
    Journal j;
    World world;
    GameObject& victim = world.CreateObject("victim");
    victim.AddComponent<Probe>(j, "v");
    SelfDestroy& s = world.CreateObject("killer").AddComponent<SelfDestroy>();
    s.victim = &victim;
    world.Tick(1.0f / 60.0f);
    EXPECT_TRUE(s.victimAliveInLate);
    EXPECT_FALSE(s.victim);
    // The victim still gets its late call in the frame in which it was destroyed.
    EXPECT_EQ(j.Count("v.late"), 1);
    EXPECT_LT(j.IndexOf("v.late"), j.IndexOf("v.destroy"));
}

TEST(FrameOrder, ComponentEnabledDuringAPhaseIsCalledFromTheNextPhase) {
    struct Enabler : Component {
        Component* target = nullptr;
        void OnFrame() override { target->SetEnabled(true); }
    };
    Journal j;
    World world;
    // Created before the probe, so its frame call comes first. The probe's place in the same phase
    // is still ahead when it is enabled, and it must be left out all the same.
    Enabler& e = world.CreateObject("e").AddComponent<Enabler>();
    Probe& p = world.CreateObject("p").AddComponent<Probe>(j, "p");
    p.SetEnabled(false);
    e.target = &p;
    world.Tick(1.0f / 60.0f);
    // Disabled before its first tick, the probe has not been enabled until now, so the count is
    // one and not two.
    EXPECT_EQ(j.Count("p.enable"), 1);
    EXPECT_EQ(j.Count("p.frame"), 0);
    EXPECT_EQ(j.Count("p.late"), 1);
}

TEST(Time, TimeScaleZeroRunsNoStepAndFreezesGameTime) {
    Journal j;
    World world;
    world.CreateObject("o").AddComponent<Probe>(j, "p");
    // One normal frame first, so the clocks are not zero and the probe's first run is behind it.
    world.Tick(0.1f);
    const float game = world.GetTime().GameTime();
    const float real = world.GetTime().RealTime();
    world.GetTime().SetTimeScale(0.0f);
    j.lines.clear();
    for (int i = 0; i < 10; ++i) world.Tick(0.1f);
    EXPECT_EQ(j.Count("p.step"), 0);
    // Stopping game time stops the fixed steps but not the frame calls, so code that must pause
    // has to look at the frame time, which reads zero.
    EXPECT_EQ(j.Count("p.frame"), 10);
    EXPECT_FLOAT_EQ(world.GetTime().GameTime(), game);
    EXPECT_FLOAT_EQ(world.GetTime().DeltaTime(), 0.0f);
    // Ten frames of 0.1 s add one second to the real clock, which ignores the scale.
    EXPECT_NEAR(world.GetTime().RealTime(), real + 1.0f, 1e-4f);
}

TEST(Time, StepCountFollowsScaledTime) {
    struct Case {
        float scale;
        float frame;
        int frames;
        int expectedSteps;
    };
    // Steps are the scaled time divided by 0.02 s, with the remainder carried over: ten frames of
    // 0.01 s make 0.1 s and five steps, one every second frame. At scale 2, five frames of 0.02 s
    // make 0.2 s and ten steps.
    const Case cases[] = {
        {1.0f, 0.02f, 10, 10}, {1.0f, 0.01f, 10, 5},
        {0.5f, 0.02f, 10, 5},  {0.0001f, 0.1f, 100, 0},  // the pause: 1 ms of game time in 10 s
        {2.0f, 0.02f, 5, 10},
    };
    for (const Case& c : cases) {
        Journal j;
        World world;
        world.CreateObject("o").AddComponent<Probe>(j, "p");
        world.GetTime().SetTimeScale(c.scale);
        for (int i = 0; i < c.frames; ++i) world.Tick(c.frame);
        EXPECT_EQ(j.Count("p.step"), c.expectedSteps) << "scale " << c.scale << " frame " << c.frame;
    }
}

TEST(Time, CatchUpLimitCapsStepsAfterALongFrame) {
    Journal j;
    World world;
    world.CreateObject("o").AddComponent<Probe>(j, "p");
    world.Tick(5.0f);
    // Game time for one frame is capped at a third of a second, and 0.3333 / 0.02 is 16.7, so 16
    // or 17 steps are accepted depending on how the remainder is handled.
    EXPECT_LE(world.GetTime().StepsThisFrame(), 17);
    EXPECT_GE(world.GetTime().StepsThisFrame(), 16);
    EXPECT_NEAR(world.GetTime().GameTime(), 1.0f / 3.0f, 1e-4f);
    // The cap applies to game time alone: the real clock takes the whole five seconds, so the two
    // clocks drift apart after a long frame.
    EXPECT_NEAR(world.GetTime().RealTime(), 5.0f, 1e-4f);
}

TEST(Time, InsideAStepFrameTimeReadsTheStepLength) {
    struct Reader : Component {
        // The starting value of -1 cannot come from the clock here, so a call that did not run is
        // noticed.
        float stepDelta = -1, frameDelta = -1, stepClock = -1;
        void OnPhysicsStep() override {
            stepDelta = GetTime().DeltaTime();
            stepClock = GetTime().GameTime();
        }
        void OnFrame() override { frameDelta = GetTime().DeltaTime(); }
    };
    World world;
    Reader& r = world.CreateObject("r").AddComponent<Reader>();
    world.Tick(0.05f);
    EXPECT_FLOAT_EQ(r.stepDelta, 0.02f);
    EXPECT_FLOAT_EQ(r.frameDelta, 0.05f);
    // A frame of 0.05 s holds two steps of 0.02 s, with 0.01 s left over. The second step
    // overwrites the first one's reading, so the step clock shows 0.04 and not the frame's 0.05.
    EXPECT_NEAR(r.stepClock, 0.04f, 1e-6f);
}
