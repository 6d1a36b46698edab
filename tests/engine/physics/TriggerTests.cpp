#include "PhysicsFixture.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

using namespace PhysicsTest;
using Engine::Vec3;

namespace {

// A sphere body moved by hand through a static trigger box spanning x in [-1, 1].
struct TriggerScene : Scene {
    Engine::GameObject& zone = Object("Zone", Vec3(0, 0, 0));
    Engine::GameObject& mover = Object("Mover", Vec3(-3, 0, 0));
    ContactLog log;
    ContactProbe* zoneProbe = nullptr;
    ContactProbe* moverProbe = nullptr;
    Engine::Rigidbody* rb = nullptr;

    TriggerScene() {
        Box(zone, Vec3(2, 2, 2), true);
        zoneProbe = &zone.AddComponent<ContactProbe>(log, "zone");
        Sphere(mover, 0.25f);
        rb = &Body(mover, 1.0f, false);
        rb->SetIsKinematic(true);
        moverProbe = &mover.AddComponent<ContactProbe>(log, "mover");
        Flush();
    }
    void MoveTo(float x) { mover.GetTransform().SetPosition(Vec3(x, 0, 0)); }
};

}  // namespace

TEST(Triggers, EnterStayEveryStepThenExit) {
    TriggerScene s;
    s.Step();
    EXPECT_TRUE(s.log.lines.empty());
    s.MoveTo(0.0f);
    s.Step();
    EXPECT_EQ(s.log.lines, (std::vector<std::string>{"zone.triggerEnter:Mover", "mover.triggerEnter:Zone",
                                                     "zone.triggerStay:Mover", "mover.triggerStay:Zone"}));
    s.log.lines.clear();
    s.Step(5);
    EXPECT_EQ(s.log.Count("zone.triggerStay:Mover"), 5);
    EXPECT_EQ(s.log.Count("mover.triggerStay:Zone"), 5);
    EXPECT_EQ(s.log.lines.size(), 10u);
    s.log.lines.clear();
    s.MoveTo(3.0f);
    s.Step();
    EXPECT_EQ(s.log.lines, (std::vector<std::string>{"zone.triggerExit:Mover", "mover.triggerExit:Zone"}));
    s.log.lines.clear();
    s.Step(3);
    EXPECT_TRUE(s.log.lines.empty());
}

TEST(Triggers, BoundaryOfTheVolume) {
    // The sphere (r = 0.25) touches the box face at x = 1 when its centre is at 1.25.
    struct Case {
        float x;
        bool inside;
    };
    for (Case c : {Case{1.2f, true}, Case{1.3f, false}, Case{-1.2f, true}, Case{-1.3f, false}}) {
        TriggerScene s;
        s.MoveTo(c.x);
        s.Step();
        EXPECT_EQ(s.log.Count("zone.triggerEnter:Mover"), c.inside ? 1 : 0) << "x = " << c.x;
    }
}

TEST(Triggers, ReachDisabledComponentsButNotInactiveObjects) {
    TriggerScene s;
    s.zoneProbe->SetEnabled(false);
    s.MoveTo(0.0f);
    s.Step();
    EXPECT_EQ(s.log.Count("zone.triggerEnter:Mover"), 1);

    // The zone's object goes inactive: its collider leaves the world; the mover is told it left.
    s.log.lines.clear();
    s.zone.SetActive(false);
    s.Step();
    EXPECT_EQ(s.log.Count("mover.triggerExit:Zone"), 1);
    EXPECT_EQ(s.log.Count("zone.triggerExit:Mover"), 0);
    s.log.lines.clear();
    s.Step(2);
    EXPECT_TRUE(s.log.lines.empty());
}

TEST(Triggers, StaticAgainstStaticReportsNothing) {
    Scene s;
    ContactLog log;
    auto& zone = s.Object("Zone", Vec3(0));
    s.Box(zone, Vec3(2), true);
    zone.AddComponent<ContactProbe>(log, "zone");
    auto& wall = s.Object("Wall", Vec3(0.5f, 0, 0));
    s.Box(wall, Vec3(1));
    s.Step(2);
    EXPECT_TRUE(log.lines.empty());
}

TEST(Triggers, CollisionMatrixSilencesIgnoredLayers) {
    for (bool ignore : {false, true}) {
        TriggerScene s;
        s.zone.SetLayer(11);
        s.mover.SetLayer(12);
        s.physics.IgnoreLayerCollision(11, 12, ignore);
        s.MoveTo(0.0f);
        s.Step();
        EXPECT_EQ(s.log.Count("zone.triggerEnter:Mover"), ignore ? 0 : 1) << ignore;
    }
}

TEST(Triggers, TriggerFlagSwitchedAtRunTime) {
    TriggerScene s;
    s.MoveTo(0.0f);
    s.Step();
    ASSERT_EQ(s.log.Count("zone.triggerEnter:Mover"), 1);
    s.log.lines.clear();
    // A solid box no longer reports trigger calls (the kinematic mover gets no collision calls either).
    s.zone.GetComponent<Engine::BoxCollider>()->SetIsTrigger(false);
    s.Step();
    EXPECT_EQ(s.log.Count("zone.triggerStay:Mover"), 0);
}

namespace {

// The latch every sensor of the game keeps: set by stay calls, cleared one step after they stop.
struct Latch {
    Engine::Handle<Engine::Collider> trigger;
    Engine::Handle<Engine::Collider> marked;
    void PhysicsStep() {
        if (!marked.IsSet()) trigger.Reset();
        marked.Reset();
    }
    void Mark(Engine::Collider& c) {
        trigger = &c;
        marked = &c;
    }
    bool IsTriggered() const { return static_cast<bool>(trigger); }
};

class LatchOwner : public Engine::Component {
public:
    Latch latch;
    void OnPhysicsStep() override { latch.PhysicsStep(); }
    void OnTriggerStay(Engine::Collider& c) override { latch.Mark(c); }
};

}  // namespace

TEST(Triggers, LatchHoldsThroughTheStepAfterTheLastStayAndClearsOnTheNext) {
    TriggerScene s;
    auto& owner = s.zone.AddComponent<LatchOwner>();
    s.Flush();
    s.Step();
    EXPECT_FALSE(owner.latch.IsTriggered());
    s.MoveTo(0.0f);
    s.Step();  // enter and the first stay
    EXPECT_TRUE(owner.latch.IsTriggered());
    s.Step(3);
    EXPECT_TRUE(owner.latch.IsTriggered());

    s.MoveTo(5.0f);
    s.Step();  // exit, no stay: the owner's step found last step's mark, so the latch holds
    EXPECT_TRUE(owner.latch.IsTriggered());
    s.Step();  // the owner's step sees no mark since the last step: cleared
    EXPECT_FALSE(owner.latch.IsTriggered());
}

TEST(Triggers, StaticTriggerMovedOntoARestingBodyStillReports) {
    Scene s;
    ContactLog log;
    s.Floor();
    auto& crate = s.Object("Crate", Vec3(0, 0.5f, 0));
    s.Box(crate, Vec3(1));
    auto& rb = s.Body(crate);
    auto& zone = s.Object("Zone", Vec3(10, 0.5f, 0));
    s.Box(zone, Vec3(2), true);
    zone.AddComponent<ContactProbe>(log, "zone");
    s.Flush();
    s.Step(200);
    ASSERT_TRUE(rb.IsSleeping());
    zone.GetTransform().SetPosition(Vec3(0, 0.5f, 0));
    s.Step(2);
    EXPECT_EQ(log.Count("zone.triggerEnter:Crate"), 1);
}
