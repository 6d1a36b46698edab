/*
 * Keeps street traffic around the hero. A timed Check draws a vehicle group, finds a free traffic
 * node in a ring about him, builds a vehicle there and seats a pooled driver in it. Spawning
 * raises vehicleCount and bikeCount at once, while Recount, on a second timer, sets both from what
 * the scene really holds, because vehicles are removed elsewhere. The quality level sets the
 * limits and the ring, and the population scale multiplies the limits and the number of checks.
 * SpawnCarInFire is a separate way in that shares the node test and the building step but seats
 * nobody.
 */
#include "game/population/VehicleSpawner.h"

#include "game/ai/AIScanner.h"
#include "game/ai/AITransitions.h"
#include "game/ai/FreeWalkAIModule.h"
#include "game/ai/PoliceAIModule.h"
#include "game/ai/RescuerAIModule.h"
#include "game/ai/StreetVehicleAIModule.h"
#include "game/core/Health.h"
#include "game/core/Layers.h"
#include "game/core/Quality.h"
#include "game/core/Resetor.h"
#include "game/core/ServiceLocator.h"
#include "game/core/Tags.h"
#include "game/economy/TemplatesContainer.h"
#include "game/economy/VehicleTemplatesAsset.h"
#include "game/player/drivers/BikeDriver.h"
#include "game/player/drivers/CarDriver.h"
#include "game/population/Collaborators.h"
#include "game/population/DestroySceneObject.h"
#include "game/population/EnemyPooler.h"
#include "game/vehicles/AIVehicle.h"
#include "game/vehicles/Node.h"
#include "game/vehicles/NodeConnector.h"
#include "game/vehicles/TrafficNodes.h"
#include "game/vehicles/VehicleComponents.h"
#include "game/vehicles/VehicleStatus.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace App::Spawn {

using Pooling::EnemyPooler;
using Pooling::EnemyType;
using Vehicles::Node;
using Vehicles::NodeConnector;

namespace {

// Upper ends of the group draw in Check; the larger one applies while there is room for another
// bike.
constexpr int DrawWithBikes = 180;
constexpr int DrawWithoutBikes = 140;
// Tries that hit a node too near or a blocked one count too, so the search for a burning car's
// place always ends.
constexpr int MaxFireAttempts = 20;

// Height is left out, so a slope or a bridge does not change which neighbour counts as nearer.
float Horizontal(const Engine::Vec3& a, const Engine::Vec3& b) {
    return glm::length(Engine::Vec2(a.x - b.x, a.z - b.z));
}

// Turns about the vertical only, so a vehicle stands level even when the next node is higher. Two
// points above one another give no direction and fall back to world forward.
Engine::Quat Facing(const Engine::Vec3& from, const Engine::Vec3& to) {
    return Engine::LookRotation(
        Engine::SafeNormalize(Engine::Vec3(to.x - from.x, 0.0f, to.z - from.z), Engine::WorldForward()));
}

// Tags that keep a node from being used while anything carrying them is near.
bool Blocks(const Engine::GameObject& o) {
    static constexpr std::array<const char*, 6> tags = {Tags::Enemy,  Tags::Vehicle,         Tags::VehicleCollider,
                                                        Tags::Player, Tags::BicycleCollider, Tags::GyroboardCollider};
    for (const char* t : tags)
        if (o.CompareTag(t)) return true;
    return false;
}

}  // namespace

