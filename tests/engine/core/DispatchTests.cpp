// What the frame loop calls: only the calls a component's type overrides, first-run calls from their own
// list, systems in their written order, and type lookups through the cast table.
#include "Probe.h"

#include "engine/core/WorldSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;
using TestUtil::Journal;
using TestUtil::Probe;

namespace {

// Overrides nothing, so it should cost the frame loop nothing: the tests use it as the component
// that must stay off the lists.
struct Idle : Component {};
struct FrameOnly : Component {
    void OnFrame() override {}
};
struct DerivedFromFrameOnly : FrameOnly {};  // inherits the override
// Detection has to work for an override that outside code cannot name, since access rules do not
// change which function a virtual call reaches.
struct PrivateLate : Component {
private:
    void OnLate() override {}  // not reachable from outside, still an override
};
struct TriggerAndMessage : Component {
    void OnTriggerStay(Collider&) override {}
    void OnMessage(std::string_view, const MessageValue&) override {}
};

// An interface reached through a second base, so the cast moves the pointer.
struct IScorer {
    virtual ~IScorer() = default;
    virtual int Score() const = 0;
};
// Has data of its own and comes before the interface in Scorer's bases, so the interface part does
// not start at the component's address. A cast that kept the address would call through the wrong
// table.
struct Padding {
    virtual ~Padding() = default;
    double pad[3] = {1, 2, 3};
};
struct Scorer : Component, Padding, IScorer {
    int Score() const override { return 42; }
};
// Adds nothing but a new type, to show that a lookup by base or interface accepts a subtype while
// a lookup by this type refuses a plain Scorer.
struct SpecialScorer : Scorer {};

}  // namespace

TEST(Dispatch, AComponentHandlesExactlyTheCallsItsTypeOverrides) {
    struct Case {
        const char* type;
        const Component* component;
        std::vector<ComponentCall> handled;
    };
    // Declared before the world, here and in the other tests: locals are destroyed in reverse
    // order, so the journal is still there while the world takes down the probes that write to it.
    Journal j;
    World world;
    GameObject& o = world.CreateObject("o");
    // Each component is asked about all of these, not just the ones it handles, so a call wrongly
    // reported as handled fails as surely as a missing one. A new call kind has to be added here
    // to be covered.
    const std::vector<ComponentCall> all{
        ComponentCall::Start,         ComponentCall::PhysicsStep,    ComponentCall::Frame,
        ComponentCall::Late,          ComponentCall::TriggerEnter,   ComponentCall::TriggerStay,
        ComponentCall::TriggerExit,   ComponentCall::CollisionEnter, ComponentCall::CollisionStay,
        ComponentCall::CollisionExit, ComponentCall::Message};
    const Case cases[] = {
        {"Idle", &o.AddComponent<Idle>(), {}},
        {"FrameOnly", &o.AddComponent<FrameOnly>(), {ComponentCall::Frame}},
        {"DerivedFromFrameOnly", &o.AddComponent<DerivedFromFrameOnly>(), {ComponentCall::Frame}},
        {"PrivateLate", &o.AddComponent<PrivateLate>(), {ComponentCall::Late}},
        {"TriggerAndMessage",
         &o.AddComponent<TriggerAndMessage>(),
         {ComponentCall::TriggerStay, ComponentCall::Message}},
        {"Probe",
         &o.AddComponent<Probe>(j, "p"),
         {ComponentCall::Start, ComponentCall::PhysicsStep, ComponentCall::Frame, ComponentCall::Late,
          ComponentCall::Message}},
    };
    for (const Case& c : cases) {
        for (ComponentCall call : all) {
            const bool expected = std::find(c.handled.begin(), c.handled.end(), call) != c.handled.end();
            EXPECT_EQ(c.component->Handles(call), expected) << c.type << " call bit " << Bit(call);
        }
    }
}

TEST(Dispatch, OnlyComponentsThatOverrideACallAreEnlistedForIt) {
    // Counts through a pointer shared by its instances, so the total shows how many were called.
    // The pointer starts null and must be set before the first tick.
    struct Counter : Component {
        int* frames = nullptr;
        void OnFrame() override { ++*frames; }
    };
    int frames = 0;
    World world;
    for (int i = 0; i < 50; ++i) world.CreateObject("idle").AddComponent<Idle>();
    for (int i = 0; i < 3; ++i) world.CreateObject("counter").AddComponent<Counter>().frames = &frames;
    world.Tick(0.02f);
    EXPECT_EQ(frames, 3);
    // Three counters among 53 components: the fifty idle ones are not on the list at all, rather
    // than being visited and skipped.
    EXPECT_EQ(world.EnlistedCount(ComponentCall::Frame), 3u);
    EXPECT_EQ(world.EnlistedCount(ComponentCall::PhysicsStep), 0u);
    EXPECT_EQ(world.EnlistedCount(ComponentCall::Late), 0u);
    // Zero because neither type here overrides the first-run call, not because the tick has
    // emptied the list.
    EXPECT_EQ(world.EnlistedCount(ComponentCall::Start), 0u);
}

