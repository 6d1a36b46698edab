/*
 * Turns a CityLayout into objects under one "City" root and registers the scene that does so. A
 * short-lived Builder works through the layout group by group, with a few helpers that place, draw
 * and give colliders, and ends by handing a navmesh to the world. RegisterCityScene adds
 * preparation steps that generate the default city and load its navmesh into a shared slot, which
 * the next build empties. Object names and child order carry meaning: NodeObjectPath and the
 * building signs depend on them.
 */
#include "content/city/CitySceneBuilder.h"

#include "content/city/CityGenerator.h"
#include "content/city/CityMeshes.h"
#include "content/city/CityNavigation.h"
#include "content/city/CityNavmesh.h"
#include "content/city/Pavements.h"

#include "game/core/DeadTrigger.h"
#include "game/core/Tags.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Tag.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/SceneRegistry.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Content::City {
namespace {

using Engine::GameObject;
using Engine::Material;
using Engine::PrimitiveType;
using Engine::Vec3;

// The tags of the game's table that the city puts on its objects.
const char* const CityTags[] = {App::Tags::PlayerInitPosition,
                                App::Tags::HospitalSpawnPosition,
                                App::Tags::PoliceSpawnPosition,
                                App::Tags::HeliGroundCollider,
                                App::Tags::Lamp,
                                App::Tags::NotClimb,
                                App::Tags::Coin,
                                App::Tags::Money,
                                App::Tags::HealBox,
                                App::Tags::Armor};

// A navmesh read by the scene's preparation step, handed to the next build of the default city.
CityNavmeshLoad& PreloadedNavmesh() {
    static CityNavmeshLoad slot;
    return slot;
}

// Holds references to the scene and the layout, so both must outlive Run. The objects it makes
// belong to the scene and stay after the Builder is gone.
class Builder {
public:
    Builder(Engine::Scene& target, const CityLayout& layout) : scene(target), city(layout) {}

    // Tags are defined before the first object is tagged, and root is made before the steps that
    // hang their groups under it. Navigation also needs root, since it adds its component there.
    void Run() {
        DefineCityTags();
        auto& physics = scene.GetWorld().GetOrAddSystem<Engine::PhysicsWorld>();
        // Traffic points are found by queries only; they never touch anything.
        for (int l = 0; l < 32; ++l) {
            physics.IgnoreLayerCollision(LayerNode, l, true);
            // The helicopter's floor is cut off from bodies on the 32 layers in the same way.
            physics.IgnoreLayerCollision(LayerHeliGround, l, true);
        }
        root = &scene.CreateObject("City");
        Sun();
        Ground();
        Buildings();
        Props();
        Traffic();
        Garages();
        TaxiSpots();
        Pickups();
        Bitcoins();
        Markers();
        HeliCircuit();
        Navigation();
    }

private:
    Engine::Scene& scene;
    const CityLayout& city;
    GameObject* root = nullptr;

    // Callers pass the layout's city coordinates whatever the parent is; Bitcoins, for one, gives
    // a coin and its parent the same point. The transform is therefore set after the object has
    // its parent. Yaw is in degrees.
    GameObject& Make(const std::string& name, GameObject* parent, const Vec3& position, float yaw = 0.0f,
                     int layer = LayerDefault) {
        GameObject& o = scene.CreateObject(name, parent);
        o.GetTransform().SetPositionAndRotation(position, Engine::EulerToQuat({0.0f, yaw, 0.0f}));
        o.SetLayer(layer);
        return o;
    }
    GameObject& Group(const std::string& name) { return Make(name, root, Vec3(0.0f)); }

