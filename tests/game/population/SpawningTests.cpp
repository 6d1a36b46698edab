// The pedestrian spawner and the clearing of people and vehicles, on a flat 240 m square of navigation
// mesh with the player at its centre, stepped by hand.
#include "game/population/DestroySceneObject.h"
#include "game/population/EnemyPooler.h"
#include "game/population/HumanPooler.h"
#include "game/population/HumanSpawner.h"

#include "game/ai/ITaxiStopperAIModule.h"
#include "game/core/Health.h"
#include "game/core/IQuestCounters.h"
#include "game/core/Quality.h"
#include "game/core/Resetor.h"
#include "game/core/ServiceLocator.h"
#include "game/core/Tags.h"
#include "game/vehicles/VehicleComponents.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/navigation/NavBuildInput.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/PreferenceStore.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <map>
#include <vector>

using namespace Engine;
using App::Quality;
using App::Spawn::HumanSpawner;
using App::Spawn::Resetor;
using App::Spawn::Pooling::EnemyPooler;
using App::Spawn::Pooling::HumanPooler;

// A stand-in for the taxi customer's module.
struct TaxiStopperAIModule : Component, App::AI::ITaxiStopperAIModule {
    // Fixed answers: the car is not lost and the mission is current. The taxi test ends the
    // waiting by disabling this component, not by changing them.
    bool LostCar() const override { return false; }
    bool MissionIsCurrent() const override { return true; }
    void FinishMissionFailed() override {}
};

namespace {

// Thirty steps to the second, so 60 * 30 ticks make a minute.
constexpr float Frame = 1.0f / 30.0f;

// Bakes a flat square reaching 120 m each way from the centre. That is well beyond the largest
// spawn radius of 50 m, so a missing spawn cannot be blamed on the mesh's edge. The coarse 1 m
// cells keep the bake small, as it is repeated for each world.
std::unique_ptr<NavMesh> FlatMesh() {
    NavBuildGeometry g;
    g.AddQuad(-120.0f, -120.0f, 120.0f, 120.0f, 0.0f);
    NavBakeSettings s;
    s.cellSize = 1.0f;
    s.cellHeight = 0.2f;
    return NavMesh::Bake(g, s);
}

// Counts the kills reported for quests, kept apart by kind, so a test can also see that a
// policeman was not taken for a gangster.
struct QuestCounter : App::IQuestCounters {
    void pridateGang() override { ++gangsters; }
    void pridateCop() override { ++cops; }
    int gangsters = 0, cops = 0;
};

// A world with the player at the centre of the mesh, the pools and the spawner.
struct Street {
    explicit Street(int quality, int civilians = 30, int police = 10) {
        // The store is a single instance shared by the whole test program, so values left by
        // another test are wiped first. The quality is set after the wipe and before the spawner
        // exists.
        PreferenceStore::Instance().DeleteAll();
        Quality::Store(quality);
        App::Tags::DefineAll();
        world.GetOrAddSystem<NavigationWorld>().SetNavMesh(FlatMesh());
        world.GetOrAddSystem<PhysicsWorld>();
        // The registry's player model is made before the hero stands in, who carries none of its parts.
        App::ServiceLocator::Init();
        player = &world.CreateObject("Hero");
        player->SetTag(App::Tags::Player);
        GameObject& pools = world.CreateObject("EnemyPooler");
        pooler = &pools.AddComponent<EnemyPooler>();
        // The people are made as children of the pool's object before the pooler is added to it,
        // so they are in place when it starts. Names are numbered from 1, as in "Walker 1".
        auto pool = [&](const char* name, int count, const char* personName) {
            GameObject& p = world.CreateObject(name, &pools);
            for (int i = 0; i < count; ++i) Person(fmt::format("{} {}", personName, i + 1), &p);
            return &p.AddComponent<HumanPooler>();
        };
        pooler->civilPooler.Set(pool("Civil", civilians, "Walker"));
        pooler->policePooler.Set(pool("Police", police, "StreetCopAI"));
        pooler->rescuerPooler.Set(pool("Rescuers", 2, "Medic"));
        spawner = &world.CreateObject("HumanSpawner").AddComponent<HumanSpawner>();
        // Brings the new objects into the world without passing any time, so a test's first tick
        // is the first one they see.
        world.FlushCreations();
    }
    // The preferences and the population scale outlive this object. A scale left at 3 would triple
    // the limits in whichever test runs next.
    ~Street() {
        PreferenceStore::Instance().DeleteAll();
        Quality::SetPopulationScale(1);
    }
    // Builds a poolable person. With a pool as parent he waits there; with a null parent he stands
    // at the top level and counts as in play at once.
    GameObject& Person(const std::string& name, GameObject* parent) {
        GameObject& o = world.CreateObject(name, parent);
        o.SetTag(App::Tags::Enemy);
        o.AddComponent<Resetor>();
        o.AddComponent<App::Util::Health>().maxHealth = 100.0f;
        o.AddComponent<SphereCollider>().SetRadius(0.4f);
        o.AddComponent<DestroySceneObject>().human = true;
        return o;
    }
    void Tick() { world.Tick(Frame); }
    // Has no allowance for rounding in the summed t, so a run may take one tick more than the
    // exact quotient. Tests that bracket a moment leave a margin of several frames.
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += Frame) Tick();
    }
    // People waiting in a pool hang under it, so a tagged object without a parent is one in play.
    // Someone parented to a vehicle is left out as well.
    std::vector<GameObject*> InPlay() const {
        std::vector<GameObject*> out;
        for (GameObject* o : world.FindGameObjectsWithTag(App::Tags::Enemy))
            if (!o->Parent()) out.push_back(o);
        return out;
    }
    static float Distance(const GameObject& a, const GameObject& b) {
        return glm::length(a.GetTransform().Position() - b.GetTransform().Position());
    }

    World world{7};
    GameObject* player = nullptr;
    EnemyPooler* pooler = nullptr;
    HumanSpawner* spawner = nullptr;
};

}  // namespace