// Walks the running sums and takes the first band whose bound is not below r. If the first two
// probabilities were 60 and 10, a draw of 65 would pass the bound 60 and stop at 70, a SuperSport.
// What lies above the last bound is a police bike.
VehicleSpawner::Choice VehicleSpawner::ChooseGroup(float r) {
    struct Band {
        int upTo;  // inclusive bound of the running sum
        Group group;
        VehicleSpawnType type;
        EnemyType driver;
        bool motorbike;
    };
    // Each bound builds on the one before, so the bands must stay in this order; a changed
    // probability moves all the later bounds with it.
    static constexpr int a = NormalCarProbability, b = a + SuperSportProbability, c = b + PoliceProbability,
                         d = c + TaxiProbability, e = d + RescuerProbability, f = e + FiretruckProbability,
                         g = f + BikeProbability;
    static constexpr std::array<Band, 7> bands = {{
        {a, Group::Normal, VehicleSpawnType::Default, EnemyType::Civil, false},
        {b, Group::SuperSport, VehicleSpawnType::Default, EnemyType::Civil, false},
        {c, Group::Police, VehicleSpawnType::Police, EnemyType::Police, false},
        {d, Group::Taxi, VehicleSpawnType::Default, EnemyType::Civil, false},
        {e, Group::Ambulance, VehicleSpawnType::Ambulance, EnemyType::Rescuer, false},
        {f, Group::Firetruck, VehicleSpawnType::Firetruck, EnemyType::Civil, false},
        {g, Group::Bike, VehicleSpawnType::Default, EnemyType::Civil, true},
    }};
    for (const Band& band : bands)
        if (r <= static_cast<float>(band.upTo)) return {band.group, band.type, band.driver, band.motorbike};
    return {Group::PoliceBike, VehicleSpawnType::Police, EnemyType::Police, true};
}

// Gives 4 vehicles, 50 m and 1 bike at level 0; 7, 80 m and 2 at level 1; 18, 110 m and 3 at level
// 2. For an unknown level it returns false and leaves the three outputs as they were.
bool VehicleSpawner::TableFor(int quality, int& count, int& distance, int& bikes) {
    static constexpr int Counts[] = {4, 7, 18};
    if (!Quality::IsKnownLevel(quality)) return false;
    count = Counts[quality];
    distance = 50 + 30 * quality;
    bikes = quality + 1;
    return true;
}

void VehicleSpawner::OnCreate() { Initialize(); }

void VehicleSpawner::Initialize() {
    // SpawnCarInFire calls this too and may do so before OnCreate has run, so the set-up guards
    // itself against a second pass.
    if (initialized) return;
    initialized = true;
    if (auto* container = ServiceLocator::Get<TemplatesContainer>(false))
        vehicleTemplates = container->VehicleTemplates();
    trafficNodes = ServiceLocator::Get<Vehicles::TrafficNodes>(false);
    enemyPooler = ServiceLocator::Get<EnemyPooler>(false);
    Player();
    ApplyQuality();
}

// Called at creation and at the start of each check, which is how a newly stored level takes hold
// while the game runs. With an unknown level the earlier limits stay in force.
void VehicleSpawner::ApplyQuality() {
    const int level = Quality::Read();
    if (level == optimalNum) return;
    optimalNum = level;
    TableFor(level, maxVehicleCount, maxDistance, maxBikeCount);
}

void VehicleSpawner::OnStart() {
    checkTimer.FakeDone(CheckInterval);
    // The first recount comes a full interval after the start; until then the counts rest on what
    // the spawns themselves have added.
    vehicleCountTimer.Run(VehicleCountInterval);
}

// Searches again when the stored hero is gone or inactive, as after a change of character. The
// result may still be null, so callers have to test it.
Engine::GameObject* VehicleSpawner::Player() {
    Engine::GameObject* p = playerTransform.Get();
    if (!p || !p->ActiveInHierarchy()) {
        p = GetWorld().FindWithTag(Tags::Player);
        playerTransform = p;
    }
    return p;
}

EnemyPooler* VehicleSpawner::Pools() {
    EnemyPooler* pooler = enemyPooler.Get();
    if (!pooler) {
        pooler = ServiceLocator::Get<EnemyPooler>(false);
        enemyPooler = pooler;
    }
    return pooler;
}

// The component marks vehicles that belong to traffic: InstantiateVehicle adds it where a template
// lacks it. A burning car has it too, though switched off, and so counts as well.
bool VehicleSpawner::IsStreetVehicle(const Engine::GameObject& vehicle) {
    return vehicle.GetComponent<DestroySceneObject>() != nullptr;
}

