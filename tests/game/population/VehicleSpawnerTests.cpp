// The traffic spawner on a hand-built strip of road: a ground slab, traffic nodes every 10 m along the
// x axis with the player at the origin, a street-car template and pools of drivers; stepped by hand.
#include "game/population/DestroySceneObject.h"
#include "game/population/EnemyPooler.h"
#include "game/population/HumanPooler.h"
#include "game/population/VehicleSpawner.h"

#include "game/core/Health.h"
#include "game/core/Layers.h"
#include "game/core/Quality.h"
#include "game/core/Resetor.h"
#include "game/core/ServiceLocator.h"
#include "game/core/Tags.h"
#include "game/economy/VehicleTemplatesAsset.h"
#include "game/vehicles/AIVehicle.h"
#include "game/vehicles/Node.h"
#include "game/vehicles/NodeConnector.h"
#include "game/vehicles/TrafficNodes.h"
#include "game/vehicles/VehicleComponents.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/PreferenceStore.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <vector>

using namespace Engine;
using App::Quality;
using App::Spawn::Resetor;
using App::Spawn::VehicleSpawner;
using App::Spawn::VehicleSpawnType;
using App::Spawn::Pooling::EnemyPooler;
using App::Spawn::Pooling::HumanPooler;
using Group = VehicleSpawner::Group;