    // Each call adds one more MeshRenderer, so an object can be put together from several shapes.
    // The offset is relative to the object, which lets one standing at its foot point draw its
    // parts higher up.
    static void Draw(GameObject& o, PrimitiveType type, const Vec3& scale, const Material& m,
                     const Vec3& offset = Vec3(0.0f)) {
        auto& r = o.AddComponent<Engine::MeshRenderer>(type, m);
        r.localScale = scale;
        r.localOffset = offset;
    }
    // Takes the full size, while CityBox stores half extents, so callers double them. The centre
    // is relative to the object, as for a lamp whose origin is at the foot of its post.
    static Engine::BoxCollider& Box(GameObject& o, const Vec3& size, bool trigger = false,
                                    const Vec3& centre = Vec3(0.0f)) {
        auto& c = o.AddComponent<Engine::BoxCollider>();
        c.SetSize(size);
        c.SetCenter(centre);
        if (trigger) c.SetIsTrigger(true);
        return c;
    }
    // A solid, drawn box object from a city box.
    GameObject& SolidBox(const std::string& name, GameObject* parent, const CityBox& b, int layer, const Material& m) {
        GameObject& o = Make(name, parent, b.centre, b.yaw, layer);
        Box(o, b.halfExtents * 2.0f);
        Draw(o, PrimitiveType::Box, b.halfExtents * 2.0f, m);
        return o;
    }
    // Makes a trigger box that is not drawn, on the default layer. Without a tag the object keeps
    // the one it was created with.
    GameObject& Zone(const std::string& name, GameObject* parent, const CityBox& b, const char* tag = nullptr) {
        GameObject& o = Make(name, parent, b.centre, b.yaw);
        if (tag) o.SetTag(tag);
        Box(o, b.halfExtents * 2.0f, true);
        return o;
    }

    void Sun() {
        // A clear day: the haze starts well past a street's length and the far side of the island stays visible.
        Engine::RenderSettings& look = Engine::RenderRegistry::Of(scene.GetWorld()).settings;
        // These settings belong to the world's renderer rather than to an object under root, so
        // removing the city's objects does not put them back.
        look.fogStart = 350.0f;
        look.fogEnd = 1600.0f;
        look.ambientColor = {0.45f, 0.46f, 0.5f};
        GameObject& sun = Make("Sun", root, {0.0f, 200.0f, 0.0f});
        // Make sets a yaw only, so the light's downward pitch of 58 degrees has to be set
        // afterwards.
        sun.GetTransform().SetRotation(Engine::EulerToQuat({58.0f, 20.0f, 0.0f}));
        sun.AddComponent<Engine::DirectionalLight>();
    }

    void Ground() {
        float h = city.halfSize;
        // The collider is 2 m thick and centred at y = -1, which puts its top at 0, the road
        // level.
        GameObject& ground = Make("Ground", root, {0.0f, -1.0f, 0.0f}, 0.0f, LayerGround);
        Box(ground, {2.0f * h, 2.0f, 2.0f * h});
        for (const SurfaceMesh& s : BuildSurfaceMeshes(city)) {
            // The mesh vertices already hold city coordinates, so these objects stay at the
            // origin; moving one would shift its surfaces away from the colliders.
            GameObject& o = Make(SurfaceKindName(s.kind), &ground, Vec3(0.0f), 0.0f, LayerGround);
            o.AddComponent<Engine::MeshRenderer>(s.mesh, s.material);
        }
        Kerbs(ground);
        // Centred at -41 and 2 m thick, the seabed has its top at y = -40. It reaches 300 m past
        // the island on each side, so whatever goes over the edge still lands on something.
        GameObject& seabed = Make("Seabed", root, {0.0f, -41.0f, 0.0f}, 0.0f, LayerGround);
        Box(seabed, {2.0f * h + 600.0f, 2.0f, 2.0f * h + 600.0f});
        for (size_t k = 0; k < city.seaWalls.size(); ++k)
            SolidBox(fmt::format("SeaWall {}", k), root, city.seaWalls[k], LayerDefault,
                     Material::Colored(0.66f, 0.64f, 0.60f));
    }

