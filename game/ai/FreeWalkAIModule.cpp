/*
 * Keeps a person strolling by checking each frame that the walker still carries out this module's
 * random walk, and ordering a new one after an arrival, a stall or another module's command.
 */
#include "game/ai/FreeWalkAIModule.h"

#include "game/ai/NavmeshWalker.h"

#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"

namespace App::AI {

void FreeWalkAIModule::OnCreate() {
    agent = ComponentsRoot().GetComponent<Engine::NavMeshAgent>();
    walker = Owner().GetComponent<NavmeshWalker>();
}

void FreeWalkAIModule::OnFrame() {
    NavmeshWalker* w = walker.Get();
    if (w && !w->CompareCommand(this, NavmeshWalkerState::RandomWalk)) w->GoRandom(this, NavmeshWalkerSpeed::Walk);
}

void FreeWalkAIModule::OnDisable() {
    if (NavmeshWalker* w = walker.Get()) w->Stop();
}

}  // namespace App::AI
