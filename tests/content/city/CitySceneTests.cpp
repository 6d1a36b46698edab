/*
 * Builds the city scene once and checks it from several sides: objects by name, tag and layer,
 * rays against ground and walls, and queries on the navmesh. Expected places and sizes are read
 * from the default city layout, so most checks compare the built world with that data. The
 * fixture's tests share one world and never tick it, which means an object added by one test stays
 * for the next. The last test stands apart: it loads the scene through the registry into fresh
 * worlds, ticks them and compares their state hashes.
 */
#include "content/city/CityGenerator.h"
#include "content/city/CityNavigation.h"
#include "content/city/CityNavmesh.h"
#include "content/city/CitySceneBuilder.h"
#include "content/city/Pavements.h"
#include "content/city/Polyline.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/SceneLoader.h"
#include "engine/platform/SceneRegistry.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <memory>

namespace Content::City {
namespace {

using Engine::Vec3;

// The world is static and built once for the suite, so tests should query it and leave it as they
// found it. The layout reference is bound again for each test object.
class CityScene : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        world = std::make_unique<Engine::World>(1);
        world->LoadScene(CitySceneName, CitySceneBuildIndex, [](Engine::Scene& s) { BuildCityScene(s); });
    }
    static void TearDownTestSuite() { world.reset(); }

    // The first active object of that name; an empty holder (and a failure) when there is none.
    static Engine::GameObject& Find(const std::string& name) {
        Engine::GameObject* o = world->FindByName(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? *o : world->ActiveScene().CreateObject("missing " + name);
    }
    static Engine::NavMesh* Mesh() {
        // Null comes back both when there is no navigation system and when it holds no mesh, so
        // callers assert on the result before using it.
        auto* nav = world->GetSystem<Engine::NavigationWorld>();
        return nav ? nav->GetNavMesh() : nullptr;
    }

    static std::unique_ptr<Engine::World> world;
    const CityLayout& city = DefaultCity();
};
std::unique_ptr<Engine::World> CityScene::world;

TEST_F(CityScene, LoadsUnderItsNameAndBuildIndex) {
    EXPECT_EQ(world->ActiveScene().Name(), "SmallCity (Simple)");
    EXPECT_EQ(world->ActiveScene().BuildIndex(), 2);
    // Registering here keeps the lookups below independent of whether another test has registered
    // the scene already.
    RegisterCityScene();
    const Engine::SceneDefinition* byName = Engine::SceneRegistry::Find("SmallCity (Simple)");
    ASSERT_NE(byName, nullptr);
    // Comparing pointers proves that the name and the build index lead to one and the same
    // definition.
    EXPECT_EQ(Engine::SceneRegistry::Find(2), byName);
    EXPECT_EQ(byName->buildIndex, 2);
    EXPECT_FALSE(byName->preparation.empty());
}

TEST_F(CityScene, TaggedPlacesAreFoundByTag) {
    for (const char* tag :
         {"PlayerInitPosition", "HospitalSpawnPosition", "PoliceSpawnPosition", "HeliGroundCollider"}) {
        bool defined = false;
        EXPECT_NE(world->FindWithTag(tag, &defined), nullptr) << tag;
        EXPECT_TRUE(defined) << tag;
    }
    Engine::GameObject* floor = world->FindWithTag("HeliGroundCollider");
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->Layer(), LayerHeliGround);
    ASSERT_NE(floor->GetComponent<Engine::BoxCollider>(), nullptr);
    EXPECT_FALSE(floor->GetComponent<Engine::BoxCollider>()->Enabled()) << "no invisible slab over the streets yet";
    EXPECT_GT(world->FindGameObjectsWithTag("Lamp").size(), 100u);
    EXPECT_FALSE(world->FindGameObjectsWithTag("notClimb").empty());
    int coins = 0;
    // The holders of the coins carry the tag too, as the parent check shows, so counting by tag
    // alone would give more than the coins. The name picks out the coins themselves.
    for (Engine::GameObject* o : world->FindGameObjectsWithTag("coin"))
        if (o->Name() == "Coin") {
            ++coins;
            ASSERT_NE(o->Parent(), nullptr);
            EXPECT_TRUE(o->Parent()->CompareTag("coin"));
            auto* s = o->GetComponent<Engine::SphereCollider>();
            ASSERT_NE(s, nullptr);
            EXPECT_TRUE(s->IsTrigger());
        }
    EXPECT_EQ(coins, 31);
}