TEST(Dispatch, ComponentsWaitForTheirFirstRunInTheirOwnList) {
    Journal j;
    World world;
    Probe& a = world.CreateObject("a").AddComponent<Probe>(j, "a");
    Probe& b = world.CreateObject("b").AddComponent<Probe>(j, "b");
    world.CreateObject("idle").AddComponent<Idle>();
    // Runs the pending creations without a frame, so the waiting list can be seen before a tick
    // empties it.
    world.FlushCreations();
    EXPECT_EQ(world.EnlistedCount(ComponentCall::Start), 2u) << "only types with OnStart wait for it";
    // Disabling takes the component off the list at once, with no tick between.
    b.SetEnabled(false);
    EXPECT_EQ(world.EnlistedCount(ComponentCall::Start), 1u) << "a disabled component waits off the list";
    world.Tick(1.0f / 60.0f);
    EXPECT_EQ(world.EnlistedCount(ComponentCall::Start), 0u);
    EXPECT_TRUE(a.Started());
    // Missing the tick while disabled does not use up the first run; it is still owed when the
    // component is enabled again.
    EXPECT_FALSE(b.Started());
    EXPECT_EQ(j.Count("b.start"), 0);
    b.SetEnabled(true);
    world.Tick(1.0f / 60.0f);
    // A second tick after enabling, so that a first run repeated on each frame would show as a
    // count above one.
    world.Tick(1.0f / 60.0f);
    EXPECT_EQ(j.Count("a.start"), 1);
    EXPECT_EQ(j.Count("b.start"), 1);
    EXPECT_LT(j.IndexOf("b.start"), j.IndexOf("b.frame")) << "first run before the first frame call";
}

TEST(Dispatch, SameCallRunsInCreationOrderWhateverTheEnableOrder) {
    Journal j;
    World world;
    std::vector<Probe*> probes;
    for (int i = 0; i < 4; ++i) probes.push_back(&world.CreateObject("o").AddComponent<Probe>(j, std::to_string(i)));
    // A first tick gets the probes created and started, so the later toggling works on components
    // already on the frame list.
    world.Tick(1.0f / 60.0f);
    // Re-enable in reverse: the lists keep creation order.
    for (int i = 3; i >= 0; --i) probes[static_cast<size_t>(i)]->SetEnabled(false);
    for (int i = 3; i >= 0; --i) probes[static_cast<size_t>(i)]->SetEnabled(true);
    j.lines.clear();
    world.Tick(1.0f / 60.0f);
    std::vector<std::string> frames;
    for (const std::string& l : j.lines)
        if (l.ends_with(".frame")) frames.push_back(l);
    EXPECT_EQ(frames, (std::vector<std::string>{"0.frame", "1.frame", "2.frame", "3.frame"}));
}

namespace {

struct OrderLog {
    std::vector<std::string> lines;
};
// Each order value makes a separate type, and a world holds one system per type, so a test can add
// several of these side by side.
template <SystemOrder O>
struct LoggingSystem : WorldSystem {
    static constexpr SystemOrder Order = O;
    // Keeps a pointer to the log without owning it, so tests declare the log before the world.
    LoggingSystem(OrderLog& l, std::string n) : log(&l), name(std::move(n)) {}
    void AfterFrame(float) override { log->lines.push_back(name + ".afterframe"); }
    void EndOfFrame() override { log->lines.push_back(name + ".end"); }
    OrderLog* log;
    std::string name;
};
// Adds a system in an earlier place and one in a later place from inside its own hook.
struct AddingSystem : WorldSystem {
    static constexpr SystemOrder Order = SystemOrder::Audio;
    AddingSystem(World& w, OrderLog& l) : world(&w), log(&l) {}
    // The list of systems grows while it is being walked, which the walk has to survive without
    // skipping or repeating an entry. From the second frame on both systems exist, so these calls
    // just return them and add nothing.
    void EndOfFrame() override {
        log->lines.push_back("adder.end");
        world->GetOrAddSystem<LoggingSystem<SystemOrder::Physics>>(*log, "early");
        world->GetOrAddSystem<LoggingSystem<SystemOrder::Preferences>>(*log, "late");
    }
    World* world;
    OrderLog* log;
};
struct NoHooks : WorldSystem {
    static constexpr SystemOrder Order = SystemOrder::Render;
};

}  // namespace

