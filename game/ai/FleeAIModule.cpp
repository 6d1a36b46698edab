/*
 * Runs a person away from the hero in two phases, told apart by whether the walker still has a
 * chaser. In the first, OnPhysicsStep watches the measured speed and, after a lasting stall, opens
 * the road and calls RunRandom. GoRandom clears the chaser, so from then on the physics step
 * returns early and OnFrame orders the further sprints. OnDisable stops the walker and sets the
 * road cost back.
 */
#include "game/ai/FleeAIModule.h"

#include "game/ai/NavmeshWalker.h"
#include "game/core/ServiceLocator.h"
#include "game/core/Tags.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"

#include <glm/geometric.hpp>

namespace App::AI {

void FleeAIModule::OnCreate() {
    walker = Owner().GetComponent<NavmeshWalker>();
    agent = ComponentsRoot().GetComponent<Engine::NavMeshAgent>();
    if (!audio.Get()) audio = Owner().GetComponent<Engine::AudioSource>();
    if (!audio.Get()) audio = ComponentsRoot().GetComponent<Engine::AudioSource>();
    clipNum = clip.empty() ? 0 : GetRandom().Range(0, static_cast<int>(clip.size()));
}

void FleeAIModule::OnEnable() {
    if (!player.Get()) player = ServiceLocator::GetSceneObject(Tags::Player, false);
    randomRuns = 0;
    lastRunAt = -1.0f;
    stuckTimer.Stop();
    if (NavmeshWalker* w = walker.Get()) w->Flee(this, player.Get());
}

void FleeAIModule::OnPhysicsStep() {
    NavmeshWalker* w = walker.Get();
    if (!w || !w->ChaserTransform()) return;
    // One step at StallSpeed or faster ends the wait, so only an unbroken slow second leads to the
    // random sprints. The scream flag stays set, which keeps a second stall in the same flight
    // silent.
    if (glm::length(w->GetLastVelocity()) >= StallSpeed) {
        stuckTimer.Stop();
        return;
    }
    if (!stuckTimer.Running()) {
        stuckTimer.Run(StallTime);
        Engine::AudioSource* source = audio.Get();
        if (!scream && !(source && source->IsPlaying())) {
            // With an empty clip list clipNum is 0, and 0 < 0 fails before the list is indexed.
            if (source && clipNum < static_cast<int>(clip.size()) && clip[static_cast<size_t>(clipNum)]) {
                source->clip = clip[static_cast<size_t>(clipNum)];
                source->Play();
            }
            scream = true;
        }
    }
    if (stuckTimer.Done()) {
        stuckTimer.Stop();
        // Lowered before the sprint is ordered, because GoRandom hands the agent its destination
        // at once and the path should already count the road as free.
        SetRoadCost(0.0f);
        scream = false;
        RunRandom();
    }
}

void FleeAIModule::OnFrame() {
    NavmeshWalker* w = walker.Get();
    if (!w) return;
    Engine::GameObject* hero = player.Get();
    // Without a hero the chaser is null as well, and the random sprints begin as soon as the
    // person stands still.
    if (w->ChaserTransform() && w->ChaserTransform() == hero) return;  // still running straight away
    Engine::NavMeshAgent* a = agent.Get();
    const float now = GetTime().GameTime();
    // The negative start value lets the first sprint through at any time. After one at 10.0 s, the
    // next can come at 10.5 s at the earliest.
    if (lastRunAt >= 0.0f && now - lastRunAt < RetryInterval) return;
    if (a && a->IsActiveAndEnabled() && w->Mode() == NavmeshWalkerMode::Navmesh) {
        // The last sprint is still being planned, or planned and not yet set off: wait for it.
        if (a->PathPending() || (a->HasPath() && a->IsStopped() && w->State() == NavmeshWalkerState::RandomWalk))
            return;
        if (glm::length(a->DesiredVelocity()) < ArrivedSpeed) RunRandom();
        return;
    }
    // Off the mesh the walker steers straight at the point; it has arrived once it stands still.
    if (glm::length(w->GetLastVelocity()) < ArrivedSpeed) RunRandom();
}

void FleeAIModule::OnDisable() {
    if (NavmeshWalker* w = walker.Get()) w->Stop();
    SetRoadCost(RoadAreaCost);
    scream = false;
    stuckTimer.Stop();
}

void FleeAIModule::RunRandom() {
    ++randomRuns;
    lastRunAt = GetTime().GameTime();
    if (NavmeshWalker* w = walker.Get()) w->GoRandom(this, NavmeshWalkerSpeed::RunFast);
}

void FleeAIModule::SetRoadCost(float cost) {
    Engine::NavMeshAgent* a = agent.Get();
    if (a && a->IsActiveAndEnabled() && a->IsOnNavMesh()) a->SetAreaCost(RoadArea, cost);
}

}  // namespace App::AI
