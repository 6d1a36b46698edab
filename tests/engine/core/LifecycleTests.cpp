/*
 * Follows objects and components through creation, enabling, deactivation, scene changes and
 * destruction, mostly by reading a journal that probes write to. Handles serve as the witness of
 * lifetime, since they can still be asked after their object is gone. Much of what is checked is
 * timing: disabling acts at once, destruction waits for the end of the frame, and creation waits
 * until the object is active. Ticks between steps are therefore part of each case and cannot be
 * moved freely.
 */
#include "Probe.h"

#include "engine/core/Log.h"
#include "engine/core/Templates.h"

#include <gtest/gtest.h>

using namespace Engine;
using TestUtil::Journal;
using TestUtil::Probe;

namespace {

// Shorter than the 0.02 s fixed step, so a single tick of this length need not run a physics step.
constexpr float Frame = 1.0f / 60.0f;

struct Marker : Component {};
// A base and a subtype with no behaviour, so a search by the base can be shown to find the
// subtype.
struct ServiceBase : Component {};
struct ServiceDerived : ServiceBase {};

}  // namespace

TEST(Lifecycle, HandleReadsNoneAfterDestroyAtEndOfFrame) {
    World world;
    GameObject& o = world.CreateObject("victim");
    Marker& m = o.AddComponent<Marker>();
    Handle<GameObject> ho(o);
    Handle<Marker> hm(m);
    world.Tick(Frame);
    // Both handles are live after an ordinary tick, so the later loss is due to the destroy and
    // not to time passing.
    ASSERT_TRUE(ho && hm);

    world.Destroy(&o);
    EXPECT_TRUE(ho) << "destroy is deferred to the end of the frame";
    world.Tick(Frame);
    EXPECT_FALSE(ho);
    // The component's handle goes along with its object, although the component itself was not
    // named in the destroy call.
    EXPECT_FALSE(hm);
    EXPECT_EQ(ho.Get(), nullptr);

    // A new object reusing the slot does not revive the old handle.
    GameObject& fresh = world.CreateObject("fresh");
    // If a handle remembered just the place and not which object held it, it would now point at
    // the new one.
    EXPECT_FALSE(ho);
    EXPECT_TRUE(Handle<GameObject>(fresh));
}

TEST(Lifecycle, HandlesDieWithTheirScene) {
    World world;
    Handle<GameObject> h;
    // Outside a tick the load takes effect before the call returns, which is why the handle is
    // already live on the next line without a frame between.
    world.LoadScene("A", 1, [&](Scene& s) { h = &s.CreateObject("inA"); });
    ASSERT_TRUE(h);
    world.LoadScene("B", 2, [](Scene& s) { s.CreateObject("inB"); });
    EXPECT_FALSE(h);
    EXPECT_EQ(world.ActiveScene().Name(), "B");
}

TEST(Lifecycle, DeactivatingParentDisablesChildrenAndReactivatingEnables) {
    Journal j;
    World world;
    GameObject& parent = world.CreateObject("parent");
    GameObject& child = world.CreateObject("child", &parent);
    GameObject& grandchild = world.CreateObject("grandchild", &child);
    parent.AddComponent<Probe>(j, "p");
    child.AddComponent<Probe>(j, "c");
    Probe& g = grandchild.AddComponent<Probe>(j, "g");
    world.Tick(Frame);
    ASSERT_TRUE(g.IsActiveAndEnabled());

    j.lines.clear();
    parent.SetActive(false);
    // The three disable calls arrive inside SetActive, before any tick, and reach down through the
    // whole tree.
    EXPECT_EQ(j.Count("p.disable"), 1);
    EXPECT_EQ(j.Count("c.disable"), 1);
    EXPECT_EQ(j.Count("g.disable"), 1);
    EXPECT_FALSE(grandchild.ActiveInHierarchy());
    // An object's own flag is left alone when a parent is switched off. That is what lets the tree
    // come back as it was when the parent returns.
    EXPECT_TRUE(grandchild.ActiveSelf());

    j.lines.clear();
    world.Tick(Frame);
    EXPECT_EQ(j.Count("g.frame"), 0) << "inactive objects are not ticked";

    parent.SetActive(true);
    EXPECT_EQ(j.Count("p.enable"), 1);
    EXPECT_EQ(j.Count("g.enable"), 1);
    EXPECT_EQ(j.Count("g.create"), 0) << "creation runs once";
    world.Tick(Frame);
    EXPECT_EQ(j.Count("g.frame"), 1);
}

