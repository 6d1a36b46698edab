/*
 * Gives the console and the state dump their view of the population. Count walks the tagged
 * objects afresh at each request, so the population command and the dump report figures made by
 * the same rules. The other commands act directly on the stored quality, the spawners or the
 * characters' Health. Services are looked up inside the callbacks rather than at registration, so
 * a command works with whatever the current scene holds and copes with a missing spawner or pool.
 */
#include "game/population/PopulationCommands.h"

#include "game/core/Health.h"
#include "game/core/ObjectsStateDump.h"
#include "game/core/Quality.h"
#include "game/core/Resetor.h"
#include "game/core/ServiceLocator.h"
#include "game/core/Tags.h"
#include "game/population/DestroySceneObject.h"
#include "game/population/EnemyPooler.h"
#include "game/population/HumanSpawner.h"
#include "game/population/VehicleSpawner.h"

#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/StateDump.h"
#include "engine/core/World.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace App::Spawn {

namespace {

struct Census {
    int people = 0;    // characters in play on foot or on a two-wheeler
    int vehicles = 0;  // street vehicles (tagged "Vehicle", cleared by distance)
    int police = 0;    // of the people, those from the police pool
    int riders = 0;    // of the people, those on a bicycle or gyroboard
};

// Police and riders are subsets of people, so the figures must not be added up: a policeman on
// foot raises people and police by one each.
Census Count(Engine::World& world) {
    Census c;
    auto* pools = ServiceLocator::Get<Pooling::EnemyPooler>(false);
    Pooling::HumanPooler* police = pools ? pools->policePooler.Get() : nullptr;
    for (Engine::GameObject* o : world.FindGameObjectsWithTag(Tags::Enemy)) {
        const Engine::GameObject& root = o->Root();
        // A character with a parent counts only if its topmost object is a bicycle or a gyroboard.
        // One parented under something else, such as a pool's holder, is left out by the next
        // line.
        const bool riding = o->Parent() && (root.CompareTag(Tags::Bicycle) || root.CompareTag(Tags::Gyroboard));
        if (o->Parent() && !riding) continue;
        ++c.people;
        if (riding) ++c.riders;
        // OwningItem takes a null item as not owned, so a character without a Resetor counts as a
        // person but not as police.
        if (police && police->OwningItem(o->GetComponent<Resetor>())) ++c.police;
    }
    for (Engine::GameObject* v : world.FindGameObjectsWithTag(Tags::Vehicle))
        if (VehicleSpawner::IsStreetVehicle(*v)) ++c.vehicles;
    return c;
}

}  // namespace