    // The raised pavements as one static mesh on layer Ground: their tops at kerb height and the kerb
    // faces down to the road, so a downward ray meets the pavement top and a body walking off the road
    // meets the kerb.
    void Kerbs(GameObject& ground) {
        std::vector<Vec3> vertices;
        std::vector<uint32_t> indices;
        // Gives each quad four vertices of its own and splits it along the a to c diagonal. The
        // second quad starts at base 4 and so adds the indices 4, 5, 6, 4, 6, 7.
        auto quad = [&](const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
            uint32_t base = static_cast<uint32_t>(vertices.size());
            vertices.insert(vertices.end(), {a, b, c, d});
            for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
        };
        for (const Surface& s : city.surfaces)
            if (s.kind == SurfaceKind::Pavement) quad(s.corners[0], s.corners[1], s.corners[2], s.corners[3]);
        const Vec3 up(0.0f, city.kerbHeight, 0.0f);
        // The kerb edge f.a to f.b is the lower one, at the foot of the face; adding up reaches
        // the pavement top. BuildSurfaceMeshes draws from the same faces, so what is seen and what
        // is hit stay together.
        for (const KerbFace& f : KerbFaces(city)) quad(f.a, f.b, f.b + up, f.a + up);
        // A city without pavements gets no kerb object instead of an empty collider.
        if (indices.empty()) return;
        GameObject& kerbs = Make("Kerbs", &ground, Vec3(0.0f), 0.0f, LayerGround);
        kerbs.AddComponent<Engine::MeshCollider>().SetMesh(std::move(vertices), std::move(indices));
    }

    void Buildings() {
        GameObject& group = Group("Buildings");
        for (const Building& b : city.buildings) {
            Material m = Material::Colored(b.colour.r, b.colour.g, b.colour.b);
            GameObject& o = SolidBox(b.name, &group, b.box, LayerClimbable, m);
            // A darker roof slab and a band of windows so the boxes read as buildings.
            float height = b.box.halfExtents.y * 2.0f;
            Vec3 size = b.box.halfExtents * 2.0f;
            // The slab is centred on the roof line, so half of its 0.4 m shows above it, and it
            // sticks out 0.15 m on each side. Offsets count from the middle of the building, hence
            // half the height.
            Draw(o, PrimitiveType::Box, {size.x + 0.3f, 0.4f, size.z + 0.3f},
                 Material::Colored(b.colour.r * 0.6f, b.colour.g * 0.6f, b.colour.b * 0.6f),
                 {0.0f, height * 0.5f, 0.0f});
            if (height > 5.0f && b.name != "Fountain") {
                Material glass = Material::Colored(0.25f, 0.32f, 0.40f);
                // Here y is the height above the building's foot, and the drawing offset takes off
                // half the height to count from its centre. A 10 m building gets bands at 3 and
                // 6.5 m; the next, at 10, is past the limit of 8.5.
                for (float y = 3.0f; y < height - 1.5f; y += 3.5f)
                    Draw(o, PrimitiveType::Box, {size.x + 0.06f, 1.2f, size.z + 0.06f}, glass,
                         {0.0f, y - height * 0.5f, 0.0f});
            }
        }
        // Signs on the fronts of the places the player looks for.
        for (size_t i = 0; i < city.buildings.size(); ++i) {
            const Building& b = city.buildings[i];
            if (b.use == BuildingUse::Plain || b.use == BuildingUse::Garage) continue;
            // Child i is building i because the loop above added one child per building in list
            // order. Adding anything else to this group before that, or skipping a building there,
            // would put signs on the wrong walls.
            GameObject* o = group.Children()[i];
            Vec3 h = b.box.halfExtents;
            // Picks the half extent that lies on the axis the front faces. The sign is 0.3 m thick
            // and its centre is 0.15 m off the wall, so its back touches the wall.
            float depth = std::abs(b.front.x) > 0.5f ? h.x : h.z;
            Vec3 wallCentre = b.front * (depth + 0.15f);
            // A front of (0,0,1) gives along (1,0,0), and the sign's size becomes (width, height,
            // 0.3). A front facing x swaps the roles of x and z.
            Vec3 along{std::abs(b.front.z), 0.0f, std::abs(b.front.x)};  // horizontal, along the front
            auto sign = [&](Vec3 offset, float width, float height, const Material& m) {
                Vec3 size = along * width + Vec3(0.0f, height, 0.0f) + (Vec3(1.0f) - along - Vec3(0, 1, 0)) * 0.3f;
                Draw(*o, PrimitiveType::Box, size, m, wallCentre + offset);
            };
            // Measured from the building's centre, this is 2 m below the roof.
            float top = h.y - 2.0f;
            switch (b.use) {
                case BuildingUse::Hospital: {
                    Material white = Material::Colored(0.95f, 0.95f, 0.95f), red = Material::Colored(0.85f, 0.1f, 0.1f);
                    red.emissive = {0.3f, 0.0f, 0.0f};
                    sign({0.0f, top - 1.0f, 0.0f}, 5.0f, 5.0f, white);
                    // The two red bars, one wide and one tall, make a cross. They sit 0.1 m
                    // further out than the white panel, so their faces do not lie in the same
                    // plane as its face.
                    sign(b.front * 0.1f + Vec3(0.0f, top - 1.0f, 0.0f), 4.0f, 1.2f, red);
                    sign(b.front * 0.1f + Vec3(0.0f, top - 1.0f, 0.0f), 1.2f, 4.0f, red);
                    break;
                }
                case BuildingUse::PoliceStation:
                    // The sign spans 80 percent of the longer side: half extents of 10 and 6 give
                    // a width of 16.
                    sign({0.0f, top, 0.0f}, 2.0f * std::max(h.x, h.z) * 0.8f, 1.5f,
                         Material::Colored(0.12f, 0.25f, 0.7f));
                    break;
                case BuildingUse::GunShop:
                    sign({0.0f, top, 0.0f}, 10.0f, 1.5f, Material::Colored(0.6f, 0.1f, 0.1f));
                    break;
                case BuildingUse::ClothesShop:
                    sign({0.0f, top, 0.0f}, 9.0f, 1.5f, Material::Colored(0.55f, 0.25f, 0.6f));
                    break;
                default: break;
            }
        }
        GameObject& zones = Group("NotClimbZones");
        for (size_t k = 0; k < city.notClimbZones.size(); ++k)
            Zone(fmt::format("NotClimb {}", k), &zones, city.notClimbZones[k], "notClimb");
    }