TEST(Lifecycle, ChildDeactivatedByItselfStaysDisabledWhenParentReturns) {
    Journal j;
    World world;
    GameObject& parent = world.CreateObject("parent");
    GameObject& child = world.CreateObject("child", &parent);
    child.AddComponent<Probe>(j, "c");
    world.Tick(Frame);
    // Switched off before the parent, so the child's own flag is false and the parent's return is
    // not enough to enable it.
    child.SetActive(false);
    parent.SetActive(false);
    j.lines.clear();
    parent.SetActive(true);
    EXPECT_EQ(j.Count("c.enable"), 0);
}

TEST(Lifecycle, InstantiateUnderInactiveHolderRunsNoCreationUntilActivated) {
    Journal j;
    World world;
    // The builder fills an object that already exists and adds its part in the root's scene, so
    // one template gives a small tree with a probe on each level.
    world.Templates().Register("Test/Probed", [&j](GameObject& root) {
        root.AddComponent<Probe>(j, "t");
        GameObject& child = root.GetScene().CreateObject("part", &root);
        child.AddComponent<Probe>(j, "tc");
    });
    GameObject& holder = world.CreateObject("~holder~");
    // An inactive parent keeps the copy inactive even though the copy's own flag is on, so its
    // creation calls are held back, through ticks as well.
    holder.SetActive(false);
    world.Tick(Frame);

    GameObject* copy = world.Instantiate("Test/Probed", &holder);
    ASSERT_NE(copy, nullptr);
    world.Tick(Frame);
    EXPECT_TRUE(j.lines.empty());

    // The copy's own flag has to go off before it leaves the holder. Otherwise detaching would
    // make it active at the top level and run its creation at that moment.
    copy->SetActive(false);
    copy->SetParent(nullptr);
    EXPECT_TRUE(j.lines.empty()) << "detached but still inactive";
    copy->SetActive(true);
    // Creation runs inside SetActive, with no tick, for the root and for its part, and comes
    // before enabling.
    EXPECT_EQ(j.Count("t.create"), 1);
    EXPECT_EQ(j.Count("tc.create"), 1);
    EXPECT_LT(j.IndexOf("t.create"), j.IndexOf("t.enable"));
}

TEST(Lifecycle, InstantiateRunsCreationAfterTheBuilderHasSetFields) {
    struct Configured : Component {
        int value = 0;
        int seenAtCreate = -1;
        // Copies the field as it stands at creation. Had creation run while the component was
        // being added, this would read 0, because the builder assigns 42 after that.
        void OnCreate() override { seenAtCreate = value; }
    };
    World world;
    world.Templates().Register("Test/Configured", [](GameObject& root) { root.AddComponent<Configured>().value = 42; });
    // No tick follows, so creation has finished by the time the call returns and the caller
    // receives a ready object.
    GameObject* o = world.Instantiate("Test/Configured", Vec3(1, 2, 3), QuatIdentity());
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->GetComponent<Configured>()->seenAtCreate, 42);
    EXPECT_FLOAT_EQ(o->GetTransform().Position().y, 2.0f);
}

