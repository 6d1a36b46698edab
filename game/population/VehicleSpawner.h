#pragma once
// Scene service that keeps street vehicles around the player: every 0.7 s it draws a group of the vehicle
// catalogue by weight (ordinary cars 60, sports cars 5, police 20, taxis 15, ambulances 20, fire trucks 20,
// motorbikes 30 and police motorbikes 10; the motorbike weights only while fewer motorbikes than allowed
// are out), and while fewer vehicles are in play than the quality level allows and the group's driver
// pool has somebody, it creates one of the group's templates on a free traffic node between 0.67 and 1.0
// times the spawn radius from the player and seats a pooled driver in it. Counts are estimates: +1 per
// spawn, recounted by tag every 2.6 s. It also makes the fire job's burning cars.
//
// By "Quality" 0, 1, 2: 4, 7, 18 vehicles, radius 50, 80, 110 m, 1, 2, 3 motorbikes; other levels keep
// the fields' values. The level is read again at every check; the population scale multiplies the
// counts. Nodes are listed within 100 m of the player whatever the radius, so at quality 2 the ring
// beyond 100 m is never used.
//
// On a two-way road the lane draw is an integer in [0, 2) (0 or 1, even odds): the vehicle drives
// towards the node's next point when (the draw is 0) equals (the player is nearer the previous point),
// so either direction is equally likely wherever the player stands.
//
// Cost: a check is one sphere overlap of 100 m on the node layer, then per candidate node a 20 m overlap
// and a ray down, until one passes; the recount walks the objects tagged "Vehicle".
#include "game/core/DurationTimer.h"
#include "game/population/VehicleSpawnType.h"

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/physics/RaycastHit.h"

#include <limits>
#include <vector>

namespace Engine {
class Collider;
class GameObject;
}  // namespace Engine
namespace App {
class VehicleTemplatesAsset;
struct VehicleTemplateEntry;
}  // namespace App
namespace App::Vehicles {
class Node;
class TrafficNodes;
}  // namespace App::Vehicles
namespace App::Spawn::Pooling {
class EnemyPooler;
enum class EnemyType : int;
}  // namespace App::Spawn::Pooling

namespace App::Spawn {

class VehicleSpawner : public Engine::Component {
public:
    static constexpr float CheckInterval = 0.7f;         // seconds between spawn checks
    static constexpr float VehicleCountInterval = 2.6f;  // seconds between recounts
    // Weights of the draw.
    static constexpr int NormalCarProbability = 60;
    static constexpr int SuperSportProbability = 5;
    static constexpr int PoliceProbability = 20;
    static constexpr int TaxiProbability = 15;
    static constexpr int RescuerProbability = 20;
    static constexpr int FiretruckProbability = 20;
    static constexpr int BikeProbability = 30;
    static constexpr int PoliceBikeProbability = 10;
    static constexpr float NodeListRadius = 100.0f;        // metres around the player where nodes are listed
    static constexpr float MinimalDistanceFactor = 0.67f;  // of maxDistance
    static constexpr float FreeRadius = 20.0f;             // metres around a node kept free
    static constexpr float SpawnHeight = 0.5f;             // metres above the road

    int maxVehicleCount = 15;
    int maxBikeCount = 2;
    Engine::Handle<Pooling::EnemyPooler> enemyPooler;
    Engine::Handle<Engine::GameObject> playerTransform;
    const VehicleTemplatesAsset* vehicleTemplates = nullptr;  // owned by the scene's TemplatesContainer
    Engine::Handle<Vehicles::TrafficNodes> trafficNodes;
    DurationTimer checkTimer;
    DurationTimer vehicleCountTimer;
    int vehicleCount = 0;
    int bikeCount = 0;
    int optimalNum = -1;
    int maxDistance = 110;  // metres, outer spawn radius

    // A group of the draw: which catalogue list, as what, and whose driver.
    enum class Group { Normal, SuperSport, Police, Taxi, Ambulance, Firetruck, Bike, PoliceBike };
    struct Choice {
        Group group = Group::Normal;
        VehicleSpawnType type = VehicleSpawnType::Default;
        Pooling::EnemyType driver;
        bool motorbike = false;
    };
    // The group a draw r in [0, 180) falls in (each bound inclusive).
    static Choice ChooseGroup(float r);
    // The quality table; false (fields kept) for levels outside it.
    static bool TableFor(int quality, int& count, int& distance, int& bikes);

    // How many vehicles and motorbikes may be in play now (the level's counts times the population scale).
    int Limit() const;
    int BikeLimit() const;
    // Street vehicles in play (tagged "Vehicle" and cleared by distance: what the spawners made), and the
    // motorbikes among them. Cars parked in the scene as scenery do not count against the limit.
    void Recount();
    static bool IsStreetVehicle(const Engine::GameObject& vehicle);

    // The first node listed within 100 m of the player at 0.67..1.0 x maxDistance that passes
    // ValidateNode; `hit` is the road under it.
    bool TryFindPosition(Vehicles::Node*& node, Engine::RaycastHit& hit);
    // Nobody and no vehicle within 20 m, and road under it.
    bool ValidateNode(Vehicles::Node* node, Engine::RaycastHit& hit);
    // Creates the vehicle on the node: lane and direction, status AI and a pooled driver (InFire: burning,
    // no driver, never cleared by distance). None when the template is unknown.
    Engine::GameObject* InstantiateVehicle(const Engine::TemplateRef& templateRef, VehicleSpawnType type,
                                           Vehicles::Node& node, const Engine::RaycastHit& hit);
    // A burning, driverless ordinary car on a random node at least minimalDistance metres from origin, or
    // none after 20 unsuitable nodes.
    Engine::GameObject* SpawnCarInFire(const Engine::Vec3& origin, float minimalDistance);

    // Of everything spawned so far, by group (for the dump and tests).
    std::vector<int> spawnedByGroup = std::vector<int>(8, 0);
    // Watch figures since the scene loaded: the nearest a spawn's node lay to the player (m) and the
    // largest recount.
    float closestSpawn = std::numeric_limits<float>::infinity();
    int maxVehiclesSeen = 0;
    int maxCountAtSpawn = -1;  // the largest count (estimate) a spawn was made under; below the limit

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    // One check as the timer runs it (for tests and the console).
    void Check();

private:
    void Initialize();
    void ApplyQuality();
    Engine::GameObject* Player();
    Pooling::EnemyPooler* Pools();
    const std::vector<VehicleTemplateEntry>* Templates(Group group) const;
    bool PoolHasDriver(Pooling::EnemyType type);
    void SeatDriver(Engine::GameObject& vehicle, VehicleSpawnType type);
    std::vector<Engine::Collider*> overlaps;
    bool initialized = false;
};

}  // namespace App::Spawn