    void Props() {
        GameObject& group = Group("Props");
        // One running number per kind, indexed by the enum value, so the array must grow when
        // PropKind does. The names come out as Lamp 0, Lamp 1, Hydrant 0 and so on.
        int counts[7] = {};
        const Material metal = Material::Colored(0.30f, 0.31f, 0.33f);
        for (const Prop& p : city.props) {
            int& n = counts[static_cast<int>(p.kind)];
            switch (p.kind) {
                case PropKind::Lamp: {
                    GameObject& o = Make(fmt::format("Lamp {}", n++), &group, p.position, p.yaw);
                    o.SetTag("Lamp");
                    // The object stands at the foot point, so the box is raised by half its
                    // height; the props below do the same. Only the post can be hit: the arm and
                    // the glowing head have no collider.
                    Box(o, {0.25f, 6.0f, 0.25f}, false, {0.0f, 3.0f, 0.0f});
                    Draw(o, PrimitiveType::Box, {0.2f, 6.0f, 0.2f}, metal, {0.0f, 3.0f, 0.0f});
                    // The arm reaches out along the object's own z axis, so the prop's yaw decides
                    // which way the lamp hangs.
                    Draw(o, PrimitiveType::Box, {0.15f, 0.15f, 1.6f}, metal, {0.0f, 6.0f, 0.7f});
                    Material glow = Material::Colored(1.0f, 0.95f, 0.8f);
                    glow.emissive = {0.6f, 0.55f, 0.4f};
                    Draw(o, PrimitiveType::Box, {0.4f, 0.15f, 0.6f}, glow, {0.0f, 5.9f, 1.3f});
                    break;
                }
                case PropKind::Hydrant: {
                    GameObject& o = Make(fmt::format("Hydrant {}", n++), &group, p.position, p.yaw);
                    Box(o, {0.35f, 0.8f, 0.35f}, false, {0.0f, 0.4f, 0.0f});
                    // A cylinder's y scale is half the height of the collider it matches, here 0.4
                    // for 0.8, while a box takes the full height. The bin, the bollard and the
                    // tree trunk follow the same rule, so change both numbers together.
                    Draw(o, PrimitiveType::Cylinder, {0.3f, 0.4f, 0.3f}, Material::Colored(0.8f, 0.12f, 0.1f),
                         {0.0f, 0.4f, 0.0f});
                    break;
                }
                case PropKind::Bench: {
                    GameObject& o = Make(fmt::format("Bench {}", n++), &group, p.position, p.yaw);
                    Box(o, {1.8f, 0.9f, 0.6f}, false, {0.0f, 0.45f, 0.0f});
                    Draw(o, PrimitiveType::Box, {1.8f, 0.1f, 0.55f}, Material::Colored(0.55f, 0.38f, 0.22f),
                         {0.0f, 0.45f, 0.0f});
                    Draw(o, PrimitiveType::Box, {1.8f, 0.45f, 0.08f}, Material::Colored(0.55f, 0.38f, 0.22f),
                         {0.0f, 0.75f, -0.25f});
                    break;
                }
                case PropKind::Bin: {
                    GameObject& o = Make(fmt::format("Bin {}", n++), &group, p.position, p.yaw);
                    Box(o, {0.55f, 1.0f, 0.55f}, false, {0.0f, 0.5f, 0.0f});
                    Draw(o, PrimitiveType::Cylinder, {0.55f, 0.5f, 0.55f}, Material::Colored(0.2f, 0.35f, 0.22f),
                         {0.0f, 0.5f, 0.0f});
                    break;
                }
                case PropKind::Mailbox: {
                    GameObject& o = Make(fmt::format("Mailbox {}", n++), &group, p.position, p.yaw);
                    Box(o, {0.5f, 1.2f, 0.5f}, false, {0.0f, 0.6f, 0.0f});
                    Draw(o, PrimitiveType::Box, {0.5f, 1.2f, 0.5f}, Material::Colored(0.15f, 0.25f, 0.6f),
                         {0.0f, 0.6f, 0.0f});
                    break;
                }
                case PropKind::Bollard: {
                    GameObject& o = Make(fmt::format("Bollard {}", n++), &group, p.position, p.yaw);
                    Box(o, {0.25f, 0.9f, 0.25f}, false, {0.0f, 0.45f, 0.0f});
                    Draw(o, PrimitiveType::Cylinder, {0.22f, 0.45f, 0.22f}, metal, {0.0f, 0.45f, 0.0f});
                    break;
                }
                case PropKind::Tree: {
                    GameObject& o = Make(fmt::format("Tree {}", n++), &group, p.position, p.yaw);
                    // The collider covers the trunk; the crown is only drawn, and things pass
                    // through it.
                    Box(o, {0.5f, 4.0f, 0.5f}, false, {0.0f, 2.0f, 0.0f});
                    Draw(o, PrimitiveType::Cylinder, {0.45f, 2.0f, 0.45f}, Material::Colored(0.38f, 0.27f, 0.17f),
                         {0.0f, 2.0f, 0.0f});
                    Draw(o, PrimitiveType::Sphere, {4.0f, 3.6f, 4.0f}, Material::Colored(0.22f, 0.45f, 0.2f),
                         {0.0f, 5.2f, 0.0f});
                    break;
                }
            }
        }
    }