TEST(Lifecycle, UnknownTemplateIsLoggedAndAnswersNone) {
    LogCapture log;
    World world;
    EXPECT_EQ(world.Instantiate("Test/DoesNotExist"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Test/DoesNotExist"));
}

TEST(Lifecycle, FindObjectOfTypeFindsActiveSubtypesOnly) {
    World world;
    GameObject& a = world.CreateObject("inactive");
    a.AddComponent<ServiceDerived>();
    a.SetActive(false);
    // The search skips inactive objects unless asked not to, so one subtype that exists but is
    // switched off is not found here.
    EXPECT_EQ(world.FindObjectOfType<ServiceBase>(), nullptr);
    EXPECT_NE(world.FindObjectOfType<ServiceBase>(true), nullptr);

    GameObject& b = world.CreateObject("active");
    ServiceDerived& d = b.AddComponent<ServiceDerived>();
    EXPECT_EQ(world.FindObjectOfType<ServiceBase>(), &d);
    // With inactive objects included, both count: the one switched off and the one switched on.
    EXPECT_EQ(world.FindObjectsOfType<ServiceBase>(true).size(), 2u);
}

TEST(Lifecycle, FindWithTagReportsUndefinedTags) {
    Tag::Define("TestTagDefined");
    World world;
    GameObject& o = world.CreateObject("tagged");
    ASSERT_TRUE(o.SetTag("TestTagDefined"));
    // Starts out as the opposite of what the second search reports, and the flag is what tells an
    // unknown tag from a known one that no object carries: both return null.
    bool defined = true;
    EXPECT_EQ(world.FindWithTag("TestTagDefined", &defined), &o);
    EXPECT_TRUE(defined);
    EXPECT_EQ(world.FindWithTag("TestTagNeverDefined", &defined), nullptr);
    EXPECT_FALSE(defined);
    o.SetActive(false);
    // A tag search passes over inactive objects, even though the tag is defined and set.
    EXPECT_EQ(world.FindWithTag("TestTagDefined"), nullptr);
    EXPECT_TRUE(world.FindGameObjectsWithTag("TestTagNeverDefined").empty());

    LogCapture log;
    EXPECT_FALSE(o.SetTag("TestTagNeverDefined"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "TestTagNeverDefined"));
    // A refused tag leaves the old one in place.
    EXPECT_TRUE(o.CompareTag("TestTagDefined"));
}

TEST(Lifecycle, DisabledComponentIsNotTickedAndGetsNoSecondCreate) {
    Journal j;
    World world;
    GameObject& o = world.CreateObject("o");
    Probe& p = o.AddComponent<Probe>(j, "p");
    // Disabled before its first tick: creation still runs, as the object is active, but enabling,
    // the first run and frame calls wait.
    p.SetEnabled(false);
    world.Tick(Frame);
    EXPECT_EQ(j.Count("p.create"), 1);
    EXPECT_EQ(j.Count("p.enable"), 0);
    EXPECT_EQ(j.Count("p.frame"), 0);
    p.SetEnabled(true);
    world.Tick(Frame);
    EXPECT_EQ(j.Count("p.start"), 1);
    EXPECT_EQ(j.Count("p.frame"), 1);
    EXPECT_EQ(j.Count("p.create"), 1);
}

TEST(Lifecycle, DelayedDestroyWaitsForGameTime) {
    World world;
    GameObject& o = world.CreateObject("o");
    Handle<GameObject> h(o);
    // The delay is checked at 0.4 s and again at 0.52 s, both clear of the 0.5 s mark, so small
    // rounding in the summed frames cannot change the result.
    world.Destroy(&o, 0.5f);
    for (int i = 0; i < 20; ++i) world.Tick(0.02f);  // 0.4 s
    EXPECT_TRUE(h);
    for (int i = 0; i < 6; ++i) world.Tick(0.02f);  // 0.52 s
    EXPECT_FALSE(h);
}

TEST(Lifecycle, DestroyingAParentDestroysChildrenWithCallsOnce) {
    Journal j;
    World world;
    GameObject& parent = world.CreateObject("parent");
    GameObject& child = world.CreateObject("child", &parent);
    child.AddComponent<Probe>(j, "c");
    Handle<GameObject> hc(child);
    world.Tick(Frame);
    world.Destroy(&parent);
    // Asking twice before the end of the frame must not run the destroy calls twice.
    world.Destroy(&parent);
    world.Tick(Frame);
    EXPECT_FALSE(hc);
    EXPECT_EQ(j.Count("c.disable"), 1);
    EXPECT_EQ(j.Count("c.destroy"), 1);
    // Zero objects: the child leaves the scene together with the parent, not as a root of its own.
    EXPECT_EQ(world.ActiveScene().ObjectCount(), 0u);
}

TEST(Lifecycle, SendMessageReachesEveryComponentAndNeedsNoReceiver) {
    Journal j;
    World world;
    GameObject& o = world.CreateObject("o");
    o.AddComponent<Probe>(j, "a");
    // Disabling a component keeps it from being ticked but not from getting messages, as the count
    // for b shows.
    o.AddComponent<Probe>(j, "b").SetEnabled(false);
    GameObject& bare = world.CreateObject("bare");
    world.Tick(Frame);
    o.SendMessage("ApplyDamage", 12.5f);
    // An object without components takes the message quietly; a missing receiver is no error.
    bare.SendMessage("ApplyDamage", 1.0f);
    EXPECT_EQ(j.Count("a.msg:ApplyDamage=12.500000"), 1);
    EXPECT_EQ(j.Count("b.msg:ApplyDamage=12.500000"), 1);
    o.SetActive(false);
    o.SendMessage("ApplyDamage", 3.0f);
    // Switching off the object, unlike disabling a component, does stop its messages.
    EXPECT_EQ(j.Count("a.msg:ApplyDamage=3.000000"), 0);
}

TEST(Lifecycle, PersistentObjectsSurviveSceneLoads) {
    World world;
    Handle<GameObject> keep, drop;
    world.LoadScene("A", 1, [&](Scene& s) {
        keep = &s.CreateObject("music");
        drop = &s.CreateObject("prop");
    });
    // Has to come before the next load. The second object is left unmarked for comparison and goes
    // with scene A.
    world.DontDestroyOnLoad(*keep);
    // A scene may be loaded without a builder, which leaves it with nothing of its own.
    world.LoadScene("B", 2, nullptr);
    EXPECT_TRUE(keep);
    EXPECT_FALSE(drop);
    EXPECT_EQ(world.FindByName("music"), keep.Get());
}

TEST(Lifecycle, SceneLoadRequestedDuringFrameHappensAfterIt) {
    struct Loader : Component {
        // Points to a variable outside the component, because the component is gone once the tick
        // returns and a member could no longer be read.
        bool* lateRan = nullptr;
        void OnFrame() override {
            // Asked for during a frame, the load waits until the frame is over. Swapping scenes at
            // once would destroy this component while its own call was still running.
            GetWorld().LoadScene("Next", 3, [](Scene& s) { s.CreateObject("new"); });
        }
        void OnLate() override { *lateRan = true; }  // still alive after asking for the load
    };
    bool lateRan = false;
    World world;
    Handle<Loader> loader(world.CreateObject("loader").AddComponent<Loader>());
    loader->lateRan = &lateRan;
    world.Tick(Frame);
    EXPECT_TRUE(lateRan);
    EXPECT_FALSE(loader);
    // The load has completed by the end of the same tick, so the new scene is in place before the
    // next frame.
    EXPECT_EQ(world.ActiveScene().Name(), "Next");
    EXPECT_NE(world.FindByName("new"), nullptr);
}

TEST(Lifecycle, StateHashIsStableAndSeesMovement) {
    // Each run builds a separate world with the same constructor argument and ticks it once, so
    // the position is the sole difference between them.
    auto run = [](float x) {
        World world(7);
        GameObject& o = world.CreateObject("o");
        o.GetTransform().SetPosition(Vec3(x, 0, 0));
        world.Tick(Frame);
        return world.StateHash();
    };
    // Two separate worlds must agree, so the hash cannot depend on memory addresses or anything
    // else that differs between equal runs.
    EXPECT_EQ(run(1.0f), run(1.0f));
    EXPECT_NE(run(1.0f), run(1.5f));
}