namespace {

// Builds a small world per test and checks how the traffic spawner draws a vehicle group, picks a
// node and respects its limits. Road sets up the shared scene: templates first, then ground,
// player, linked nodes, driver pools and catalogue, and last the spawner. Tests then either tick
// the world, so the spawner runs by itself, or call Check, ValidateNode and SpawnCarInFire
// directly. Preferences and population scale outlive a world, so Road resets them around each
// test.
constexpr float Frame = 1.0f / 30.0f;

struct Road {
    explicit Road(int quality, int civilians = 40, int police = 10, int rescuers = 10) {
        // The preference store is one object for the whole process, so values left by an earlier
        // test are wiped first. Storing the quality before the wipe could lose it again.
        PreferenceStore::Instance().DeleteAll();
        Quality::Store(quality);
        App::Tags::DefineAll();
        world.GetOrAddSystem<PhysicsWorld>();
        App::ServiceLocator::Init();
        world.Templates().Register("Test/Car", [](GameObject& root) {
            root.SetTag(App::Tags::Vehicle);
            root.AddComponent<App::Vehicles::VehicleComponents>();
            root.AddComponent<App::Vehicles::AIVehicle>();
            root.AddComponent<App::Util::Health>().maxHealth = 1000.0f;
            root.AddComponent<BoxCollider>().SetSize({2.0f, 1.5f, 4.0f});
        });
        world.Templates().Register("Test/Motorbike", [](GameObject& root) {
            root.SetTag(App::Tags::Vehicle);
            root.AddComponent<App::Vehicles::VehicleComponents>().type = App::Vehicles::VehicleType::Bike;
            root.AddComponent<App::Vehicles::AIVehicle>();
            root.AddComponent<BoxCollider>().SetSize({0.6f, 1.2f, 2.0f});
        });
        GameObject& ground = world.CreateObject("Ground");
        ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        // The slab is 1 m thick and centred at y = -0.5, so its top lies at y = 0, the height a
        // ray down from a node must report. It reaches x = -200 to 200, past the last nodes at
        // 150.
        ground.AddComponent<BoxCollider>().SetSize({400.0f, 1.0f, 60.0f});
        player = &world.CreateObject("Hero");
        player->SetTag(App::Tags::Player);
        player->AddComponent<SphereCollider>().SetRadius(0.4f);
        // One two-way path of nodes from x = -150 to 150, every 10 m.
        std::vector<App::Vehicles::Node*> nodes;
        GameObject& list = world.CreateObject("TrafficNodes");
        // Makes 31 nodes named after their x position, such as "Node 40"; tests look them up by
        // that name.
        for (int x = -150; x <= 150; x += 10) {
            GameObject& n = world.CreateObject(fmt::format("Node {}", x), &list);
            n.SetLayer(App::Layers::Node);
            n.GetTransform().SetPosition({static_cast<float>(x), 0.3f, 0.0f});
            auto& s = n.AddComponent<SphereCollider>();
            s.SetRadius(0.5f);
            s.SetIsTrigger(true);
            nodes.push_back(&n.AddComponent<App::Vehicles::Node>());
            n.AddComponent<App::Vehicles::NodeConnector>();
        }
        // Linking needs a second pass because a node's next connector does not exist until the
        // following node is built. The first node keeps no previous connector and the last no next
        // one.
        for (size_t i = 0; i < nodes.size(); ++i) {
            if (i > 0) nodes[i]->previousNodeConnector = nodes[i - 1]->GetComponent<App::Vehicles::NodeConnector>();
            if (i + 1 < nodes.size())
                nodes[i]->nextNodeConnector = nodes[i + 1]->GetComponent<App::Vehicles::NodeConnector>();
            nodes[i]->widthDistance = 4.0f;
        }
        list.AddComponent<App::Vehicles::TrafficNodes>();
        GameObject& pools = world.CreateObject("EnemyPooler");
        pooler = &pools.AddComponent<EnemyPooler>();
        // Builds one pool as a child of the pooler, with its people in place before HumanPooler is
        // added. A count of 0 gives an empty pool, which is how a test takes the police drivers
        // away.
        auto pool = [&](const char* name, int count) {
            GameObject& p = world.CreateObject(name, &pools);
            for (int i = 0; i < count; ++i) {
                GameObject& o = world.CreateObject(fmt::format("{} {}", name, i + 1), &p);
                o.SetTag(App::Tags::Enemy);
                o.AddComponent<Resetor>();
                o.AddComponent<DestroySceneObject>().human = true;
            }
            return &p.AddComponent<HumanPooler>();
        };
        pooler->civilPooler.Set(pool("Civil", civilians));
        pooler->policePooler.Set(pool("Police", police));
        pooler->rescuerPooler.Set(pool("Rescuers", rescuers));
        catalogue.templates = {{TemplateRef{"Test/Car"}, "car"}};
        // Six groups share one car template, so a vehicle's look does not tell which group was
        // drawn; tests read spawnedByGroup instead.
        catalogue.superSportTemplates = catalogue.templates;
        catalogue.policeTemplates = catalogue.templates;
        catalogue.taxiTemplates = catalogue.templates;
        catalogue.ambulanceTemplates = catalogue.templates;
        catalogue.firetruckTemplates = catalogue.templates;
        catalogue.bikeTemplates = {{TemplateRef{"Test/Motorbike"}, "motorbike"}};
        spawner = &world.CreateObject("VehicleSpawner").AddComponent<VehicleSpawner>();
        world.FlushCreations();
        // The spawner points into this Road's own catalogue, which must be set before the first
        // tick; the constructor itself never ticks.
        spawner->vehicleTemplates = &catalogue;
    }
    ~Road() {
        PreferenceStore::Instance().DeleteAll();
        Quality::SetPopulationScale(1);
    }
    std::vector<GameObject*> Vehicles() const { return world.FindGameObjectsWithTag(App::Tags::Vehicle); }
    // Steps whole frames until the summed time reaches the given seconds, so 2 s is about 60 ticks
    // and 0 s is none.
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += Frame) world.Tick(Frame);
    }

    World world{11};
    GameObject* player = nullptr;
    EnemyPooler* pooler = nullptr;
    VehicleSpawner* spawner = nullptr;
    App::VehicleTemplatesAsset catalogue;
    // The pooled drivers have no car driver: every vehicle is left without one, which is logged once.
    LogCapture drivers{true};
};

}  // namespace