// With level 1 and a scale of 3 the limits are 21 vehicles and 6 bikes.
int VehicleSpawner::Limit() const { return maxVehicleCount * Quality::PopulationScale(); }
int VehicleSpawner::BikeLimit() const { return maxBikeCount * Quality::PopulationScale(); }

// Starts from zero, since nothing in the spawner lowers the counts when a vehicle disappears.
// Until this has run, a removed vehicle still takes up a place under the limit.
void VehicleSpawner::Recount() {
    vehicleCount = 0;
    bikeCount = 0;
    for (Engine::GameObject* o : GetWorld().FindGameObjectsWithTag(Tags::Vehicle)) {
        if (!IsStreetVehicle(*o)) continue;
        ++vehicleCount;
        if (const auto* c = o->GetComponent<Vehicles::VehicleComponents>(); c && c->type == Vehicles::VehicleType::Bike)
            ++bikeCount;
    }
    maxVehiclesSeen = std::max(maxVehiclesSeen, vehicleCount);
}

void VehicleSpawner::OnFrame() {
    if (checkTimer.Done()) {
        checkTimer.Run(CheckInterval);
        // One Check places at most one vehicle, so the loop is what lets the spawn rate grow with
        // the scale.
        for (int i = 0; i < Quality::PopulationScale(); ++i) Check();  // a stress run at N times the rate
    }
    if (vehicleCountTimer.Done()) {
        vehicleCountTimer.Run(VehicleCountInterval);
        Recount();
    }
}

const std::vector<VehicleTemplateEntry>* VehicleSpawner::Templates(Group group) const {
    const VehicleTemplatesAsset* t = vehicleTemplates;
    if (!t) return nullptr;
    switch (group) {
        case Group::Normal: return &t->templates;
        case Group::SuperSport: return &t->superSportTemplates;
        case Group::Police: return &t->policeTemplates;
        case Group::Taxi: return &t->taxiTemplates;
        case Group::Ambulance: return &t->ambulanceTemplates;
        case Group::Firetruck: return &t->firetruckTemplates;
        // Both bike groups draw from the same templates; the spawn type and the driver tell them
        // apart.
        case Group::Bike:
        case Group::PoliceBike: return &t->bikeTemplates;
    }
    return nullptr;
}

bool VehicleSpawner::PoolHasDriver(EnemyType type) {
    EnemyPooler* pooler = Pools();
    if (!pooler) return false;
    switch (type) {
        case EnemyType::Police: return pooler->HasPolices();
        case EnemyType::Rescuer: return pooler->HasRescuers();
        default: return pooler->HasCiviles();
    }
}

// Draws first and tests afterwards, so a group that cannot be served now, for lack of a driver, a
// template or a node, costs this check its vehicle and is not replaced by another group.
void VehicleSpawner::Check() {
    ApplyQuality();
    Engine::Random& random = GetRandom();
    const float r = random.Range(0.0f, static_cast<float>(bikeCount < BikeLimit() ? DrawWithBikes : DrawWithoutBikes));
    const Choice choice = ChooseGroup(r);
    // The driver is asked for before the node search and the building, so that no vehicle is made
    // for which the pool has nobody left.
    if (vehicleCount >= Limit() || !PoolHasDriver(choice.driver)) return;
    const std::vector<VehicleTemplateEntry>* group = Templates(choice.group);
    if (!group || group->empty()) {
        NoteMissingOnce("A vehicle group of the catalogue", "its draws spawn nothing");
        return;
    }
    Node* node = nullptr;
    Engine::RaycastHit hit;
    if (!TryFindPosition(node, hit)) return;
    // The upper bound of the integer range is not drawn, so the index stays inside the list.
    const VehicleTemplateEntry& entry = (*group)[static_cast<size_t>(random.Range(0, static_cast<int>(group->size())))];
    Engine::GameObject* vehicle = InstantiateVehicle(entry.templateRef, choice.type, *node, hit);
    if (!vehicle) return;
    // Taken before the count goes up, so it shows how full the street was when the spawn was
    // allowed, a value below the limit of that moment.
    maxCountAtSpawn = std::max(maxCountAtSpawn, vehicleCount);
    if (choice.motorbike) ++bikeCount;
    if (choice.motorbike && choice.type == VehicleSpawnType::Default) {
        // A civilian rider never acts as police: the motorbike's police brain and scanner stay off.
        if (auto* scanner = vehicle->GetComponentInChildren<AI::AIScanner>(true)) scanner->SetEnabled(false);
    }
    ++vehicleCount;
    ++spawnedByGroup[static_cast<size_t>(choice.group)];
    if (Engine::GameObject* player = Player())
        closestSpawn =
            std::min(closestSpawn, glm::length(node->GetTransform().Position() - player->GetTransform().Position()));
}