TEST_F(CityScene, BuildingsAreClimbableAndGroundIsUnderEveryTrafficPoint) {
    for (Engine::GameObject* b : Find("Buildings").Children()) {
        EXPECT_EQ(b->Layer(), LayerClimbable) << b->Name();
        EXPECT_NE(b->GetComponent<Engine::BoxCollider>(), nullptr) << b->Name();
    }
    auto& physics = *world->GetSystem<Engine::PhysicsWorld>();
    for (const GraphNode& n : city.graph.nodes) {
        Engine::RaycastHit hit;
        // The ray is 5 m long and sees only layer Ground, so a node passes only with ground below
        // it inside that reach, whatever other colliders are near.
        ASSERT_TRUE(physics.Raycast(n.position, {0, -1, 0}, hit, 5.0f, Engine::LayerBit(LayerGround))) << n.name;
        EXPECT_NEAR(hit.point.y, 0.0f, 0.01f);
    }
    // A wall of the hospital, from its spawn position.
    const Marker* spawn = city.FindMarker("HospitalSpawnPosition");
    Vec3 facing = Engine::EulerToQuat({0.0f, spawn->yaw, 0.0f}) * Engine::WorldForward();
    Engine::RaycastHit hit;
    // The marker faces away from the hospital, so the ray is cast backwards along its facing. It
    // starts 1.5 m up, to meet the wall and not the ground.
    ASSERT_TRUE(physics.Raycast(spawn->position + Vec3(0, 1.5f, 0), -facing, hit, 10.0f, Engine::AllLayers,
                                Engine::QueryTriggers::Ignore));
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_EQ(hit.collider->Owner().Layer(), LayerClimbable);
    EXPECT_EQ(hit.collider->Owner().Name(), "Hospital");
    // The same ray with triggers meets the no-climb zone round the hospital first.
    ASSERT_TRUE(physics.Raycast(spawn->position + Vec3(0, 1.5f, 0), -facing, hit, 10.0f));
    EXPECT_TRUE(hit.collider->Owner().CompareTag("notClimb"));
}

TEST_F(CityScene, TrafficPointsAreQueryOnlyTriggersOnTheNodeLayer) {
    Engine::GameObject& nodes = Find("TrafficNodes");
    size_t count = 0;
    for (Engine::GameObject* path : nodes.Children())
        for (Engine::GameObject* n : path->Children()) {
            ++count;
            EXPECT_EQ(n->Layer(), LayerNode);
            auto* s = n->GetComponent<Engine::SphereCollider>();
            ASSERT_NE(s, nullptr);
            EXPECT_TRUE(s->IsTrigger());
        }
    // The objects sit two levels down, one holder per path and then its points. An equal count
    // shows that no point was dropped or built twice.
    EXPECT_EQ(count, city.graph.nodes.size());
    // Every point and every junction entrance can be found by its path, where its position is the graph's.
    Engine::GameObject& root = Find("City");
    for (const GraphNode& n : city.graph.nodes) {
        Engine::GameObject* o = root.FindChild(NodeObjectPath(city.graph, n.id));
        ASSERT_NE(o, nullptr) << NodeObjectPath(city.graph, n.id);
        EXPECT_LT(glm::distance(o->GetTransform().Position(), n.position), 1e-3f);
    }
    for (const GraphJunction& j : city.graph.junctions)
        for (const JunctionEntrance& e : j.entrances)
            EXPECT_NE(root.FindChild(NodeObjectPath(city.graph, e.node)), nullptr) << j.name;
    auto& physics = *world->GetSystem<Engine::PhysicsWorld>();
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(LayerNode, 0));
    // What the vehicle spawner asks: the points within 100 m of the player start on the Node layer.
    Vec3 start = Find("PlayerInitPosition").GetTransform().Position();
    EXPECT_GT(physics.OverlapSphere(start, 100.0f, Engine::LayerBit(LayerNode)).size(), 20u);
}

