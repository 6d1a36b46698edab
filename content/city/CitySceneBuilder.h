#pragma once
// The city scene "SmallCity (Simple)", build position 2: the generated city as scene objects, with the
// colliders, renderers and baked navmesh, and the places the game needs as tagged marker objects.
//
// Object tree (names are stable; the game's builders attach their components to these objects):
//   City                      CityNavigation (the navmesh)
//     Ground                  layer Ground: the island's box collider; children draw the surfaces
//     Seabed, SeaWall k
//     Buildings/Building k    layer Climbable, box collider; "Hospital", "PoliceStation", "GunShop", ...
//     NotClimbZones/NotClimb k  tag "notClimb", trigger
//     Props/Lamp k            tag "Lamp"; Hydrant k, Bench k, Bin k, Mailbox k, Bollard k, Tree k
//     TrafficNodes/Path k/<point>   layer Node, small trigger sphere; entrance points are named "0".."3"
//     Junctions/Junction k    at the junction connector
//     Garages/Garage n        Doors (OpenedPositionMarker), Interior, ControlZone, VehicleSpawnPosition, walls
//     TaxiSpots/TaxiSpot k, HospitalSpot   WaiterSpawnPosition, SpotObject
//     Pickups/Money k, HealBox k, Armor k  tagged, trigger
//     Bitcoins/Bitcoin k      tag "coin", child "Coin" (tag "coin", trigger)
//     Markers/<name>          PlayerInitPosition, HospitalSpawnPosition, PoliceSpawnPosition, GunShopZone,
//                             ClothesShopZone, DressStand (wholeBodyCameraPosition, headCameraPosition),
//                             Helipad, HelicopterParking, HeliGroundCollider, KillZone k, Park, ...
//     PoliceHelicopterCircuit/Spline/Point k
#include "content/city/CityLayout.h"

#include "engine/core/World.h"

#include <string>

namespace Content::City {

inline constexpr const char* CitySceneName = "SmallCity (Simple)";
inline constexpr int CitySceneBuildIndex = 2;
// Physics layer of the "HeliGroundCollider" object: a slab over the whole island at HeliGroundHeight
// that keeps the flying helicopter out of the streets. Its box collider is built switched off and the
// layer ignores every layer: the helicopter enables the collider and lets its own layer hit this one.
inline constexpr int LayerHeliGround = 21;
inline constexpr float HeliGroundHeight = 14.0f;  // metres, top of that floor

// The object of a traffic point below the city root: "TrafficNodes/Path 3/Node 2" or, for a junction
// entrance, "TrafficNodes/Path 3/0" (for GameObject::FindChild).
std::string NodeObjectPath(const RoadGraph& graph, int node);

// Defines every tag the city uses (the game's tag table defines the same names).
void DefineCityTags();

// Builds the default city into the scene (the scene builder of "SmallCity (Simple)").
void BuildCityScene(Engine::Scene& scene);
// The same for any layout (tests).
void BuildCityScene(Engine::Scene& scene, const CityLayout& city);

// Registers "SmallCity (Simple)" at build position 2 with the scene registry. An asynchronous load
// generates the city and reads its navmesh in preparation steps (one frame each) before the builder runs.
void RegisterCityScene();

}  // namespace Content::City
