/*
 * Keeps a person sprinting by giving the walker a new random goal on enable and each time the turn
 * timer runs out, and halts both on disable.
 */
#include "game/ai/BurningAIModule.h"

#include "game/ai/NavmeshWalker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/navigation/NavMeshAgent.h"

namespace App::AI {

void BurningAIModule::OnCreate() {
    agent = ComponentsRoot().GetComponent<Engine::NavMeshAgent>();
    walker = Owner().GetComponent<NavmeshWalker>();
}

void BurningAIModule::RunRandom() {
    if (NavmeshWalker* w = walker.Get()) w->GoRandom(this, NavmeshWalkerSpeed::RunFast);
    // The upper bound is exclusive, hence the + 1: the draw is 3, 4 or 5.
    findPositionTimer.Run(static_cast<float>(GetRandom().Range(MinTurnSeconds, MaxTurnSeconds + 1)));
}

void BurningAIModule::OnEnable() { RunRandom(); }

void BurningAIModule::OnFrame() {
    const Engine::NavMeshAgent* a = agent.Get();
    if (a && a->IsActiveAndEnabled() && findPositionTimer.Done()) RunRandom();
}

void BurningAIModule::OnDisable() {
    if (NavmeshWalker* w = walker.Get()) w->Stop();
    findPositionTimer.Stop();
}

}  // namespace App::AI