    void Traffic() {
        GameObject& nodes = Group("TrafficNodes");
        const RoadGraph& g = city.graph;
        for (const GraphPath& path : g.paths) {
            // The path's name is the middle part of what NodeObjectPath returns, and the node's
            // name is the last, so renaming or regrouping these objects breaks lookups by that
            // path.
            GameObject& p = Make(path.name, &nodes, Vec3(0.0f));
            for (int id : path.nodes) {
                // The ids in a path are used directly as indexes into g.nodes, so the node list
                // must not be reordered on its own.
                const GraphNode& n = g.nodes[static_cast<size_t>(id)];
                GameObject& o = Make(n.name, &p, n.position, 0.0f, LayerNode);
                // Face along the path, towards the next point.
                int towards = n.next >= 0 ? n.next : n.previous;
                Vec3 d = g.nodes[static_cast<size_t>(towards)].position - n.position;
                if (n.next < 0) d = -d;
                // The height difference is dropped, so a node turns about Y and does not tilt.
                o.GetTransform().SetRotation(
                    Engine::LookRotation(Engine::SafeNormalize({d.x, 0.0f, d.z}, Engine::WorldForward())));
                // The small trigger sphere is what a physics query finds; without it the node
                // would be a bare transform.
                auto& s = o.AddComponent<Engine::SphereCollider>();
                s.SetRadius(0.5f);
                s.SetIsTrigger(true);
            }
        }
        GameObject& junctions = Group("Junctions");
        // Unlike the path nodes, these get no collider, so a physics query on the node layer does
        // not return them.
        for (const GraphJunction& j : g.junctions) Make(j.name, &junctions, j.position, 0.0f, LayerNode);
    }