// Steps a minute at each level and examines people in the very frame they appear, so a spawn is
// counted once and its place is checked before anything could move it.
TEST(HumanSpawner, EachQualityLevelFillsItsRingUpToItsCountAndNoFurther) {
    struct Case {
        int quality;
        float radius;  // m
        int count;
    };
    for (const Case& k : {Case{0, 25.0f, 4}, Case{1, 40.0f, 7}, Case{2, 50.0f, 10}}) {
        SCOPED_TRACE(k.quality);
        Street s(k.quality);
        int spawns = 0;
        for (int frame = 0; frame < 60 * 30; ++frame) {  // a minute
            s.Tick();
            const auto people = s.InPlay();
            for (GameObject* p : people) {
                const auto* d = p->GetComponent<DestroySceneObject>();
                if (d->spawnedFrame != static_cast<int64_t>(s.world.GetTime().FrameCount())) continue;
                ++spawns;
                const float r = Street::Distance(*p, *s.player);
                // The ring runs from 70 % of the radius to the full radius: 17.5 to 25 m at
                // quality 0, 35 to 50 m at quality 2. The centimetre allows for rounding.
                EXPECT_GE(r, 0.7f * k.radius - 0.01f) << p->Name() << " spawned too near the player";
                EXPECT_LE(r, k.radius + 0.01f) << p->Name() << " spawned beyond the radius";
                for (GameObject* other : people) {
                    if (other == p) continue;
                    // People already in play must be 10 m away from a newcomer; the half metre is
                    // tolerance.
                    EXPECT_GE(Street::Distance(*p, *other), 10.0f - 0.5f) << p->Name();
                }
            }
            EXPECT_LE(static_cast<int>(people.size()), k.count);
        }
        EXPECT_EQ(static_cast<int>(s.InPlay().size()), k.count) << "the ring fills";
        // At quality 0 people appear at 25 m at most and are cleared only beyond 49 m, so the
        // total of spawns equals the number in play.
        EXPECT_EQ(spawns, k.count) << "nobody leaves a ring inside the clear distance, so no respawns";
        EXPECT_EQ(s.spawner->maxDistance, static_cast<int>(k.radius));
    }
}

