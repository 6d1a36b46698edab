/*
 * Puts AI-driven cars with seated drivers on the city's road graph, moves the stuck ones elsewhere
 * and gathers statistics. Placement runs from FreeSpots, which picks clear path points, through
 * Spot, which turns a point into a lane position and heading, to SpawnCar, which builds car and
 * driver and hands the AI its route. The cars list is the shared state: SpawnCar fills it, Watch
 * updates it every frame and passes stuck cars to Recycle, Clear empties it and the state dump
 * sums it up. The TrafficNodes service must exist before placement, since FreeSpots finds nothing
 * without it. Commands and dump writers look the component up when they run, so registering them
 * needs no scene.
 */
#include "content/scenes/StreetTraffic.h"

#include "content/characters/PersonTemplates.h"
#include "content/city/CityGenerator.h"
#include "content/city/CityLayout.h"
#include "content/scenes/TrafficGraph.h"

#include "game/ai/StreetVehicleAIModule.h"
#include "game/core/ObjectsStateDump.h"
#include "game/core/ServiceLocator.h"
#include "game/core/Tags.h"
#include "game/player/drivers/CarDriver.h"
#include "game/population/VehicleSpawner.h"
#include "game/vehicles/AIVehicle.h"
#include "game/vehicles/Node.h"
#include "game/vehicles/NodeConnector.h"
#include "game/vehicles/TrafficNodes.h"
#include "game/vehicles/VehicleComponents.h"
#include "game/vehicles/WaysControl.h"

#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/StateDump.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace Content::Scenes {

using App::Vehicles::AIVehicle;
using App::Vehicles::Node;
using App::Vehicles::NodeConnector;
using Engine::Vec3;

// The sedan stands in the list twice, so a full round of seven placements brings two of them.
const char* const StreetCarTemplates[] = {"Vehicles/Sedan",    "Vehicles/Hatchback", "Vehicles/Taxi",
                                          "Vehicles/Pickup",   "Vehicles/Sedan",     "Vehicles/Van",
                                          "Vehicles/SportsCar"};
// Taken from the array itself, so a new template needs no second edit. It has to be computed here,
// because the header declares the array without its size.
const size_t StreetCarTemplateCount = sizeof(StreetCarTemplates) / sizeof(StreetCarTemplates[0]);

