#pragma once
// Running away from the hero. Enabled, the person runs straight away from him at full speed and screams
// the first time he is slower than StallSpeed (which includes the start). Still slower after a second
// (blocked, or a slow runner), he gives up running straight and sprints from one random point to the
// next, now allowed across the road (navigation area 3, its cost 0 until the module ends).
//
// Stall detection runs in the physics step, the random sprints in the frame update. A new sprint is
// ordered only once the last one has been planned and started (its path is no longer pending and the
// walker has set off along it) and has then come to a stop, and never more often than RetryInterval.
#include "game/ai/AbstractAIScript.h"
#include "game/core/DurationTimer.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"

#include <vector>

namespace Engine {
class AudioSource;
class GameObject;
class NavMeshAgent;
}  // namespace Engine

namespace App::AI {

class NavmeshWalker;

class FleeAIModule : public AbstractAIScript {
public:
    static constexpr float StallSpeed = 4.0f;     // m/s measured by the walker
    static constexpr float StallTime = 1.0f;      // s on the physics clock
    static constexpr float ArrivedSpeed = 0.1f;   // m/s of the agent's desired velocity
    static constexpr float RetryInterval = 0.5f;  // s between two sprints that found no way
    static constexpr int RoadArea = 3;            // navigation area the fleeing may cross
    static constexpr float RoadAreaCost = 5.0f;   // its normal cost

    Engine::Handle<NavmeshWalker> walker;
    Engine::Handle<Engine::NavMeshAgent> agent;
    Engine::Handle<Engine::GameObject> player;
    Engine::Handle<Engine::AudioSource> audio;
    std::vector<Engine::AudioClipPtr> clip;  // scream clips (set on the template)
    int clipNum = 0;                         // this person's scream, drawn at creation
    DurationTimer stuckTimer{true};
    bool scream = false;  // already screamed during this stall

    // Sprints ordered since the module was last enabled (dump and tests).
    int RandomRuns() const { return randomRuns; }

    void OnCreate() override;
    void OnEnable() override;
    void OnPhysicsStep() override;
    void OnFrame() override;
    void OnDisable() override;

private:
    void RunRandom();
    void SetRoadCost(float cost);

    int randomRuns = 0;
    float lastRunAt = -1.0f;  // frame clock
};

}  // namespace App::AI