TEST_F(CityScene, NavmeshComesFromTheBakedFile) {
    Engine::NavMesh* mesh = Mesh();
    ASSERT_NE(mesh, nullptr);
    auto* holder = world->FindObjectOfType<CityNavigation>();
    ASSERT_NE(holder, nullptr);
    // Having a mesh does not tell where it came from, so the flag on the scene's navigation
    // component is checked as well.
    EXPECT_TRUE(holder->loadedFromFile) << "expected " << NavmeshFileName(city)
                                        << " from the sc_city_navmesh build step";
}

TEST_F(CityScene, SpawnMarkersAndShopZonesStandOnTheNavmesh) {
    Engine::NavMesh* mesh = Mesh();
    ASSERT_NE(mesh, nullptr);
    for (const char* name : {"PlayerInitPosition", "HospitalSpawnPosition", "PoliceSpawnPosition", "GunShopZone",
                             "ClothesShopZone", "DressStand"}) {
        const Marker* m = city.FindMarker(name);
        ASSERT_NE(m, nullptr) << name;
        // The marker's own height is dropped, so the 1 m search starts at road level and is not
        // spent on height.
        Vec3 foot{m->position.x, 0.0f, m->position.z};
        Engine::NavMeshHit hit = mesh->SamplePosition(foot, 1.0f);
        EXPECT_TRUE(hit.hit) << name;
        EXPECT_EQ(hit.area, Engine::NavAreaWalkable) << name;
    }
    for (const Garage& g : city.garages) {
        // The zone is a box and its centre may lie well above the ground, so only x and z are
        // used.
        Vec3 zone = g.controlZone.centre;
        EXPECT_TRUE(mesh->SamplePosition({zone.x, 0.0f, zone.z}, 1.0f).hit) << g.name;
    }
    for (const TaxiSpotPlace& t : city.taxiSpots)
        EXPECT_TRUE(mesh->SamplePosition(t.waiterPosition, 1.0f).hit) << t.name;
}

// Where a downward ray from `above` metres over the point meets layer Ground; NaN when it meets nothing.
float GroundUnder(Engine::World& w, const Vec3& p, float above = 1.0f) {
    Engine::RaycastHit hit;
    auto& physics = w.GetOrAddSystem<Engine::PhysicsWorld>();
    // The ray starts `above` metres over the point and is 5 m longer than that, so it always ends
    // 5 m below the point. A miss gives NaN, which fails every EXPECT_NEAR, so callers need no
    // separate check for missing ground.
    if (!physics.Raycast(p + Vec3(0.0f, above, 0.0f), {0.0f, -1.0f, 0.0f}, hit, above + 5.0f,
                         Engine::LayerMask(1u) << LayerGround, Engine::QueryTriggers::Ignore))
        return std::nanf("");
    EXPECT_EQ(hit.collider->Owner().Layer(), LayerGround);
    return hit.point.y;
}