TEST(VehicleSpawner, TheDrawFallsInTheWeightedGroupsWithEachBoundInclusive) {
    struct Case {
        float r;
        Group group;
        VehicleSpawnType type;
    };
    // Each upper bound is paired with a value 0.01 above it, so a bound that slips to the next
    // group fails. The widths are 60, 5, 20, 15, 20, 20, 30 and 10, which add up to 180.
    const Case cases[] = {
        {0.0f, Group::Normal, VehicleSpawnType::Default},
        {60.0f, Group::Normal, VehicleSpawnType::Default},
        {60.01f, Group::SuperSport, VehicleSpawnType::Default},
        {65.0f, Group::SuperSport, VehicleSpawnType::Default},
        {65.01f, Group::Police, VehicleSpawnType::Police},
        {85.0f, Group::Police, VehicleSpawnType::Police},
        {85.01f, Group::Taxi, VehicleSpawnType::Default},
        {100.0f, Group::Taxi, VehicleSpawnType::Default},
        {100.01f, Group::Ambulance, VehicleSpawnType::Ambulance},
        {120.0f, Group::Ambulance, VehicleSpawnType::Ambulance},
        {120.01f, Group::Firetruck, VehicleSpawnType::Firetruck},
        {140.0f, Group::Firetruck, VehicleSpawnType::Firetruck},
        {140.01f, Group::Bike, VehicleSpawnType::Default},
        {170.0f, Group::Bike, VehicleSpawnType::Default},
        {170.01f, Group::PoliceBike, VehicleSpawnType::Police},
        {179.99f, Group::PoliceBike, VehicleSpawnType::Police},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.r);
        const VehicleSpawner::Choice c = VehicleSpawner::ChooseGroup(k.r);
        EXPECT_EQ(c.group, k.group);
        EXPECT_EQ(c.type, k.type);
        EXPECT_EQ(c.motorbike, k.group == Group::Bike || k.group == Group::PoliceBike);
    }
}

TEST(VehicleSpawner, EachQualityLevelSpawnsUpToItsCountOnNodesOfItsRingAwayFromThePlayer) {
    struct Case {
        int quality;
        int count;
        float radius;  // m
        int bikes;
    };
    for (const Case& k : {Case{0, 4, 50.0f, 1}, Case{1, 7, 80.0f, 2}, Case{2, 18, 110.0f, 3}}) {
        SCOPED_TRACE(k.quality);
        Road road(k.quality);
        // 1800 frames at 30 per second give the spawner 60 s of game time.
        for (int frame = 0; frame < 60 * 30; ++frame) {
            road.world.Tick(Frame);
            for (GameObject* v : road.Vehicles()) {
                const auto* d = v->GetComponent<DestroySceneObject>();
                // Only vehicles made in this very tick are measured; older ones may have driven
                // out of the ring. The templates do not add DestroySceneObject, so this relies on
                // each listed vehicle having got one when it was spawned.
                if (d->spawnedFrame != static_cast<int64_t>(road.world.GetTime().FrameCount())) continue;
                const float r = glm::length(v->GetTransform().Position() - road.player->GetTransform().Position());
                // The node lies in the ring; the lane moves the car up to 4 m off it.
                EXPECT_GE(r, 0.67f * k.radius - 0.01f);
                // At quality 0 the allowed band is about 33.5 to 54.1 m. At quality 2 the 110 m
                // radius is cut to 100, giving about 73.7 to 104.1 m.
                EXPECT_LE(r, std::min(k.radius, 100.0f) + 4.1f) << "nodes are listed within 100 m only";
            }
        }
        EXPECT_EQ(road.spawner->maxDistance, static_cast<int>(k.radius));
        EXPECT_EQ(road.spawner->maxBikeCount, k.bikes);
        // A two-way strip holds few free nodes in the ring (20 m apart): at most its count.
        EXPECT_LE(static_cast<int>(road.Vehicles().size()), k.count);
        // Without this, a spawner that makes nothing would pass every check above.
        EXPECT_GT(road.Vehicles().size(), 0u);
    }
}