void RegisterPopulationCommands() {
    Engine::Console::Register({"quality", "N",
                               "stores the quality level \"Quality\" (0 low, 1 medium, 2 high); the spawners "
                               "follow at their next check",
                               [](Engine::ConsoleCall& c) {
                                   int level = 0;
                                   if (!c.Int(0, "N", level)) return false;
                                   // An unknown level is refused before Store, because the
                                   // spawners' quality tables have entries for 0 to 2 only.
                                   if (!Quality::IsKnownLevel(level))
                                       return c.Fail(fmt::format("level {} is not 0, 1 or 2", level));
                                   Quality::Store(level);
                                   c.Print(fmt::format("Quality {}", level));
                                   return true;
                               }});
    Engine::Console::Register({"population spawn", "on|off",
                               "lets the spawners place people and vehicles, or holds them (clearing goes on)",
                               [](Engine::ConsoleCall& c) {
                                   const std::string& v = c.Arg(0);
                                   if (v != "on" && v != "off") return c.Fail(fmt::format("'{}' is not on or off", v));
                                   auto* humans = ServiceLocator::Get<HumanSpawner>(false);
                                   auto* vehicles = ServiceLocator::Get<VehicleSpawner>(false);
                                   // One spawner is enough for the command to work; it fails only
                                   // when the scene has neither.
                                   if (!humans && !vehicles) return c.Fail("there is no spawner in this scene");
                                   if (humans) humans->SetEnabled(v == "on");
                                   if (vehicles) vehicles->SetEnabled(v == "on");
                                   c.Print(fmt::format("spawning {}", v));
                                   return true;
                               }});
    Engine::Console::Register(
        {"population kill", "N", "kills up to N people in play on foot, the nearest to the hero first",
         [](Engine::ConsoleCall& c) {
             int n = 0;
             if (!c.Int(0, "N", n)) return false;
             Engine::GameObject* hero = c.world.FindWithTag(Tags::Player);
             if (!hero) return c.Fail("there is no hero in this scene");
             // Distances are measured once, before anyone is killed, so the order cannot shift
             // while the deaths take effect.
             std::vector<std::pair<float, Util::Health*>> alive;
             for (Engine::GameObject* o : c.world.FindGameObjectsWithTag(Tags::Enemy)) {
                 auto* h = o->GetComponent<Util::Health>();
                 // A parented character is riding or out of play, and a dead one would use up a
                 // place in N without a new death.
                 if (o->Parent() || !h || h->Dead()) continue;
                 alive.emplace_back(glm::length(o->GetTransform().Position() - hero->GetTransform().Position()), h);
             }
             // Compares the distances alone; the default order of pairs would fall back on pointer
             // values at equal distances.
             std::sort(alive.begin(), alive.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
             int killed = 0;
             for (auto& [d, h] : alive) {
                 // N is an upper bound: with two people alive, 5 kills both and prints "2 killed",
                 // while 0 or a negative number kills nobody.
                 if (killed >= n) break;
                 h->Kill();
                 ++killed;
             }
             c.Print(fmt::format("{} killed", killed));
             return true;
         }});
    Engine::Console::Register(
        {"population", "", "prints the people and vehicles in play and the spawners' limits",
         [](Engine::ConsoleCall& c) {
             const Census n = Count(c.world);
             const auto* humans = ServiceLocator::Get<HumanSpawner>(false);
             // Without a HumanSpawner the limit prints as 0, which then means that there is no
             // spawner, not a limit of nobody.
             c.Print(fmt::format("people {} (police {}, riders {}) of {}; vehicles {}; quality {}, scale {}", n.people,
                                 n.police, n.riders, humans ? humans->Limit() : 0, n.vehicles, Quality::Read(),
                                 Quality::PopulationScale()));
             return true;
         }});
}

// Entries of a service that the scene lacks are left out of the dump instead of being written as
// zeros, so a reader can tell an absent spawner from one that has placed nobody.
void RegisterPopulationStateDump() {
    Engine::RegisterStateDump("population", [](Engine::World& world, Engine::StateDumpSink& out) {
        const Census n = Count(world);
        out.Set("population/people", n.people);
        out.Set("population/vehicles", n.vehicles);
        out.Set("population/police", n.police);
        out.Set("population/riders", n.riders);
        out.Set("population/quality", Quality::Read());
        out.Set("population/scale", Quality::PopulationScale());
        out.Set("population/objects", static_cast<int>(world.ActiveScene().ObjectCount()));
        if (auto* pools = ServiceLocator::Get<Pooling::EnemyPooler>(false)) {
            // A pool that is not set reads as 0. PooledCount drops destroyed items before it
            // counts, so the figure covers people who can still be handed out.
            auto pooled = [](Pooling::HumanPooler* p) { return p ? static_cast<int>(p->PooledCount()) : 0; };
            out.Set("population/pools/civil", pooled(pools->civilPooler.Get()));
            out.Set("population/pools/police", pooled(pools->policePooler.Get()));
            out.Set("population/pools/rescuer", pooled(pools->rescuerPooler.Get()));
        }
        // A distance that is not finite is written as -1, which no real distance can be, so the
        // dump holds an ordinary number.
        auto distance = [](float d) { return std::isfinite(d) ? static_cast<double>(d) : -1.0; };
        if (auto* humans = ServiceLocator::Get<HumanSpawner>(false)) {
            out.Set("population/spawned/people", humans->spawnedPeople);
            out.Set("population/closestSpawn/people", distance(humans->closestSpawn));
            out.Set("population/maxSeen/people", humans->maxPeopleSeen);
            out.Set("population/countAtSpawn/people", humans->maxCountAtSpawn);
            out.Set("population/limit/people", humans->Limit());
            out.Set("population/bodies/cleared", humans->bodiesCleared);
            out.Set("population/bodies/longestDead", humans->longestDead);
        }
        if (auto* vehicles = ServiceLocator::Get<VehicleSpawner>(false)) {
            int spawned = 0;
            // Sums the vehicles placed by the regular checks. Cars made by SpawnCarInFire raise
            // the vehicle count but no group's tally, so they are missing from this total.
            for (int k : vehicles->spawnedByGroup) spawned += k;
            out.Set("population/spawned/vehicles", spawned);
            out.Set("population/closestSpawn/vehicles", distance(vehicles->closestSpawn));
            out.Set("population/maxSeen/vehicles", vehicles->maxVehiclesSeen);
            out.Set("population/countAtSpawn/vehicles", vehicles->maxCountAtSpawn);
            out.Set("population/limit/vehicles", vehicles->Limit());
        }
    });
    ObjectsStateDump::AddFieldWriter(
        "spawnedFrame", [](const Engine::GameObject& object, const std::string& base, Engine::StateDumpSink& out) {
            // The field appears only on objects that carry the component and have a frame
            // recorded; frame 0 counts as recorded, a negative value does not.
            if (const auto* d = object.GetComponent<DestroySceneObject>(); d && d->spawnedFrame >= 0)
                out.Set(base + "spawnedFrame", static_cast<double>(d->spawnedFrame));
        });
}

}  // namespace App::Spawn