namespace {

// Height is left out, so a car body whose origin sits above the road still measures by its
// distance on the ground.
float FlatDistance(const Vec3& a, const Vec3& b) { return glm::length(Vec3(a.x - b.x, 0.0f, a.z - b.z)); }

// Distance in the ground plane from p to the segment ab.
float SegmentDistance(const Vec3& p, const Vec3& a, const Vec3& b) {
    const Vec3 ab(b.x - a.x, 0.0f, b.z - a.z), ap(p.x - a.x, 0.0f, p.z - a.z);
    const float len2 = glm::dot(ab, ab);
    // t is where p falls along ab, clamped so that points past an end measure to that end; a
    // segment of no length gives 0 instead of a division by zero. With a (0,0), b (10,0) and p
    // (13,4), t is 130/100, clamped to 1, and the distance is that of (3,4), which is 5.
    const float t = len2 > 0.0f ? std::clamp(glm::dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(ap - ab * t);
}

// A path point's connector is written as path/point, because the point's name alone does not tell
// which path it is on. A junction's connector has no node set and gives just its object's name;
// null gives an empty string.
std::string ConnectorName(const NodeConnector* c) {
    if (!c) return {};
    if (const Node* n = c->node.Get()) return n->parentPath + "/" + c->Owner().Name();
    return c->Owner().Name();
}

}  // namespace

// The layout is set before any car is placed, as OffRoadDistance reports 0 without it. A count of
// 0, which Clear leaves behind, places nothing.
void StreetTraffic::OnStart() {
    layout = &City::DefaultCity();
    if (count > 0) PlaceCars(count);
}

// Works out where a car starts at a point and which way it faces, without changing anything. It
// fails when nothing is linked in the chosen direction, or when the point has no connector of its
// own, since SetRoute needs both ends. The outputs are written only on success.
bool StreetTraffic::Spot(Node& node, bool towardsNext, Vec3& at, Engine::Quat& facing) const {
    const NodeConnector* next = (towardsNext ? node.nextNodeConnector : node.previousNodeConnector).Get();
    if (!next || !node.Owner().GetComponent<NodeConnector>()) return false;
    const Vec3 p = node.GetTransform().Position(), q = next->GetTransform().Position();
    const Vec3 along = Engine::SafeNormalize(Vec3(q.x - p.x, 0.0f, q.z - p.z), Engine::WorldForward());
    // The heading turned a quarter to the right in the ground plane: heading (0,0,1) gives
    // (1,0,0). Because it follows the heading, cars going opposite ways from one point start on
    // opposite sides of the path line, 7 m apart with the default offset of 3.5.
    const Vec3 right(along.z, 0.0f, -along.x);
    at = Vec3(p.x, 0.0f, p.z) + right * laneOffset;
    facing = Engine::LookRotation(along);
    return true;
}

// Points the AI from this node to its neighbour; SpawnCar and Recycle share it, so new and moved
// cars start from the same route state. The last connector is cleared because a recycled car would
// otherwise keep a link to the place it left. Note that the status carries the opposite word to
// the direction: heading for the next point sets NodeStatePreviousPoint.
void StreetTraffic::SetRoute(AIVehicle& ai, Node& node, bool towardsNext) {
    ai.currentNodeConnector = node.Owner().GetComponent<NodeConnector>();
    ai.lastNodeConnector = nullptr;
    ai.nextNodeConnector = (towardsNext ? node.nextNodeConnector : node.previousNodeConnector).Get();
    ai.wayMove = towardsNext ? App::Vehicles::WayMove::Right : App::Vehicles::WayMove::Left;
    ai.myStatus = towardsNext ? App::Vehicles::NodeStatePreviousPoint : App::Vehicles::NodeStateNextPoint;
    ai.waysActive = false;
}

// Null means no car was made. A template lacking AIVehicle or VehicleComponents still returns its
// object, but that object gets no route or driver and never enters the cars list, so neither Watch
// nor Clear touches it.
Engine::GameObject* StreetTraffic::SpawnCar(const std::string& templatePath, Node& node, bool towardsNext,
                                            const std::string& name) {
    Vec3 at;
    Engine::Quat facing;
    if (!Spot(node, towardsNext, at, facing)) return nullptr;
    Engine::World& world = GetWorld();
    Engine::GameObject* car = world.Instantiate(templatePath, at, facing);
    if (!car) return nullptr;
    car->SetName(name);
    auto* ai = car->GetComponent<AIVehicle>();
    auto* vc = car->GetComponent<App::Vehicles::VehicleComponents>();
    if (!ai || !vc) {
        Engine::Log::Warning("Traffic: '{}' is not a street car; left parked.", templatePath);
        return car;
    }
    SetRoute(*ai, node, towardsNext);
    // The driver is a person of the street: pulled out, he reacts as any pedestrian would.
    if (Engine::GameObject* person = world.Instantiate(Characters::CivilianTemplatePath, at, facing)) {
        person->SetName(name + " Driver");
        // A person who cannot be seated is removed at once, or he would be left standing at the
        // very spot where the car is.
        if (!App::AI::StreetVehicleAIModule::SeatIn(*person, *vc)) {
            Engine::Log::Warning("Traffic: '{}' could not be seated in '{}'.", person->Name(), name);
            world.Destroy(person);
        }
    }
    // Set after the route, so the AI has a target when it takes over. A car whose driver could not
    // be seated is still switched to AI and watched.
    ai->vehicleStatus = VehicleStatus::AI;
    Watched w;
    w.ai = ai;
    // Left at its default of zero, the first Watch would add the whole way from the world's origin
    // to the car's driven metres.
    w.lastPosition = at;
    cars.push_back(w);
    return car;
}

// Filters the points, shuffles them, sorts them if a place is given, then walks the list and keeps
// each point that is clear of everything taken so far. As earlier points win, the order decides
// which spots survive. The result is empty when the scene has no TrafficNodes service.
std::vector<Node*> StreetTraffic::FreeSpots(const Vec3* around) {
    std::vector<Node*> free;
    auto* service = App::ServiceLocator::Get<App::Vehicles::TrafficNodes>(false);
    if (!service) return free;
    Engine::World& world = GetWorld();
    Engine::Random& random = GetRandom();
    // Free spots: points inside a path (not a junction's entrance), clear of standing vehicles and of the
    // cars placed so far, in a random order (nearest first when asked for a place).
    std::vector<Node*> candidates;
    for (const auto& h : service->nodes)
        if (Node* node = h.Get(); node && !node->firistNode && !node->lastNode) candidates.push_back(node);
    // A Fisher-Yates shuffle, which relies on Range leaving out its upper bound: with i at 3, slot
    // 2 is swapped with slot 0, 1 or 2.
    for (size_t i = candidates.size(); i > 1; --i)
        std::swap(candidates[i - 1], candidates[static_cast<size_t>(random.Range(0, static_cast<int>(i)))]);
    // The stable sort keeps the shuffled order among points at equal distance, so ties still fall
    // at random.
    if (around)
        std::stable_sort(candidates.begin(), candidates.end(), [&](const Node* a, const Node* b) {
            return FlatDistance(a->GetTransform().Position(), *around) <
                   FlatDistance(b->GetTransform().Position(), *around);
        });
    std::vector<Vec3> taken;
    for (Engine::GameObject* v : world.FindGameObjectsWithTag(App::Tags::Vehicle))
        taken.push_back(v->GetTransform().Position());
    if (Engine::GameObject* hero = world.FindWithTag(App::Tags::Player))
        taken.push_back(hero->GetTransform().Position());
    for (Node* node : candidates) {
        const Vec3 p = node->GetTransform().Position();
        // The larger of the two distances applies to everything in the list. With the defaults of
        // 20 and 12, a point 15 m from a parked vehicle is refused as well.
        const bool clear = std::none_of(taken.begin(), taken.end(), [&](const Vec3& t) {
            return FlatDistance(t, p) < std::max(minSpacing, clearOfVehicles);
        });
        if (!clear) continue;
        free.push_back(node);
        // An accepted point blocks its neighbours: of points at 0, 15 and 30 m along a road,
        // visited in that order with 20 m spacing, the first and third remain.
        taken.push_back(p);
    }
    return free;
}

// The spots are gathered once for the whole batch, which is enough because FreeSpots has already
// spaced them from each other. The result is below n when the spots run out.
int StreetTraffic::PlaceCars(int n, const Vec3* around) {
    if (n <= 0) return 0;
    Engine::Random& random = GetRandom();
    int placed = 0;
    for (Node* node : FreeSpots(around)) {
        if (placed >= n) break;
        const bool towardsNext = random.Range(0, 2) == 0;
        // The counter runs over the component's whole life, so a later call carries on with the
        // cycle and the names: after 18 cars the next is "TrafficCar 19" with index 18 % 7 = 4, a
        // sedan.
        const char* path = StreetCarTemplates[static_cast<size_t>(spawned) % StreetCarTemplateCount];
        // A failed spot uses up neither a number nor a template; the next spot tries the same
        // ones.
        if (!SpawnCar(path, *node, towardsNext, fmt::format("TrafficCar {}", spawned + 1))) continue;
        ++spawned;
        ++placed;
    }
    return placed;
}

// Moves the existing car instead of replacing it, so its driver and its driven metres stay with
// it. On false nothing has changed, the stuck time included, so Watch tries again at a later
// check.
bool StreetTraffic::Recycle(Watched& w) {
    AIVehicle* ai = w.ai.Get();
    if (!ai) return false;
    // Nearest free spot to nothing in particular: the random order of the free spots, far from the hero.
    Engine::GameObject* hero = GetWorld().FindWithTag(App::Tags::Player);
    for (Node* node : FreeSpots(nullptr)) {
        const bool towardsNext = GetRandom().Range(0, 2) == 0;
        Vec3 at;
        Engine::Quat facing;
        if (!Spot(*node, towardsNext, at, facing)) continue;
        // Measured from the lane position the car would get, not from the point itself. Without a
        // hero any free spot will do.
        if (hero && FlatDistance(hero->GetTransform().Position(), at) < recycleDistance) continue;
        ai->GetTransform().SetPositionAndRotation(at, facing);
        if (auto* rb = ai->Owner().GetComponent<Engine::Rigidbody>()) {
            // Moving the transform does not stop the body, which would carry its old motion into
            // the new place. It is woken because a body that has stood this long may be asleep.
            rb->SetVelocity(Vec3(0.0f));
            rb->SetAngularVelocity(Vec3(0.0f));
            rb->WakeUp();
        }
        SetRoute(*ai, *node, towardsNext);
        // The AI's own timers start afresh; with the stuck time still above the limit, the next
        // check would move the car again.
        ai->RearGear = false;
        ai->waitingTime = 0.0f;
        ai->stopTimer = 0.0f;
        ai->stuckTime = 0.0f;
        // Keeps the jump out of the driven metres. Dropping the hold matters too, because a car
        // suddenly more than 10 m from where it was held would count as released by its signal.
        w.lastPosition = at;
        w.held = false;
        ++recycled;
        return true;
    }
    return false;
}

// Zeroing the count first means that a call before the first frame also stops the initial
// placement. Entries whose car is already gone are dropped without being counted.
int StreetTraffic::Clear() {
    count = 0;
    int removed = 0;
    for (Watched& w : cars) {
        AIVehicle* ai = w.ai.Get();
        if (!ai) continue;
        auto* vc = ai->Owner().GetComponent<App::Vehicles::VehicleComponents>();
        // The driver is a separate object and has to be destroyed as well. If the hero has taken
        // the wheel he is spared, and only the car goes.
        if (Engine::GameObject* driver = vc ? vc->driver.Get() : nullptr;
            driver && !driver->CompareTag(App::Tags::Player))
            GetWorld().Destroy(driver);
        GetWorld().Destroy(&ai->Owner());
        ++removed;
    }
    cars.clear();
    return removed;
}

float StreetTraffic::OffRoadDistance(const Vec3& position) const {
    if (!layout) return 0.0f;
    const float half = layout->roadWidth * 0.5f;
    // Each junction counts as a square of the city's road width, aligned with the axes: a width of
    // 14 m accepts offsets up to 7 m on both x and z. Anything inside is on the road, whatever the
    // streets say.
    for (const City::GraphJunction& j : layout->graph.junctions)
        if (std::fabs(position.x - j.position.x) <= half && std::fabs(position.z - j.position.z) <= half) return 0.0f;
    float nearest = 1e9f;
    // Every piece of every centre line is tried, less half that street's own width. On a 14 m
    // street, 9 m from the line gives 2 m past the kerb, while 5 m gives -2, which the final max
    // turns into 0.
    for (const City::Street& s : layout->streets)
        for (size_t k = 1; k < s.centreLine.size(); ++k)
            nearest =
                std::min(nearest, SegmentDistance(position, s.centreLine[k - 1], s.centreLine[k]) - s.width * 0.5f);
    return std::max(0.0f, nearest);
}

void StreetTraffic::OnFrame() { Watch(); }

// Runs in two passes. The first updates each AI car's distance, hold and road state and may
// recycle it; the second counts queues, and comes afterwards because it needs every car's hold
// flag up to date. Cars no longer driven by the AI are skipped in the first pass but stay in the
// list.
void StreetTraffic::Watch() {
    const float dt = GetTime().DeltaTime();
    // Recycling and the queue count share this tenth-frame beat, as they too are costly to run for
    // every car each frame.
    const bool check = (++frameCounter % 10) == 0;  // the road test every tenth frame
    for (Watched& w : cars) {
        AIVehicle* ai = w.ai.Get();
        if (!ai || ai->vehicleStatus != VehicleStatus::AI) continue;
        const Vec3 p = ai->GetTransform().Position();
        // Adds up the small step of each frame, so this is the length of the path driven and not
        // the straight distance from the start.
        w.driven += FlatDistance(p, w.lastPosition);
        w.lastPosition = p;
        maxStuck = std::max(maxStuck, ai->stuckTime);
        if (ai->stuckTime > recycleAfter && check) {
            // A signal's red ends unless its junction is too far from the hero to run; a car the hero blocks
            // is his to deal with.
            Engine::GameObject* hero = GetWorld().FindWithTag(App::Tags::Player);
            // With no hero the distance is made huge, which passes both tests below, so any car
            // stuck long enough is recycled.
            const float fromHero = hero ? FlatDistance(hero->GetTransform().Position(), p) : 1e9f;
            // The distance is measured from the car and not from its junction, hence the 30 m
            // taken off the range. For a range of 300 m, a car held at a light 280 m away counts
            // as frozen, while one held at 200 m is left to wait for its green.
            const bool frozenSignal = fromHero > App::Vehicles::WaysControl::PlayerRange - 30.0f;
            if ((!ai->trafficStop || frozenSignal) && fromHero > heroBlockDistance) {
                Recycle(w);
                // The position read above is out of date once the car has moved, so the hold and
                // road tests must not run on it.
                continue;
            }
        }
        // A hold counts once, when it begins, and ends only when the signal has let go and the car
        // is more than 10 m from where it stopped. A car that creeps 4 m and is stopped again is
        // still in the same hold.
        if (ai->trafficStop && !w.held) {
            w.held = true;
            w.heldAt = p;
            ++signalHolds;
        } else if (w.held && !ai->trafficStop && FlatDistance(p, w.heldAt) > 10.0f) {
            w.held = false;
            ++signalReleases;
        }
        if (check) {
            const float off = OffRoadDistance(p);
            worstOffRoad = std::max(worstOffRoad, off);
            // Half a car's width past the kerb: its wheels are up on the pavement.
            if (off > 1.0f && !w.offRoad) {
                // This flag is never cleared, not even by Recycle, so the total counts cars and
                // not the times they strayed.
                w.offRoad = true;
                ++offRoadCars;
            }
        }
    }
    // The pass below compares each held car with all the others, so it too waits for the tenth
    // frame.
    if (!check) return;
    for (const Watched& w : cars) {
        const AIVehicle* lead = w.ai.Get();
        if (!lead || !w.held) continue;
        const Vec3 lp = lead->GetTransform().Position(), fwd = lead->GetTransform().Forward();
        int queue = 0;
        for (const Watched& o : cars) {
            const AIVehicle* f = o.ai.Get();
            if (!f || f == lead) continue;
            const Vec3 d = f->GetTransform().Position() - lp;
            const auto* rb = f->Owner().GetComponent<Engine::Rigidbody>();
            // Below 1 m/s counts as standing, which allows for creeping; a car without a body
            // counts as standing too.
            const bool standing = !rb || glm::length(rb->Velocity()) < 1.0f;
            // A negative dot product puts the car behind the leader: with the leader at the origin
            // facing +z, a car at z = -8 gives -8. The heading test, about 45 degrees, leaves out
            // oncoming traffic near -1 and crossing traffic near 0.
            if (standing && glm::dot(d, fwd) < 0.0f && glm::length(d) < 30.0f &&
                glm::dot(f->GetTransform().Forward(), fwd) > 0.7f)
                ++queue;
        }
        maxQueue = std::max(maxQueue, queue);
    }
    (void)dt;
}

void BuildStreetTraffic(Engine::Scene& scene, int count) {
    Engine::GameObject* services = scene.GetWorld().FindByName("Services");
    Engine::GameObject& o = scene.CreateObject("StreetTraffic", services);
    // Setting the count after adding the component is in time, because OnStart reads it only at
    // the first frame.
    o.AddComponent<StreetTraffic>().count = count;
}

void RegisterTrafficCommands() {
    Engine::Console::Register({"traffic spawn", "[N]",
                               "places N more street cars with drivers (default 1), nearest the hero first",
                               [](Engine::ConsoleCall& c) {
                                   int n = 1;
                                   // A missing argument keeps the default of 1; one that is not a
                                   // number ends the command before anything is placed.
                                   if (c.Has(0) && !c.Int(0, "N", n)) return false;
                                   if (n < 1 || n > 100) return c.Fail("N must be 1..100");
                                   auto* traffic = App::ServiceLocator::Get<StreetTraffic>(false);
                                   if (!traffic) return c.Fail("there is no street traffic in this scene");
                                   Engine::GameObject* hero = c.world.FindWithTag(App::Tags::Player);
                                   // Without a hero, the spots nearest the world's origin come
                                   // first.
                                   const Vec3 around = hero ? hero->GetTransform().Position() : Vec3(0.0f);
                                   const int placed = traffic->PlaceCars(n, &around);
                                   c.Print(fmt::format("{} street cars placed", placed));
                                   // Placing fewer than asked for is still a success; only none at
                                   // all is a failure.
                                   return placed > 0 ? true : c.Fail("no free spot on the road graph");
                               }});
    Engine::Console::Register({"traffic car", "TEMPLATE PATH POINT next|previous [NAME]",
                               "places one street car with a driver at a traffic point ('Path 3' 'Node 2'), heading to "
                               "its next or previous point",
                               [](Engine::ConsoleCall& c) {
                                   auto* traffic = App::ServiceLocator::Get<StreetTraffic>(false);
                                   if (!traffic) return c.Fail("there is no street traffic in this scene");
                                   Engine::GameObject* point = FindTrafficPoint(c.world, c.Arg(1), c.Arg(2));
                                   Node* node = point ? point->GetComponent<Node>() : nullptr;
                                   // A junction name also ends up here: FindTrafficPoint returns
                                   // its object, but that carries a connector and no Node.
                                   if (!node) return c.Fail("no traffic point '" + c.Arg(1) + "/" + c.Arg(2) + "'");
                                   if (c.Arg(3) != "next" && c.Arg(3) != "previous")
                                       return c.Fail("direction must be next or previous");
                                   const std::string name =
                                       c.Has(4) ? c.Arg(4) : "TrafficCar " + c.Arg(1) + " " + c.Arg(2);
                                   // The car joins the watched list like any other, but does not
                                   // advance the counter behind the template cycle and the
                                   // numbered names.
                                   if (!traffic->SpawnCar(c.Arg(0), *node, c.Arg(3) == "next", name))
                                       return c.Fail("could not place '" + c.Arg(0) + "' there");
                                   c.Print(name + " placed");
                                   return true;
                               }});
    Engine::Console::Register({"traffic clear", "",
                               "takes every street car and its driver out of the city (and places none at the start)",
                               [](Engine::ConsoleCall& c) {
                                   auto* traffic = App::ServiceLocator::Get<StreetTraffic>(false);
                                   if (!traffic) return c.Fail("there is no street traffic in this scene");
                                   // Nor does the traffic spawner bring any.
                                   if (auto* spawner = App::ServiceLocator::Get<App::Spawn::VehicleSpawner>(false))
                                       spawner->SetEnabled(false);
                                   c.Print(fmt::format("{} street cars taken out", traffic->Clear()));
                                   return true;
                               }});
    Engine::Console::Register(
        {"traffic debug", "on|off", "shows or hides the road graph's debug view", [](Engine::ConsoleCall& c) {
             if (c.Arg(0) != "on" && c.Arg(0) != "off") return c.Fail("say on or off");
             if (!SetTrafficDebugView(c.world, c.Arg(0) == "on")) return c.Fail("there is no road graph in this scene");
             return true;
         }});
}

void RegisterTrafficStateDump() {
    App::ObjectsStateDump::AddFieldWriter(
        "traffic", [](const Engine::GameObject& o, const std::string& base, Engine::StateDumpSink& out) {
            const auto* ai = o.GetComponent<AIVehicle>();
            if (!ai) return;
            if (const NodeConnector* c = ai->nextNodeConnector.Get()) out.Set(base + "node", ConnectorName(c));
            else out.SetNull(base + "node");
            out.Set(base + "brake", ai->AIBrake);
            out.Set(base + "stuck", ai->stuckTime);
            out.Set(base + "trafficStop", ai->trafficStop);
            // The gear alone sets backingUp; reversing also needs the stop timer to have reached
            // ReverseAfter, so the first can be true while the second is still false.
            out.Set(base + "reversing", ai->RearGear && ai->stopTimer >= AIVehicle::ReverseAfter);
            out.Set(base + "backingUp", ai->RearGear);
            out.Set(base + "honks", ai->honks);
            out.Set(base + "lane", ai->widthDistance);
            out.Set(base + "steer", ai->AISteer);
            out.Set(base + "targetAngle", ai->targetAngle);
        });
    Engine::RegisterStateDump("signals", [](Engine::World& world, Engine::StateDumpSink& out) {
        for (const App::Vehicles::WaysControl* w : world.FindObjectsOfType<App::Vehicles::WaysControl>()) {
            if (!w->TCActive) continue;
            const std::string base = "signals/" + w->Owner().Name() + "/";
            out.Set(base + "phase", w->TrafficNumber);
            std::string entrances;
            // Writes one signal mode per entrance, four at most, with a dash where no node is
            // connected: modes 1, 3, none and 3 give "1,3,-,3".
            for (size_t s = 0; s < 4 && s < static_cast<size_t>(w->ways); ++s) {
                const Node* n = w->waysConnected[s].Get();
                if (!entrances.empty()) entrances += ",";
                entrances += n ? std::to_string(n->trafficMode) : "-";
            }
            out.Set(base + "entrances", entrances);
        }
    });
    Engine::RegisterStateDump("traffic", [](Engine::World&, Engine::StateDumpSink& out) {
        const auto* t = App::ServiceLocator::Get<StreetTraffic>(false);
        if (!t) return;
        int driving = 0;
        // The -1 marks that no car has been seen yet, and is written out as 0 if none is. Cars
        // that drove 120 and 80 m give 0.2 for drivenKm and 80 for leastDriven.
        float least = -1.0f, total = 0.0f;
        for (const StreetTraffic::Watched& w : t->cars) {
            const AIVehicle* ai = w.ai.Get();
            if (!ai) continue;
            // A car taken over from the AI drops out of this number but still counts in the total
            // number of cars and in the metres driven.
            if (ai->vehicleStatus == VehicleStatus::AI) ++driving;
            total += w.driven;
            least = least < 0.0f ? w.driven : std::min(least, w.driven);
        }
        out.Set("traffic/cars", static_cast<int>(t->cars.size()));
        out.Set("traffic/driving", driving);
        out.Set("traffic/drivenKm", total / 1000.0f);
        out.Set("traffic/leastDriven", std::max(0.0f, least));
        out.Set("traffic/maxStuck", t->maxStuck);
        out.Set("traffic/worstOffRoad", t->worstOffRoad);
        out.Set("traffic/offRoadCars", t->offRoadCars);
        out.Set("traffic/signalHolds", t->signalHolds);
        out.Set("traffic/signalReleases", t->signalReleases);
        out.Set("traffic/maxQueue", t->maxQueue);
        out.Set("traffic/recycled", t->recycled);
    });
}

}  // namespace Content::Scenes
