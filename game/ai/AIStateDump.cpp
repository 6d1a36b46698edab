#include "game/ai/AIStateDump.h"

#include "game/ai/AIScanner.h"
#include "game/ai/AITransitions.h"
#include "game/ai/NavmeshWalker.h"
#include "game/core/ObjectsStateDump.h"
#include "game/core/Tags.h"
#include "game/player/ShotController.h"

#include "engine/core/GameObject.h"
#include "engine/core/StateDump.h"
#include "engine/core/World.h"

#include <map>
#include <string>

namespace App::AI {

namespace {

const AITransitions* TransitionsOf(const Engine::GameObject& person) {
    return person.GetComponentInChildren<AITransitions>(true);
}

std::string ModuleOf(const AITransitions& t) {
    const char* name = t.EnabledModuleName();
    return *name ? std::string(name) : std::string("none");
}

}  // namespace

void RegisterAIStateDump() {
    ObjectsStateDump::AddFieldWriter(
        "people", [](const Engine::GameObject& o, const std::string& base, Engine::StateDumpSink& out) {
            const AITransitions* t = TransitionsOf(o);
            if (!t) return;
            out.Set(base + "module", ModuleOf(*t));
            out.Set(base + "temperament", AITemperamentName(t->temperament));
            out.Set(base + "aggressive", t->Aggressive());
            const AIScanner* scanner = t->scanner.Get();
            out.Set(base + "tracking", scanner && scanner->HasTrackToPlayer());
            // Where the walker is heading: the goal of a random walk or a follow, null while he stands or
            // runs straight away from somebody.
            // Shots fired from his guns since he was made.
            if (const Player::ShotController* guns = t->shotController.Get(); guns && guns->HasGuns())
                out.Set(base + "shots", guns->shots);
            const NavmeshWalker* w = t->walker.Get();
            if (w && (w->State() == NavmeshWalkerState::RandomWalk || w->State() == NavmeshWalkerState::FollowTarget))
                out.Set(base + "destination", w->target);
            else out.SetNull(base + "destination");
        });
    // "population/people" is the spawner's recount; this adds what the people in play are doing.
    Engine::RegisterStateDump("population/byModule", [](Engine::World& world, Engine::StateDumpSink& out) {
        std::map<std::string, int> byModule;
        for (Engine::GameObject* o : world.FindGameObjectsWithTag(Tags::Enemy))
            if (const AITransitions* t = TransitionsOf(*o)) ++byModule[ModuleOf(*t)];
        for (const auto& [module, count] : byModule) out.Set("population/byModule/" + module, count);
    });
}

}  // namespace App::AI