TEST_F(CityScene, PavementsStandAKerbAboveTheRoad) {
    auto& physics = world->GetOrAddSystem<Engine::PhysicsWorld>();
    // Every third street is sampled, at the middle of its length and on both sides.
    for (size_t k = 0; k < city.streets.size(); k += 3) {
        const Street& st = city.streets[k];
        SCOPED_TRACE(st.name);
        Polyline line(st.centreLine);
        // Half the road width is the distance from the centre line to the kerb. On a road 8 m wide
        // it is 4, so the samples below lie at 4.3 m on the pavement and at 3.7 m in the gutter.
        float s = line.Length() * 0.5f, hw = city.roadWidth * 0.5f;
        EXPECT_NEAR(GroundUnder(*world, line.PointAt(s)), 0.0f, 0.01f) << "road";
        for (float side : {-1.0f, 1.0f}) {
            EXPECT_NEAR(GroundUnder(*world, line.OffsetAt(s, side * (hw + 0.3f))), city.kerbHeight, 0.01f)
                << "just over the kerb";
            EXPECT_NEAR(GroundUnder(*world, line.OffsetAt(s, side * (hw + city.pavementWidth - 0.3f))), city.kerbHeight,
                        0.01f)
                << "back of the pavement";
            EXPECT_NEAR(GroundUnder(*world, line.OffsetAt(s, side * (hw - 0.3f))), 0.0f, 0.01f) << "gutter";
            // Along the road at ankle height, the kerb face stops the ray at the road's edge.
            Vec3 from = line.PointAt(s) + Vec3(0.0f, city.kerbHeight * 0.5f, 0.0f);
            // Both ends are at half the kerb's height, so the ray is level and can only be stopped
            // by the kerb's upright face. It starts on the centre line, which makes the hit
            // distance half the road width.
            Vec3 to = line.OffsetAt(s, side * (hw + 1.0f)) + Vec3(0.0f, city.kerbHeight * 0.5f, 0.0f);
            Engine::RaycastHit hit;
            ASSERT_TRUE(
                physics.Linecast(from, to, hit, Engine::LayerMask(1u) << LayerGround, Engine::QueryTriggers::Ignore));
            EXPECT_NEAR(hit.distance, hw, 0.05f);
        }
    }
}

TEST_F(CityScene, NothingOnThePavementsFloatsOrSinks) {
    for (const Prop& p : city.props) {
        // The ray starts 1 m over the prop and looks for layer Ground alone, so the result is the
        // surface the prop stands on, to be compared with its own height.
        float y = GroundUnder(*world, p.position);
        EXPECT_NEAR(y, p.position.y, 0.01f)
            << static_cast<int>(p.kind) << " at " << p.position.x << ", " << p.position.z;
    }
    for (const TaxiSpotPlace& t : city.taxiSpots) {
        EXPECT_NEAR(GroundUnder(*world, t.waiterPosition), t.waiterPosition.y, 0.01f) << t.name;
        EXPECT_NEAR(GroundUnder(*world, t.spotPosition), t.spotPosition.y, 0.01f) << t.name;
    }
    // Pickups hang half a metre over the surface: one placed at height 0.6 expects ground at 0.1.
    for (const PickupPlace& p : city.pickups) EXPECT_NEAR(GroundUnder(*world, p.position), p.position.y - 0.5f, 0.01f);
    // These heights come from the built objects, not from the layout's markers, so the scene
    // builder's placing is tested too.
    for (const char* name : {"PlayerInitPosition", "HospitalSpawnPosition", "PoliceSpawnPosition"})
        EXPECT_NEAR(GroundUnder(*world, Find(name).GetTransform().Position()), Find(name).GetTransform().Position().y,
                    0.01f)
            << name;
}

TEST_F(CityScene, RoadsAreArea3AndPavementsArea0) {
    Engine::NavMesh* mesh = Mesh();
    ASSERT_NE(mesh, nullptr);
    int road = 0;
    for (const GraphNode& n : city.graph.nodes) {
        Engine::NavMeshHit hit = mesh->SamplePosition(n.position, 1.0f);
        ASSERT_TRUE(hit.hit) << n.name;
        // The comparison adds 1 for a road hit, and the total must equal the number of nodes, so a
        // single node on another area fails the test.
        road += hit.area == Engine::NavAreaRoad;
    }
    EXPECT_EQ(road, static_cast<int>(city.graph.nodes.size()));
    // Halfway across each pavement of the first streets.
    for (size_t k = 0; k < 10; ++k) {
        // The loop indexes the streets directly, so the layout needs at least ten of them, each
        // with two or more points on its centre line.
        const Street& s = city.streets[k];
        Vec3 a = s.centreLine.front(), b = s.centreLine[1];
        // Swapping x and z and negating one turns the direction by a right angle in the ground
        // plane: (1, 0, 0) gives (0, 0, 1).
        Vec3 t = glm::normalize(b - a), left{-t.z, 0, t.x};
        // From the middle of the first segment the point moves out by half the road and half the
        // pavement. With widths of 8 and 3 that is 4 + 1.5 = 5.5 m.
        Vec3 p = (a + (b - a) * 0.5f) + left * (city.roadWidth * 0.5f + city.pavementWidth * 0.5f);
        Engine::NavMeshHit hit = mesh->SamplePosition(p, 0.5f);
        ASSERT_TRUE(hit.hit) << s.name;
        EXPECT_EQ(hit.area, Engine::NavAreaWalkable) << s.name;
    }
    // Nothing inside a building.
    const Building& b = city.buildings.back();
    // The search radius is small so that a query from the middle of the building does not reach
    // the walkable ground outside its walls.
    EXPECT_FALSE(mesh->SamplePosition({b.box.centre.x, 0.0f, b.box.centre.z}, 0.5f).hit) << b.name;
}