// A node will do when nothing that blocks is near it and there is ground below it. On success hit
// holds the ground point on which the vehicle is built.
bool VehicleSpawner::ValidateNode(Node* node, Engine::RaycastHit& hit) {
    if (!node) return false;
    auto* physics = GetWorld().GetSystem<Engine::PhysicsWorld>();
    if (!physics) return false;
    const Engine::Vec3 at = node->GetTransform().Position();
    // The radius shrinks with the root of the scale, so the area kept free shrinks with the scale
    // itself: at 4 the radius is halved and the area is a quarter.
    physics->OverlapSphere(at, FreeRadius / std::sqrt(static_cast<float>(Quality::PopulationScale())), overlaps);
    for (Engine::Collider* c : overlaps) {
        Engine::GameObject& o = c->Owner();
        // The collider may sit on an untagged child of a person or vehicle, so the topmost object
        // is checked too.
        if (Blocks(o) || Blocks(o.Root())) return false;
    }
    // The node layer is masked out so that the ray does not stop at a node's own collider, and
    // triggers are ignored because a vehicle cannot stand on them. No hit within 100 m rejects the
    // node.
    return physics->Raycast(at, Engine::Vec3(0.0f, -1.0f, 0.0f), hit, 100.0f,
                            ~Engine::LayerMask(Layers::Mask(Layers::Node)), Engine::QueryTriggers::Ignore);
}

// Takes the first node in the listing that lies in the ring and passes ValidateNode, which need
// not be the nearest. At level 1 the ring ends at 80 m and begins at MinimalDistanceFactor times
// 80 m. NodeListRadius must reach at least as far as maxDistance, or the outer part of the ring is
// never listed.
bool VehicleSpawner::TryFindPosition(Node*& node, Engine::RaycastHit& hit) {
    node = nullptr;
    Engine::GameObject* player = Player();
    auto* physics = GetWorld().GetSystem<Engine::PhysicsWorld>();
    if (!player || !physics) return false;
    const Engine::Vec3 centre = player->GetTransform().Position();
    // The listing is copied: validating a node runs other overlaps into the shared list.
    const std::vector<Engine::Collider*> listed =
        physics->OverlapSphere(centre, NodeListRadius, Layers::Mask(Layers::Node), Engine::QueryTriggers::Include);
    const float outer = static_cast<float>(maxDistance);
    for (Engine::Collider* c : listed) {
        const float d = glm::length(c->GetTransform().Position() - centre);
        if (d < MinimalDistanceFactor * outer || d > outer) continue;
        Node* candidate = c->Owner().GetComponent<Node>();
        if (!candidate || !ValidateNode(candidate, hit)) continue;
        node = candidate;
        return true;
    }
    return false;
}