    void Garages() {
        GameObject& group = Group("Garages");
        const Material wall = Material::Colored(0.62f, 0.58f, 0.52f);
        for (const Garage& g : city.garages) {
            // Taking half the height off the shell's centre puts the garage's origin in the middle
            // of its floor.
            GameObject& o = Make(g.name, &group, g.shell.centre - Vec3(0.0f, g.shell.halfExtents.y, 0.0f), g.yaw);
            for (size_t k = 0; k < g.walls.size(); ++k)
                SolidBox(fmt::format("Wall {}", k), &o, g.walls[k], LayerClimbable, wall);
            // The door is built closed and, unlike the walls, is not on the climbable layer.
            SolidBox("Doors", &o, g.door, LayerDefault, Material::Colored(0.45f, 0.47f, 0.50f));
            // An empty object that keeps the point where the door stands when open, so that it can
            // be read from the scene without the layout.
            Make("OpenedPositionMarker", &o, g.doorOpenPosition, g.yaw);
            Zone("Interior", &o, g.interior);
            Zone("ControlZone", &o, g.controlZone);
            Make("VehicleSpawnPosition", &o, g.vehicleSpawnPosition, g.yaw);
        }
    }

    void TaxiSpots() {
        GameObject& group = Group("TaxiSpots");
        for (const TaxiSpotPlace& t : city.taxiSpots) {
            // The spot takes the yaw of its waiter, so both face the road.
            GameObject& o = Make(t.name, &group, t.spotPosition, t.waiterYaw);
            Make("WaiterSpawnPosition", &o, t.waiterPosition, t.waiterYaw);
            // Lifting the flat disc 5 cm keeps it from lying in the same plane as the ground at
            // the spot.
            GameObject& marker = Make("SpotObject", &o, t.spotPosition + Vec3(0.0f, 0.05f, 0.0f));
            Material m = Material::Colored(1.0f, 0.8f, 0.1f, 0.6f);
            m.emissive = {0.4f, 0.3f, 0.0f};
            Draw(marker, PrimitiveType::Cylinder, {3.0f, 0.03f, 3.0f}, m);
        }
    }