TEST(Dispatch, SystemsRunInTheirWrittenOrderNotTheOrderTheyWereAdded) {
    OrderLog log;
    World world;
    world.GetOrAddSystem<LoggingSystem<SystemOrder::Preferences>>(log, "prefs");
    world.GetOrAddSystem<LoggingSystem<SystemOrder::Audio>>(log, "audio");
    world.GetOrAddSystem<LoggingSystem<SystemOrder::Navigation>>(log, "nav");
    world.Tick(1.0f / 60.0f);
    // Each hook runs across all systems before the next hook begins, which is why the three
    // afterframe lines come before any end line.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"nav.afterframe", "audio.afterframe", "prefs.afterframe", "nav.end",
                                                   "audio.end", "prefs.end"}));
}

TEST(Dispatch, ASystemAddedDuringAHookRunsInThatPassOnlyWhenItsPlaceComesLater) {
    OrderLog log;
    World world;
    world.GetOrAddSystem<AddingSystem>(world, log);
    world.Tick(1.0f / 60.0f);
    // The pass is at the audio place when both are added. Physics comes before it and has been
    // passed, so "early" waits for the next frame; preferences comes after it and still gets its
    // turn.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"adder.end", "late.end"}));
    log.lines.clear();
    world.Tick(1.0f / 60.0f);
    // Both systems are now present from the start of the frame and take their places around the
    // adder, which logs no afterframe line because it does not override that hook.
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"early.afterframe", "late.afterframe", "early.end", "adder.end", "late.end"}));
}

TEST(Dispatch, SystemLookupFindsEachTypeOnce) {
    OrderLog log;
    World world;
    EXPECT_EQ(world.GetSystem<NoHooks>(), nullptr);
    NoHooks& a = world.GetOrAddSystem<NoHooks>();
    // Asking again returns the same object rather than a second one, so references from the first
    // call stay usable.
    EXPECT_EQ(&world.GetOrAddSystem<NoHooks>(), &a);
    EXPECT_EQ(world.GetSystem<NoHooks>(), &a);
    EXPECT_EQ(world.GetSystem<LoggingSystem<SystemOrder::Audio>>(), nullptr);
    World other;
    EXPECT_EQ(other.GetSystem<NoHooks>(), nullptr) << "systems belong to their world";
}

TEST(Dispatch, TypeLookupsFindSubtypesAndInterfacesThroughTheCastTable) {
    World world;
    GameObject& o = world.CreateObject("o");
    o.AddComponent<Idle>();
    SpecialScorer& special = o.AddComponent<SpecialScorer>();
    Scorer& plain = world.CreateObject("p").AddComponent<Scorer>();
    // Twice each: the first lookup fills the table, the second reads it.
    for (int round = 0; round < 2; ++round) {
        IScorer* s = o.GetComponent<IScorer>();
        ASSERT_NE(s, nullptr);
        // The static cast applies the known offset of the interface inside the object, so equal
        // pointers mean the table holds the same offset. The check matters in the second round
        // too, when the stored answer is used.
        EXPECT_EQ(s, static_cast<IScorer*>(&special)) << "the pointer is moved to the interface part";
        EXPECT_EQ(s->Score(), 42);
        EXPECT_EQ(o.GetComponent<Scorer>(), &special);
        EXPECT_EQ(o.GetComponent<SpecialScorer>(), &special);
        // Asked through a component, the lookup searches that component's object. A Scorer is not
        // a SpecialScorer, and the stored answer must keep the two directions apart.
        EXPECT_EQ(plain.GetComponent<SpecialScorer>(), nullptr);
        EXPECT_EQ(plain.GetComponent<IScorer>(), static_cast<IScorer*>(&plain));
        EXPECT_EQ(o.GetComponent<FrameOnly>(), nullptr);
        const Component& constPlain = plain;
        EXPECT_EQ(ComponentAs<IScorer>(&constPlain), static_cast<const IScorer*>(&plain));
        // The object holds Idle and SpecialScorer. The second has several bases but is counted
        // once.
        EXPECT_EQ(o.GetComponents<Component>().size(), 2u);
    }
    // A subtype has an id of its own, not its base's, so answers stored for one cannot be mistaken
    // for the other's.
    EXPECT_NE(special.TypeId(), plain.TypeId());
    EXPECT_NE(special.TypeId(), 0u);
}