TEST(HumanSpawner, AboutOneSpawnInSixIsAPolicemanAndEveryoneOnFootWalksOnTheMesh) {
    Street s(2, 200, 200);
    // Calls the check directly instead of ticking, which gives 600 independent draws without
    // waiting for the spawner's own interval.
    for (int i = 0; i < 600; ++i) {
        s.spawner->humanCount = 0;  // keep the limit out of the way
        s.spawner->Check();
        // Sends everyone straight back, so that nobody in play blocks a spawn point and the pools
        // do not run dry.
        for (GameObject* p : s.InPlay()) s.pooler->Push(p->GetComponent<Resetor>());
    }
    ASSERT_GT(s.spawner->spawnedPeople, 500) << "nearly every check finds a point on an empty mesh";
    // The share in percent. With some 600 draws at 17 % the standard deviation is about 1.5
    // points, so the tolerance of 4 leaves room for chance but still rejects a clearly different
    // rate.
    const float share = 100.0f * static_cast<float>(s.spawner->spawnedPolice) / s.spawner->spawnedPeople;
    EXPECT_NEAR(share, 17.0f, 4.0f);
}

TEST(HumanSpawner, ANewQualityLevelAndThePopulationScaleApplyAtTheNextCheck) {
    Street s(2);
    s.Run(10.0f);
    ASSERT_EQ(s.InPlay().size(), 10u);
    Quality::Store(0);
    s.Run(0.5f);
    EXPECT_EQ(s.spawner->maxHumanCount, 4);
    EXPECT_EQ(s.spawner->maxDistance, 25);
    // Counted again instead of assuming 10: people spawned at up to 50 m under quality 2 may stand
    // beyond the 49 m clear distance of quality 0 and leave.
    const size_t before = s.InPlay().size();
    s.Run(5.0f);
    EXPECT_EQ(s.InPlay().size(), before) << "over the new limit: nobody more is spawned";

    Quality::SetPopulationScale(3);
    // The limit is the level's count times the scale: 4 * 3 = 12. That is more than are in play,
    // so spawning resumes and stops at 12.
    EXPECT_EQ(s.spawner->Limit(), 12);
    s.Run(10.0f);
    EXPECT_EQ(s.InPlay().size(), 12u);
}

TEST(HumanSpawner, TheRecountCountsPeopleOnFootAndOnTwoWheelersButNotInCars) {
    Street s(2, 3, 0);
    auto& spawner = *s.spawner;
    // Keeps the spawner from adding people of its own to those placed by hand.
    spawner.maxHumanCount = 0;
    GameObject& bicycle = s.world.CreateObject("Bicycle");
    bicycle.SetTag(App::Tags::Bicycle);
    GameObject& car = s.world.CreateObject("Car");
    car.SetTag(App::Tags::Vehicle);
    std::vector<GameObject*> people;
    for (int i = 0; i < 3; ++i) people.push_back(&s.pooler->Pop(App::Spawn::Pooling::EnemyType::Civil)->Owner());
    // One person stays on foot, one goes under the bicycle and one under the car. The first two
    // count, which gives 2.
    people[1]->SetParent(&bicycle);
    people[2]->SetParent(&car);
    EXPECT_EQ(spawner.CountPeople(), 2);
}

TEST(DestroySceneObject, PeopleAndVehiclesLeavePlayJustBeyondTheirQualitysClearDistance) {
    struct Case {
        int quality;
        float person;   // m, on foot
        float vehicle;  // m
    };
    for (const Case& k : {Case{0, 49.0f, 60.0f}, Case{1, 64.4f, 90.0f}, Case{2, 98.7f, 120.0f}}) {
        SCOPED_TRACE(k.quality);
        Street s(k.quality, 1, 0);
        // With the spawner off, the person and the car below are the only ones in play.
        s.spawner->SetEnabled(false);
        GameObject& person = s.pooler->Pop(App::Spawn::Pooling::EnemyType::Civil)->Owner();
        GameObject& car = s.world.CreateObject("Car");
        car.SetTag(App::Tags::Vehicle);
        car.AddComponent<DestroySceneObject>().vehicle = true;
        s.world.FlushCreations();
        // The car may be gone when it is checked at the end, so it is reached through a handle
        // that can be tested for null. The person returns to the pool and can be used by reference
        // throughout.
        const Handle<GameObject> carHandle(&car);
        // The player stands at the origin and each object is moved along a single axis, so its
        // coordinate is its distance. It starts 0.1 m inside the limit and is later put 0.1 m
        // outside.
        person.GetTransform().SetPosition({k.person - 0.1f, 0.0f, 0.0f});
        car.GetTransform().SetPosition({0.0f, 0.0f, k.vehicle - 0.1f});
        s.Run(1.0f);
        EXPECT_EQ(person.Parent(), nullptr) << "inside the distance: still in play";
        EXPECT_FALSE(car.IsDestroyPending());
        person.GetTransform().SetPosition({k.person + 0.1f, 0.0f, 0.0f});
        car.GetTransform().SetPosition({0.0f, 0.0f, k.vehicle + 0.1f});
        s.Tick();
        EXPECT_NE(person.Parent(), nullptr) << "beyond it: back in the pool";
        EXPECT_FALSE(person.ActiveInHierarchy());
        // Either state counts as gone: destroyed within the tick, or marked for destruction and
        // still present.
        EXPECT_TRUE(!carHandle.Get() || carHandle->IsDestroyPending());
    }
}