    void Pickups() {
        GameObject& group = Group("Pickups");
        // Indexed by PickupKind, so a new kind needs another slot here and a branch in the tag and
        // colour choices below, where whatever is neither money nor a heal box is treated as
        // armour.
        int counts[3] = {};
        for (const PickupPlace& p : city.pickups) {
            const char* tag = p.kind == PickupKind::Money     ? "Money"
                              : p.kind == PickupKind::HealBox ? "HealBox"
                                                              : "Armor";
            GameObject& o = Make(fmt::format("{} {}", tag, counts[static_cast<int>(p.kind)]++), &group, p.position);
            o.SetTag(tag);
            auto& s = o.AddComponent<Engine::SphereCollider>();
            // The trigger sphere is larger than the drawn box, so a pickup is touched a little
            // before the shapes meet.
            s.SetRadius(0.6f);
            s.SetIsTrigger(true);
            Vec3 colour = p.kind == PickupKind::Money     ? Vec3(0.2f, 0.75f, 0.25f)
                          : p.kind == PickupKind::HealBox ? Vec3(0.9f, 0.9f, 0.9f)
                                                          : Vec3(0.2f, 0.3f, 0.8f);
            Draw(o, PrimitiveType::Box, {0.5f, 0.35f, 0.35f}, Material::Colored(colour.r, colour.g, colour.b));
        }
    }

    void Bitcoins() {
        GameObject& group = Group("Bitcoins");
        for (size_t k = 0; k < city.coins.size(); ++k) {
            GameObject& o = Make(fmt::format("Bitcoin {}", k), &group, city.coins[k]);
            o.SetTag("coin");
            // The collector destroys the collider object's parent, so the collider sits on a child.
            GameObject& coin = Make("Coin", &o, city.coins[k]);
            coin.SetTag("coin");
            auto& s = coin.AddComponent<Engine::SphereCollider>();
            s.SetRadius(0.7f);
            s.SetIsTrigger(true);
            Material gold = Material::Colored(0.95f, 0.7f, 0.15f);
            gold.emissive = {0.3f, 0.2f, 0.0f};
            Draw(coin, PrimitiveType::Cylinder, {0.8f, 0.05f, 0.8f}, gold);
        }
    }

    void Markers() {
        GameObject& group = Group("Markers");
        GameObject* stand = nullptr;
        for (const Marker& m : city.markers) {
            // The camera places have to hang under the dress stand, which may come later in the
            // list, so they wait until the loop has found it.
            if (m.name == "DressStandWholeBodyCamera" || m.name == "DressStandHeadCamera") continue;
            // HeliCircuit makes the object for this marker.
            if (m.name == "PoliceHelicopterCircuit") continue;
            GameObject& o = Make(m.name, &group, m.position, m.yaw);
            // An empty tag in the layout means none, so SetTag is skipped.
            if (!m.tag.empty()) o.SetTag(m.tag);
            if (m.name == "DressStand") stand = &o;
            if (m.name == "HeliGroundCollider") {
                // The flying helicopter's floor on its own layer (see LayerHeliGround). Its collider starts
                // switched off so no query or body meets an invisible slab over the streets until the
                // helicopter takes it into use.
                o.SetLayer(LayerHeliGround);
                Box(o, m.zoneHalfExtents * 2.0f).SetEnabled(false);
            } else if (m.IsZone()) {
                // A marker with an x half extent of zero is a bare point and does not get here.
                // Searching for "KillZone" at position 0 only tests the start of the name, so
                // names with anything after it match too.
                Box(o, m.zoneHalfExtents * 2.0f, true);
                // The sea's kill zones kill whoever falls in (the hero, people).
                if (m.name.rfind("KillZone", 0) == 0) o.AddComponent<DeadTrigger>();
            }
        }
        // Without a stand the two camera markers produce no objects at all.
        if (stand) {
            for (const Marker& m : city.markers) {
                if (m.name == "DressStandWholeBodyCamera") Make("wholeBodyCameraPosition", stand, m.position, m.yaw);
                if (m.name == "DressStandHeadCamera") Make("headCameraPosition", stand, m.position, m.yaw);
            }
            Draw(*stand, PrimitiveType::Cylinder, {1.6f, 0.1f, 1.6f}, Material::Colored(0.5f, 0.3f, 0.55f),
                 {0.0f, 0.1f, 0.0f});
        }
    }

