#include "game/population/PopulationCommands.h"

#include "game/core/ObjectsStateDump.h"
#include "game/core/Quality.h"
#include "game/core/Resetor.h"
#include "game/core/ServiceLocator.h"
#include "game/core/Tags.h"
#include "game/population/DestroySceneObject.h"
#include "game/population/EnemyPooler.h"
#include "game/population/HumanSpawner.h"

#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/StateDump.h"
#include "engine/core/World.h"

#include <fmt/format.h>

namespace App::Spawn {

namespace {

struct Census {
    int people = 0;    // characters in play on foot or on a two-wheeler
    int vehicles = 0;  // objects tagged "Vehicle"
    int police = 0;    // of the people, those from the police pool
    int riders = 0;    // of the people, those on a bicycle or gyroboard
};

Census Count(Engine::World& world) {
    Census c;
    auto* pools = ServiceLocator::Get<Pooling::EnemyPooler>(false);
    Pooling::HumanPooler* police = pools ? pools->policePooler.Get() : nullptr;
    for (Engine::GameObject* o : world.FindGameObjectsWithTag(Tags::Enemy)) {
        const Engine::GameObject& root = o->Root();
        const bool riding = o->Parent() && (root.CompareTag(Tags::Bicycle) || root.CompareTag(Tags::Gyroboard));
        if (o->Parent() && !riding) continue;
        ++c.people;
        if (riding) ++c.riders;
        if (police && police->OwningItem(o->GetComponent<Resetor>())) ++c.police;
    }
    c.vehicles = static_cast<int>(world.FindGameObjectsWithTag(Tags::Vehicle).size());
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
                                   if (!Quality::IsKnownLevel(level))
                                       return c.Fail(fmt::format("level {} is not 0, 1 or 2", level));
                                   Quality::Store(level);
                                   c.Print(fmt::format("Quality {}", level));
                                   return true;
                               }});
    Engine::Console::Register(
        {"population", "", "prints the people and vehicles in play and the spawners' limits",
         [](Engine::ConsoleCall& c) {
             const Census n = Count(c.world);
             const auto* humans = ServiceLocator::Get<HumanSpawner>(false);
             c.Print(fmt::format("people {} (police {}, riders {}) of {}; vehicles {}; quality {}, scale {}", n.people,
                                 n.police, n.riders, humans ? humans->Limit() : 0, n.vehicles, Quality::Read(),
                                 Quality::PopulationScale()));
             return true;
         }});
}

void RegisterPopulationStateDump() {
    Engine::RegisterStateDump("population", [](Engine::World& world, Engine::StateDumpSink& out) {
        const Census n = Count(world);
        out.Set("population/people", n.people);
        out.Set("population/vehicles", n.vehicles);
        out.Set("population/police", n.police);
        out.Set("population/riders", n.riders);
        out.Set("population/quality", Quality::Read());
        out.Set("population/scale", Quality::PopulationScale());
    });
    ObjectsStateDump::AddFieldWriter(
        "spawnedFrame", [](const Engine::GameObject& object, const std::string& base, Engine::StateDumpSink& out) {
            if (const auto* d = object.GetComponent<DestroySceneObject>(); d && d->spawnedFrame >= 0)
                out.Set(base + "spawnedFrame", static_cast<double>(d->spawnedFrame));
        });
}

}  // namespace App::Spawn