TEST_F(CityScene, PeopleCanWalkBetweenTheKeyPlaces) {
    Engine::NavMesh* mesh = Mesh();
    ASSERT_NE(mesh, nullptr);
    const char* places[] = {"HospitalSpawnPosition", "PoliceSpawnPosition", "PlayerInitPosition", "GunShopZone",
                            "ClothesShopZone"};
    for (const char* a : places)
        for (const char* b : places) {
            // The names are compared as text, so a place is never paired with itself and each pair
            // is tried in one direction only: five places give ten paths.
            if (std::string(a) >= b) continue;
            Vec3 pa = city.FindMarker(a)->position, pb = city.FindMarker(b)->position;
            pa.y = pb.y = 0.0f;
            // Only the walkable area is allowed, so a complete path has to cross streets at the
            // crossings and not over the open road.
            Engine::NavMeshPath path = mesh->CalculatePath(pa, pb, Engine::NavAreaBit(Engine::NavAreaWalkable));
            EXPECT_EQ(path.status, Engine::NavPathStatus::Complete) << a << " -> " << b;
            // No route can be shorter than the straight line between its ends; the half metre is
            // tolerance.
            EXPECT_GE(path.Length(), glm::distance(pa, pb) - 0.5f);
        }
}

TEST(CitySceneRuns, LoadsThroughTheSceneListTicksWithoutErrorsAndHashesAlikeTwice) {
    // The scene has to be in the registry before the loader can find it by build index or by name.
    RegisterCityScene();
    uint64_t hashes[3] = {};
    for (int run = 0; run < 3; ++run) {
        Engine::LogCapture log;
        // Each run has its own world made with the same argument, so nothing carries over from the
        // run before.
        Engine::World w(5);
        auto& loader = Engine::SceneLoader::Of(w);
        if (run == 0) {
            ASSERT_TRUE(loader.LoadScene(2));
        } else {
            // Asynchronously, as the menu's play button does: preparation steps over frames, then the build.
            auto op = loader.LoadSceneAsync("SmallCity (Simple)");
            ASSERT_NE(op, nullptr);
            // The limit of 20 ticks makes a load that never finishes fail at the assertion below
            // instead of hanging the test.
            for (int i = 0; i < 20 && !op->IsDone(); ++i) w.Tick(1.0f / 60.0f);
            ASSERT_TRUE(op->IsDone());
        }
        EXPECT_EQ(w.ActiveScene().Name(), "SmallCity (Simple)");
        // 600 steps of a sixtieth of a second are ten seconds of simulated time.
        for (int i = 0; i < 600; ++i) w.Tick(1.0f / 60.0f);  // what `smallcity --headless --ticks 600` runs
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
        EXPECT_NE(w.GetSystem<Engine::NavigationWorld>(), nullptr);
        hashes[run] = w.StateHash();
    }
    // Runs 1 and 2 load in the same way, so they must end in the same state. Run 0 loads directly,
    // without the ticks spent on loading, and its hash is not compared.
    EXPECT_EQ(hashes[1], hashes[2]);
}

}  // namespace
}  // namespace Content::City
