// Kill zones, attack zones and classification driven by the real physics layer.
#include "game/core/AttackZone.h"
#include "game/core/DeadTrigger.h"
#include "game/core/Health.h"
#include "game/core/Tags.h"
#include "game/core/WhoIs.h"

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

struct PhysicsScene {
    World world;
    // Must stay declared after world: members are built in declaration order, and this initializer
    // already calls into world.
    PhysicsWorld& physics = world.GetOrAddSystem<PhysicsWorld>();
    PhysicsScene() { App::Tags::DefineAll(); }

    // Each tick lasts one fixed step, which lets the tests count in physics steps.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) world.Tick(Time::FixedStep);
    }
    GameObject& Object(const char* name, const Vec3& pos, const char* tag = nullptr, GameObject* parent = nullptr) {
        GameObject& o = world.CreateObject(name, parent);
        o.GetTransform().SetPosition(pos);
        if (tag) o.SetTag(tag);
        return o;
    }
    BoxCollider& Box(GameObject& o, const Vec3& size, bool trigger) {
        auto& b = o.AddComponent<BoxCollider>();
        b.SetSize(size);
        b.SetIsTrigger(trigger);
        return b;
    }
    // A kinematic sphere moved by hand, carrying a Health.
    GameObject& Person(const char* name, const char* tag, const Vec3& pos) {
        GameObject& o = Object(name, pos, tag);
        o.AddComponent<SphereCollider>().SetRadius(0.25f);
        auto& rb = o.AddComponent<Rigidbody>();
        // With gravity off and a kinematic body, the object stays where a test puts it, so
        // contacts begin and end only when the test moves it.
        rb.SetUseGravity(false);
        rb.SetIsKinematic(true);
        o.AddComponent<App::Util::Health>().maxHealth = 100;
        return o;
    }
};

struct CollisionRecorder : Component {
    App::WhoIsResult first;
    int enters = 0;
    void OnCollisionEnter(const Collision& c) override {
        // The comparison uses the count before the increment, so only the first contact is
        // resolved; later ones just raise the count and cannot overwrite it.
        if (enters++ == 0) first = App::WhoIs::ResolveCollision(c, App::WhoIs::M().AllVehicles);
    }
};

}  // namespace

TEST(KillZone, KillsPeopleThatEnterOnce) {
    PhysicsScene s;
    GameObject& zone = s.Object("KillZone", Vec3(0, 0, 0));
    s.Box(zone, Vec3(2, 2, 2), true);
    zone.AddComponent<DeadTrigger>();
    GameObject& ped = s.Person("Ped", "Enemy", Vec3(-4, 0, 0));
    // The crate has the same collider, body and Health as the ped, so the missing tag is the only
    // thing that can spare it.
    GameObject& crate = s.Person("Crate", nullptr, Vec3(4, 0, 0));
    auto* health = ped.GetComponent<App::Util::Health>();
    int deaths = 0;
    Connection c = health->OnDie.Connect([&] { ++deaths; });
    s.Step(2);
    EXPECT_FALSE(health->Dead());
    ped.GetTransform().SetPosition(Vec3(0, 0, 0));
    crate.GetTransform().SetPosition(Vec3(0.2f, 0, 0));
    // Both stay inside for several steps, which gives a repeated kill time to show up in the death
    // count.
    s.Step(5);
    EXPECT_TRUE(health->Dead());
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(crate.GetComponent<App::Util::Health>()->Dead()) << "untagged things are left alone";
}

TEST(AttackZone, SeesATargetThroughRealTriggerContacts) {
    PhysicsScene s;
    GameObject& fighter = s.Object("Fighter", Vec3(0, 0, 0), "Enemy");
    GameObject& zoneObj = s.Object("AttackZone", Vec3(0, 0, 1), nullptr, &fighter);
    // The box is one unit deep around z = 1, so it spans 0.5 to 1.5; the hero's sphere of radius
    // 0.25 is well clear of it at z = 5 and z = 6.
    s.Box(zoneObj, Vec3(1, 1, 1), true);
    auto& zone = zoneObj.AddComponent<App::Util::AttackZone>();
    GameObject& hero = s.Person("Hero", "Player", Vec3(0, 0, 5));
    s.Step(2);
    EXPECT_FALSE(zone.IsIn());

    hero.GetTransform().SetPosition(Vec3(0, 0, 1));
    s.Step(2);
    EXPECT_TRUE(zone.IsIn());
    EXPECT_EQ(zone.TargetHealth(), hero.GetComponent<App::Util::Health>());

    hero.GetTransform().SetPosition(Vec3(0, 0, 6));
    s.Step();  // the step that moves him out reports no stay
    EXPECT_TRUE(zone.IsIn()) << "forgotten one physics step after the reports stop";
    s.Step();
    EXPECT_FALSE(zone.IsIn());
}

TEST(WhoIsContacts, CollisionNamesTheRigidBodysObjectAndRaysTheCollidersOwn) {
    PhysicsScene s;
    App::WhoIs::Initialize();
    GameObject& ground = s.Object("Ground", Vec3(0, -0.5f, 0));
    s.Box(ground, Vec3(40, 1, 40), false);
    auto& rec = ground.AddComponent<CollisionRecorder>();

    GameObject& car = s.Object("Car", Vec3(0, 1.0f, 0), "Vehicle");
    auto& rb = car.AddComponent<Rigidbody>();
    rb.SetMass(1000);
    // The collider sits on a child and the rigid body on its parent. Because the two objects
    // differ, the test can tell which of them a contact names and which a ray names.
    GameObject& body = s.Object("Body", Vec3(0, 1.0f, 0), "VehicleCollider", &car);
    s.Box(body, Vec3(2, 1, 4), false);

    // Stops at the first contact. The limit of 60 steps turns a car that never lands into a failed
    // assertion instead of an endless loop.
    for (int i = 0; i < 60 && rec.enters == 0; ++i) s.Step();
    ASSERT_GT(rec.enters, 0);
    EXPECT_EQ(rec.first.root, &car) << "the contact reports the rigid body's object";
    EXPECT_TRUE(rec.first.Compare(App::WhoIs::E().Vehicle));

    RaycastHit hit;
    // The ray starts above wherever the car has fallen to and points straight down, so it meets
    // the body before the ground.
    ASSERT_TRUE(s.physics.Raycast(car.GetTransform().Position() + Vec3(0, 10, 0), Vec3(0, -1, 0), hit));
    ASSERT_NE(hit.collider, nullptr);
    App::WhoIsResult r = App::WhoIs::Resolve(*hit.collider, App::WhoIs::M().BulletImpactResolving);
    EXPECT_EQ(r.root, &car) << "the child collider walks up to its Vehicle root";
}