TEST(VehicleSpawner, NoPoliceVehicleWhileThePolicePoolIsEmptyAndNoMotorbikeAtTheBikeLimit) {
    Road road(2, 200, 0, 200);
    road.spawner->bikeCount = road.spawner->BikeLimit();
    for (int i = 0; i < 400; ++i) {
        // Check is called by hand with the count put back to 0, so the vehicle limit never ends
        // the series of 400 draws.
        road.spawner->vehicleCount = 0;
        road.spawner->Check();
        // Clearing the road frees the nodes again, since a node near a vehicle is refused.
        // Vehicles() returns its own list, so destroying while looping over it is fine.
        for (GameObject* v : road.Vehicles()) road.world.DestroyImmediate(v);
        // Spawning and destroying may change the bike count, so it is put back at the limit before
        // the next draw.
        road.spawner->bikeCount = road.spawner->BikeLimit();
    }
    const auto& by = road.spawner->spawnedByGroup;
    EXPECT_EQ(by[static_cast<size_t>(Group::Police)], 0);
    EXPECT_EQ(by[static_cast<size_t>(Group::PoliceBike)], 0);
    EXPECT_EQ(by[static_cast<size_t>(Group::Bike)], 0);
    // These floors show that the zeros above come from the limits and not from a spawner at rest.
    // With even draws over 180, 400 tries would give about 133 normal cars and 44 ambulances.
    EXPECT_GT(by[static_cast<size_t>(Group::Normal)], 100) << "the other groups spawn";
    EXPECT_GT(by[static_cast<size_t>(Group::Ambulance)], 20);
}

TEST(VehicleSpawner, ANodeNearAPersonAVehicleOrThePlayerIsNotUsed) {
    Road road(0);
    // The spawner is switched off so that the tick below cannot put a car near the tested node.
    road.spawner->SetEnabled(false);
    auto* node = road.world.FindByName("Node 40")->GetComponent<App::Vehicles::Node>();
    RaycastHit hit;
    EXPECT_TRUE(road.spawner->ValidateNode(node, hit));
    EXPECT_NEAR(hit.point.y, 0.0f, 0.01f) << "the road under the node";
    GameObject& walker = road.world.CreateObject("Walker");
    walker.SetTag(App::Tags::Enemy);
    walker.AddComponent<SphereCollider>().SetRadius(0.4f);
    // The walker stands beside the node, offset along z only, so 19 and 21 m bracket the distance
    // at which a person blocks it.
    walker.GetTransform().SetPosition({40.0f, 1.0f, 19.0f});
    road.world.FlushCreations();
    EXPECT_FALSE(road.spawner->ValidateNode(node, hit)) << "a person 19 m away";
    walker.GetTransform().SetPosition({40.0f, 1.0f, 21.0f});
    // A frame runs between the move and the query so the physics world can take up the walker's
    // new position.
    road.world.Tick(Frame);
    EXPECT_TRUE(road.spawner->ValidateNode(node, hit)) << "21 m away";
    auto* near = road.world.FindByName("Node 10")->GetComponent<App::Vehicles::Node>();
    EXPECT_FALSE(road.spawner->ValidateNode(near, hit)) << "the player 10 m away";
}

TEST(VehicleSpawner, ABurningCarForTheFireJobHasNoDriverAndIsNeverClearedByDistance) {
    Road road(0);
    road.spawner->SetEnabled(false);
    GameObject* car = road.spawner->SpawnCarInFire(road.player->GetTransform().Position(), 120.0f);
    ASSERT_NE(car, nullptr);
    // Nodes from 120 m outwards qualify, and the lane offset of up to 4 m may bring the car
    // slightly nearer.
    EXPECT_GE(glm::length(car->GetTransform().Position()), 120.0f - 4.1f);
    EXPECT_EQ(car->GetComponent<App::Vehicles::VehicleComponents>()->driver.Get(), nullptr);
    EXPECT_FLOAT_EQ(car->GetComponent<App::Util::Health>()->GetCurrentHealth(), 0.5f);
    // A handle reads as null once its object is gone, where the raw pointer would dangle after the
    // run.
    const Handle<GameObject> burning(car);
    road.Run(2.0f);
    ASSERT_NE(burning.Get(), nullptr) << "beyond 60 m, yet it stays";
    EXPECT_FALSE(burning->IsDestroyPending());
    // The strip ends 150 m from the origin, so the search must return null and not settle for the
    // farthest node.
    EXPECT_EQ(road.spawner->SpawnCarInFire({0.0f, 0.0f, 0.0f}, 1000.0f), nullptr) << "no node that far";
}