TEST(DestroySceneObject, ABodyLeaves45SecondsAfterDeathBesideThePlayerAndIsCountedOnce) {
    Street s(2, 0, 2);
    s.spawner->SetEnabled(false);
    auto& quests = s.world.CreateObject("Quests").AddComponent<QuestCounter>();
    GameObject& cop = s.pooler->Pop(App::Spawn::Pooling::EnemyType::Police)->Owner();
    // Only 2 m from the player, so distance cannot be what removes the body.
    cop.GetTransform().SetPosition({2.0f, 0.0f, 0.0f});
    s.Tick();
    cop.GetComponent<App::Util::Health>()->Kill();
    // Stops 0.2 s short of the 45 s, and the next run ends 0.2 s past them, which brackets the
    // moment he leaves.
    s.Run(44.8f);
    EXPECT_EQ(cop.Parent(), nullptr) << "44.8 s dead: still lying there";
    s.Run(0.4f);
    EXPECT_NE(cop.Parent(), nullptr) << "45 s dead: back in the pool";
    EXPECT_EQ(quests.cops, 1);
    EXPECT_EQ(quests.gangsters, 0);

    // Revived before the 45 s are up: the timer stops and he stays.
    GameObject& other = s.pooler->Pop(App::Spawn::Pooling::EnemyType::Police)->Owner();
    other.GetTransform().SetPosition({3.0f, 0.0f, 0.0f});
    s.Tick();
    other.GetComponent<App::Util::Health>()->Kill();
    s.Run(30.0f);
    // Revived after 30 s. The second run reaches 60 s after the death, so a timer that had not
    // been stopped would have removed him at 45.
    other.GetComponent<App::Util::Health>()->ResetHealth();
    s.Run(30.0f);
    EXPECT_EQ(other.Parent(), nullptr);
    // The revived man never left play and is counted all the same: the kill is reported on death,
    // not on clearing.
    EXPECT_EQ(quests.cops, 2);
}

TEST(DestroySceneObject, AWaitingTaxiCustomerIsNeverClearedByDistance) {
    Street s(0, 0, 0);
    s.spawner->SetEnabled(false);
    GameObject& customer = s.Person("Customer", nullptr);
    customer.AddComponent<TaxiStopperAIModule>();
    s.world.FlushCreations();
    // Far beyond the 49 m at which quality 0 clears a person on foot, so only the waiting keeps
    // him in play.
    customer.GetTransform().SetPosition({200.0f, 0.0f, 0.0f});
    s.Run(1.0f);
    EXPECT_EQ(customer.Parent(), nullptr);
    // Ends the waiting. He goes at the next tick, although he was created on his own and did not
    // come from a pool.
    customer.GetComponent<TaxiStopperAIModule>()->SetEnabled(false);
    s.Tick();
    EXPECT_NE(customer.Parent(), nullptr) << "no longer waiting: cleared (into the civil pool)";
}

