/*
 * Adds crew and death information to the state dump through two registered callbacks. One writes
 * the target and activity of a police or rescuer module found under an object, below that object's
 * base path; the other counts the death monitor's targets for the whole world. Both only read the
 * game state.
 */
#include "game/ai/CrewStateDump.h"

#include "game/ai/DeathEnemiesMonitor.h"
#include "game/ai/PoliceAIModule.h"
#include "game/ai/RescuerAIModule.h"
#include "game/core/ObjectsStateDump.h"

#include "engine/core/GameObject.h"
#include "engine/core/StateDump.h"
#include "engine/core/World.h"

#include <string>

namespace App::AI {

namespace {

void WriteTarget(const DeathTarget& target, const std::string& base, Engine::StateDumpSink& out) {
    // A target that is gone or no longer valid is written as null, so the key stays present.
    if (const Engine::GameObject* o = target.TargetObject.Get(); o && target.IsValid())
        out.Set(base + "crew/target", o->Name());
    else out.SetNull(base + "crew/target");
}

}  // namespace

void RegisterCrewStateDump() {
    ObjectsStateDump::AddFieldWriter(
        "crew", [](const Engine::GameObject& o, const std::string& base, Engine::StateDumpSink& out) {
            if (const auto* police = o.GetComponentInChildren<PoliceAIModule>(true)) {
                WriteTarget(police->DeathTarget(), base, out);
                out.Set(base + "crew/investigating", police->Investigating());
                out.Set(base + "crew/arresting", police->Arresting());
            }
            if (const auto* rescuer = o.GetComponentInChildren<RescuerAIModule>(true)) {
                WriteTarget(rescuer->DeathTarget(), base, out);
                out.Set(base + "crew/rescuing", rescuer->Rescuing());
            }
        });
    Engine::RegisterStateDump("deaths", [](Engine::World& world, Engine::StateDumpSink& out) {
        const auto* monitor = world.FindObjectOfType<DeathEnemiesMonitor>();
        // Without a monitor neither count is written, which differs from a count of zero.
        if (!monitor) return;
        int bodies = 0, skeletons = 0;
        // Invalid targets count nowhere: of four entries with one invalid and two of the rest
        // having health, the result is 2 bodies and 1 skeleton.
        for (const DeathTarget& t : monitor->deathTargets)
            if (t.IsValid()) ++(t.HasHealth ? bodies : skeletons);
        out.Set("deaths/bodies", bodies);
        out.Set("deaths/skeletons", skeletons);
    });
}

}  // namespace App::AI