// Builds the vehicle at the ground point, works out its heading and sideways offset from the
// node's neighbours, then moves it to its final place and hands the route to its AIVehicle. A
// vehicle in fire leaves early, without the AI status and without a driver.
Engine::GameObject* VehicleSpawner::InstantiateVehicle(const Engine::TemplateRef& templateRef, VehicleSpawnType type,
                                                       Node& node, const Engine::RaycastHit& hit) {
    Engine::World& world = GetWorld();
    Engine::Vec3 at = hit.point + Engine::Vec3(0.0f, SpawnHeight, 0.0f);
    Engine::GameObject* vehicle = world.Instantiate(templateRef.path, at, Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (!vehicle) return nullptr;
    auto* ai = vehicle->GetComponent<Vehicles::AIVehicle>();
    NodeConnector* here = node.Owner().GetComponent<NodeConnector>();
    NodeConnector* previous = node.previousNodeConnector.Get();
    NodeConnector* next = node.nextNodeConnector.Get();
    Engine::Random& random = GetRandom();
    float lateral = 0.0f;
    Engine::Quat facing(1.0f, 0.0f, 0.0f, 0.0f);
    Vehicles::WayMove wayMove = Vehicles::WayMove::Right;
    const char* status = Vehicles::NodeStatePreviousPoint;
    NodeConnector* aim = next;
    if (node.mode == Vehicles::NodeModeTwoWay) {
        Engine::GameObject* player = Player();
        const Engine::Vec3 p = player ? player->GetTransform().Position() : at;
        // A missing neighbour counts as immensely far away, so the one that exists is taken as the
        // nearer.
        const float toPrevious = previous ? Horizontal(p, previous->GetTransform().Position()) : 1e9f;
        const float toNext = next ? Horizontal(p, next->GetTransform().Position()) : 1e9f;
        const bool nearPrevious = toPrevious < toNext;
        // The draw gives 0 or 1. With the hero nearer the previous node, 0 leads to the first
        // branch and 1 to the second; nearer the next node it is the other way round.
        const bool drawZero = random.Range(0, 2) == 0;
        if (nearPrevious == drawZero) {
            aim = previous;
            if (next) facing = Facing(at, next->GetTransform().Position());
        } else {
            wayMove = Vehicles::WayMove::Left;
            status = Vehicles::NodeStateNextPoint;
            aim = next;
            if (previous) facing = Facing(at, previous->GetTransform().Position());
        }
        // The offset follows the vehicle's own right, so two vehicles facing opposite ways at one
        // node end up on opposite sides of the road.
        lateral = node.widthDistance;
    } else {
        if (next) facing = Facing(at, next->GetTransform().Position());
        // Scatters vehicles over the middle half of a one-way road: a widthDistance of 4 gives an
        // offset between -2 and 2 m.
        lateral = 0.5f * random.Range(-node.widthDistance, node.widthDistance);
    }
    // Has to come after the heading is settled, because the sideways direction is taken from it.
    at += (facing * Engine::WorldRight()) * lateral;
    vehicle->GetTransform().SetPositionAndRotation(at, facing);
    if (ai) {
        ai->currentNodeConnector = here;
        ai->nextNodeConnector = aim;
        ai->wayMove = wayMove;
        ai->myStatus = status;
    } else {
        NoteMissingOnce("A spawned vehicle's street-driving brain", "it stands where it is placed");
    }
    auto* destroy = vehicle->GetComponent<DestroySceneObject>();
    // A template that brings its own component keeps the settings it came with; only an added one
    // is marked as a vehicle here.
    if (!destroy) {
        destroy = &vehicle->AddComponent<DestroySceneObject>();
        destroy->vehicle = true;
    }
    destroy->spawnedFrame = static_cast<int64_t>(GetTime().FrameCount());
    if (type == VehicleSpawnType::InFire) {
        destroy->SetEnabled(false);  // the wreck logic removes it, never the distance
        // Takes off half of the full health: a car with a maximum of 200 gets 100 damage.
        if (auto* health = vehicle->GetComponent<Util::Health>()) health->ApplyDamage(0.5f * health->maxHealth);
        return vehicle;
    }
    if (ai) ai->vehicleStatus = VehicleStatus::AI;
    SeatDriver(*vehicle, type);
    return vehicle;
}

// Takes a person from the pool, switches off what moves him on foot, ties a patrol car or
// ambulance to its crew and seats him. If the pool has nobody, the vehicle simply stays without a
// driver.
void VehicleSpawner::SeatDriver(Engine::GameObject& vehicle, VehicleSpawnType type) {
    EnemyPooler* pooler = Pools();
    auto* components = vehicle.GetComponent<Vehicles::VehicleComponents>();
    if (!pooler || !components) return;
    // A fire engine falls to the civilians here, in step with the driver that ChooseGroup names
    // for it; the two must agree, or Check tests the wrong pool.
    const EnemyType kind = type == VehicleSpawnType::Police      ? EnemyType::Police
                           : type == VehicleSpawnType::Ambulance ? EnemyType::Rescuer
                                                                 : EnemyType::Civil;
    Resetor* resetor = pooler->Pop(kind);
    if (!resetor) return;
    Engine::GameObject& person = resetor->Owner();
    person.GetTransform().SetPositionAndRotation(vehicle.GetTransform().Position(), vehicle.GetTransform().Rotation());
    auto* transitions = person.GetComponentInChildren<AI::AITransitions>(true);
    // Left on, the walking module and the navigation agent would go on steering a person who is
    // now sitting in a vehicle.
    if (auto* freeWalk = transitions ? transitions->freeWalkAIModule.Get() : nullptr) freeWalk->SetEnabled(false);
    if (auto* agent = person.GetComponent<Engine::NavMeshAgent>()) agent->SetEnabled(false);
    // A patrol car or an ambulance belongs to its crew: out of it, the crew's module goes back to it.
    if (transitions && type == VehicleSpawnType::Police) {
        if (auto* police = Engine::ComponentAs<AI::PoliceAIModule>(transitions->policeAIModule.Get()))
            police->myVehicle = components;
        else NoteMissingOnce("A policeman's police module", "his patrol car is driven as any car");
    } else if (transitions && type == VehicleSpawnType::Ambulance) {
        if (auto* rescuer = Engine::ComponentAs<AI::RescuerAIModule>(transitions->rescuerAIModule.Get()))
            rescuer->myVehicle = components;
        else NoteMissingOnce("A rescuer's module", "his ambulance is driven as any car");
    }
    // The street-driving module gets the first try. Only when it declines is the person's own bike
    // or car driver used, and if that is missing he goes back to the pool, so he is not left
    // standing inside the vehicle.
    if (AI::StreetVehicleAIModule::SeatIn(person, *components)) return;
    Player::AbstractVehicleDriver* driver = nullptr;
    if (components->type == Vehicles::VehicleType::Bike) driver = person.GetComponent<Player::BikeDriver>();
    else driver = person.GetComponent<Player::CarDriver>();
    if (!driver) {
        NoteMissingOnce("A pooled person's driver for a spawned vehicle", "the vehicle is driven by nobody");
        pooler->Push(resetor);
        return;
    }
    driver->RunDirectlySitting(components);
}

// Tries up to 20 random nodes for one at least minimalDistance from origin that is free and has
// ground below. The vehicle limit is not consulted, and the caller must expect null when no node
// fits.
Engine::GameObject* VehicleSpawner::SpawnCarInFire(const Engine::Vec3& origin, float minimalDistance) {
    Initialize();
    Vehicles::TrafficNodes* nodes = trafficNodes.Get();
    if (!nodes) nodes = ServiceLocator::Get<Vehicles::TrafficNodes>(false);
    trafficNodes = nodes;
    if (!nodes || !vehicleTemplates || vehicleTemplates->templates.empty()) return nullptr;
    Engine::Random& random = GetRandom();
    for (int attempt = 0; attempt < MaxFireAttempts; ++attempt) {
        Node* node = nodes->GetRandomNode();
        // No node at all means that further draws would fail too, so this ends the search, while
        // an unsuitable node just uses up one try.
        if (!node) return nullptr;
        if (glm::length(node->GetTransform().Position() - origin) < minimalDistance) continue;
        Engine::RaycastHit hit;
        if (!ValidateNode(node, hit)) continue;
        const auto& list = vehicleTemplates->templates;
        const VehicleTemplateEntry& entry = list[static_cast<size_t>(random.Range(0, static_cast<int>(list.size())))];
        Engine::GameObject* car = InstantiateVehicle(entry.templateRef, VehicleSpawnType::InFire, *node, hit);
        if (!car) continue;
        // The burning car takes up a place under the ordinary limit, so the regular checks place
        // one vehicle fewer while it exists.
        ++vehicleCount;
        return car;
    }
    return nullptr;
}

}  // namespace App::Spawn