TEST(DestroySceneObject, AVehicleLeavingPlayGivesItsDriverAndPassengerBackToThePools) {
    Street s(0, 1, 1);
    s.spawner->SetEnabled(false);
    GameObject& car = s.world.CreateObject("Car");
    car.SetTag(App::Tags::Vehicle);
    auto& components = car.AddComponent<App::Vehicles::VehicleComponents>();
    car.AddComponent<DestroySceneObject>().vehicle = true;
    GameObject& driver = s.pooler->Pop(App::Spawn::Pooling::EnemyType::Police)->Owner();
    GameObject& passenger = s.pooler->Pop(App::Spawn::Pooling::EnemyType::Civil)->Owner();
    // Both hang under the car, and destroying an object takes its children with it. They must
    // therefore be moved to their pools before the car goes.
    driver.SetParent(&car);
    passenger.SetParent(&car);
    components.driver = &driver;
    components.passenger = &passenger;
    s.world.FlushCreations();
    // Past the 60 m vehicle distance of quality 0.
    car.GetTransform().SetPosition({0.0f, 0.0f, 70.0f});
    s.Tick();
    // Each goes to the pool of his own kind: the policeman to the police pool, the passenger to
    // the civil one.
    EXPECT_TRUE(driver.IsChildOf(*s.pooler->policePooler->ParentForUnused()));
    EXPECT_TRUE(passenger.IsChildOf(*s.pooler->civilPooler->ParentForUnused()));
    // The destruction is complete after a further tick. The car is then looked up by name, since
    // the reference to it may no longer be valid.
    s.Tick();
    EXPECT_EQ(s.world.FindByName("Car"), nullptr);
}

TEST(DestroySceneObject, ClearsIntoThePoolsOfTheSceneNowLoadedAfterMenuCityMenuCity) {
    PreferenceStore::Instance().DeleteAll();
    App::Tags::DefineAll();
    World world{3};
    world.GetOrAddSystem<PhysicsWorld>();
    // Builds a new hero, pool and walker at each load, so a pool remembered from the first city is
    // no longer the right one in the second.
    auto city = [](Scene& scene) {
        GameObject& hero = scene.CreateObject("Hero");
        hero.SetTag(App::Tags::Player);
        GameObject& pools = scene.CreateObject("EnemyPooler");
        auto& pooler = pools.AddComponent<EnemyPooler>();
        GameObject& civil = scene.CreateObject("Civil", &pools);
        GameObject& walker = scene.CreateObject("Walker", &civil);
        walker.SetTag(App::Tags::Enemy);
        walker.AddComponent<Resetor>();
        walker.AddComponent<App::Util::Health>();
        walker.AddComponent<DestroySceneObject>().human = true;
        pooler.civilPooler.Set(&civil.AddComponent<HumanPooler>());
    };
    auto menu = [](Scene& scene) { scene.CreateObject("Menu"); };
    // Each city's registry builds a player model from the stand-in hero, who carries none of its parts.
    LogCapture heroParts;
    world.LoadScene("Menu", 1, menu);
    // The first city is ticked once before it is left, so that anything its components remember
    // between scenes has been set when the second one loads.
    world.LoadScene("City", 2, city);
    world.Tick(Frame);
    world.LoadScene("Menu", 1, menu);
    world.Tick(Frame);
    world.LoadScene("City", 2, city);
    world.Tick(Frame);
    auto* pooler = world.FindObjectOfType<EnemyPooler>();
    ASSERT_NE(pooler, nullptr);
    GameObject& walker = pooler->Pop(App::Spawn::Pooling::EnemyType::Civil)->Owner();
    // Farther than the greatest clear distance for people, 98.7 m, so he is cleared whichever
    // quality applies.
    walker.GetTransform().SetPosition({300.0f, 0.0f, 0.0f});
    world.Tick(Frame);
    EXPECT_TRUE(walker.IsChildOf(*pooler->civilPooler->ParentForUnused())) << "the second city's own pool";
    // The errors allowed are those naming the bare hero. Any other error logged during the scene
    // changes, such as one about a pool, fails the test.
    for (const LogCapture::Line& line : heroParts.Lines()) {
        if (line.level != LogLevel::Error) continue;
        EXPECT_NE(line.text.find("on game object with name 'Hero'"), std::string::npos) << line.text;
    }
    PreferenceStore::Instance().DeleteAll();
}