    void HeliCircuit() {
        // Without the marker the circuit's object goes 50 m above the city centre. The points do
        // not depend on it, since they carry their own city coordinates.
        const Marker* m = city.FindMarker("PoliceHelicopterCircuit");
        GameObject& circuit = Make("PoliceHelicopterCircuit", root, m ? m->position : Vec3(0.0f, 50.0f, 0.0f));
        GameObject& spline = Make("Spline", &circuit, circuit.GetTransform().Position());
        for (size_t k = 0; k < city.heliCircuit.size(); ++k) {
            const Vec3& p = city.heliCircuit[k];
            // The modulo joins the last point to the first: with four points, k = 3 looks at point
            // 0. An empty list never enters the loop, so there is no modulo by zero.
            const Vec3& q = city.heliCircuit[(k + 1) % city.heliCircuit.size()];
            // Each point faces the next one, but only the yaw is kept; a climb or drop between
            // them does not tilt the object.
            Make(fmt::format("Point {}", k), &spline, p,
                 Engine::QuatToEuler(Engine::LookRotation(Engine::SafeNormalize(q - p))).y);
        }
    }

    void Navigation() {
        CityNavmeshLoad load;
        CityNavmeshLoad& slot = PreloadedNavmesh();
        // Compares addresses, not contents: the preloaded mesh goes only to a build of the
        // DefaultCity object itself, and an equal copy loads its own. With an empty slot the
        // comparison is skipped, so building another layout does not generate the default city
        // just to compare.
        if (slot.mesh && &city == &DefaultCity()) load = std::move(slot);
        else load = LoadCityNavmesh(city);
        // Emptied whether it was used or not, so a preloaded mesh serves one build at most and a
        // later one loads again.
        slot = {};
        // Added before the mesh is checked, so the root carries the component even when loading
        // fails.
        auto& holder = root->AddComponent<CityNavigation>();
        if (!load.mesh) {
            Engine::Log::Error("City: the navmesh could not be loaded or baked; people will not walk.");
            return;
        }
        holder.loadedFromFile = load.source == NavmeshSource::File;
        scene.GetWorld().GetOrAddSystem<Engine::NavigationWorld>().SetNavMesh(std::move(load.mesh));
    }
};

}  // namespace

// Gives the place of a node's object below the "City" root, in the form TrafficNodes/path/node,
// matching the groups that Traffic makes. A node or path index out of range gives an empty string.
std::string NodeObjectPath(const RoadGraph& graph, int node) {
    if (node < 0 || node >= static_cast<int>(graph.nodes.size())) return {};
    const GraphNode& n = graph.nodes[static_cast<size_t>(node)];
    if (n.path < 0 || n.path >= static_cast<int>(graph.paths.size())) return {};
    return "TrafficNodes/" + graph.paths[static_cast<size_t>(n.path)].name + "/" + n.name;
}

void DefineCityTags() {
    for (const char* t : CityTags) Engine::Tag::Define(t);
}

// The Builder lives for this one statement.
void BuildCityScene(Engine::Scene& scene, const CityLayout& city) { Builder(scene, city).Run(); }

void BuildCityScene(Engine::Scene& scene) { BuildCityScene(scene, DefaultCity()); }

void RegisterCityScene() {
    Engine::SceneDefinition d;
    d.name = CitySceneName;
    d.buildIndex = CitySceneBuildIndex;
    d.builder = [](Engine::Scene& scene) { BuildCityScene(scene); };
    // The city is generated in a step of its own before the navmesh step asks for it; DefaultCity
    // keeps it, so the later calls cost nothing more.
    d.preparation.push_back([] { (void)DefaultCity(); });
    d.preparation.push_back([] {
        CityNavmeshLoad& slot = PreloadedNavmesh();
        // A mesh still waiting in the slot is kept, so preparing twice before a build does not
        // read the file again. If loading gives no mesh, the slot stays without one and the build
        // makes its own attempt.
        if (!slot.mesh) slot = LoadCityNavmesh(DefaultCity());
    });
    Engine::SceneRegistry::Register(std::move(d));
}

}  // namespace Content::City
