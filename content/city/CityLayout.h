#pragma once
// The generated city as plain data: streets, surfaces, buildings, street furniture, the road graph and
// the places the game needs. The scene builder turns it into objects; the navmesh bake reads its surfaces.
// Units are metres and degrees; the city is centred on the origin with Y up.
#include "content/city/RoadGraph.h"

#include "game/core/Layers.h"

#include "engine/core/MathUtil.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Content::City {

// Bumped whenever the generator's output for a given seed changes (keys the baked navmesh).
inline constexpr uint32_t GeneratorVersion = 5;
inline constexpr uint64_t DefaultCitySeed = 20260223;

// Physics layers and navigation areas the city uses.
inline constexpr int LayerDefault = App::Layers::Default;
inline constexpr int LayerNode = App::Layers::Node;
inline constexpr int LayerClimbable = App::Layers::Climbable;
inline constexpr int LayerGround = App::Layers::Ground;
inline constexpr int AreaWalkable = 0;  // pavements, crossings, plazas, park
inline constexpr int AreaRoad = 3;

// An upright box turned about Y.
struct CityBox {
    Engine::Vec3 centre{0.0f};
    Engine::Vec3 halfExtents{0.5f};
    float yaw = 0.0f;  // degrees
};

enum class SurfaceKind : uint8_t { Ground, Pavement, Road, Junction, Crossing, LaneMark, Grass, Water, Helipad };

// A flat quad of the ground (corners counter-clockwise seen from above).
struct Surface {
    SurfaceKind kind = SurfaceKind::Ground;
    Engine::Vec3 corners[4];
};

// A road between two junctions (or around a bend): its centre line and width.
struct Street {
    std::string name;
    std::vector<Engine::Vec3> centreLine;  // at road height, from junction centre to junction centre
    float width = 13.0f;                   // metres, kerb to kerb
    int fromJunction = -1, toJunction = -1;
    int graphPath = -1;  // the traffic path laid along it
};

enum class BuildingUse : uint8_t { Plain, Hospital, PoliceStation, GunShop, ClothesShop, Garage };

struct Building {
    std::string name;
    BuildingUse use = BuildingUse::Plain;
    CityBox box;  // the whole volume; walls are climbable
    Engine::Vec3 colour{0.7f};
    bool notClimb = false;  // a trigger tagged "notClimb" surrounds its walls
    int block = -1;
    int standsOn = -1;         // a tower on the roof of this building (index), or -1 on the ground
    Engine::Vec3 front{0.0f};  // unit, horizontal: the side facing its street (special buildings), else zero
};

enum class PropKind : uint8_t { Lamp, Hydrant, Bench, Bin, Mailbox, Tree, Bollard };

struct Prop {
    PropKind kind = PropKind::Lamp;
    Engine::Vec3 position{0.0f};  // foot point on the ground
    float yaw = 0.0f;
    bool breakable = false;  // street furniture that vehicles and kicks knock over
};

// A named place with a tag of the game's table ("" for none). Zones are trigger volumes.
struct Marker {
    std::string name;
    std::string tag;
    Engine::Vec3 position{0.0f};
    float yaw = 0.0f;
    Engine::Vec3 zoneHalfExtents{0.0f};  // zero for a point marker
    bool IsZone() const { return zoneHalfExtents.x > 0.0f; }
};

struct Garage {
    int number = 0;  // garage slot 0..3
    std::string name;
    CityBox shell;                     // outer volume
    std::vector<CityBox> walls;        // back, sides and roof (climbable)
    CityBox door;                      // closed door slab
    Engine::Vec3 doorOpenPosition{0};  // where the door stands open (its track's far end)
    CityBox interior;                  // trigger volume inside
    CityBox controlZone;               // trigger volume in front of the doors
    Engine::Vec3 vehicleSpawnPosition{0};
    float yaw = 0.0f;  // facing out of the doors
};

struct TaxiSpotPlace {
    std::string name;
    Engine::Vec3 spotPosition{0};    // the visible marker at the kerb
    Engine::Vec3 waiterPosition{0};  // where the customer stands, on the pavement
    float waiterYaw = 0.0f;          // facing the road
    bool hospital = false;
};

enum class PickupKind : uint8_t { Money, HealBox, Armor };

struct PickupPlace {
    PickupKind kind = PickupKind::Money;
    Engine::Vec3 position{0};
    int value = 0;  // dollars, money only
};

struct CityLayout {
    uint64_t seed = 0;
    float halfSize = 0.0f;  // the island spans [-halfSize, halfSize] in x and z
    float roadWidth = 13.0f;
    float pavementWidth = 4.0f;
    float nodeHeight = 0.5f;   // traffic points above the road
    float kerbHeight = 0.15f;  // pavement tops above the carriageway (road level is y = 0)

    std::vector<float> roadLinesX, roadLinesZ;  // centre lines of the grid
    std::vector<Street> streets;
    std::vector<Surface> surfaces;
    std::vector<Building> buildings;
    std::vector<CityBox> notClimbZones;
    std::vector<Prop> props;
    std::vector<Garage> garages;
    std::vector<TaxiSpotPlace> taxiSpots;
    std::vector<PickupPlace> pickups;
    std::vector<Engine::Vec3> coins;        // the bitcoins
    std::vector<Marker> markers;            // shops, spawn positions, helipad, kill zones, ...
    std::vector<Engine::Vec3> heliCircuit;  // closed loop (last point joins the first)
    std::vector<CityBox> seaWalls;          // the low wall round the island
    RoadGraph graph;

    const Marker* FindMarker(const std::string& name) const;
};

// Every field in a fixed order, so two layouts can be compared byte for byte.
std::vector<uint8_t> SerializeLayout(const CityLayout& layout);
uint64_t LayoutHash(const CityLayout& layout);

}  // namespace Content::City
