#pragma once
// Running about on fire: sprints to a random point and changes direction every 3 to 5 s (whole seconds)
// until the fire ends and the transitions give the person back his walk.
#include "game/ai/AbstractAIScript.h"
#include "game/core/DurationTimer.h"

#include "engine/core/Object.h"

namespace Engine {
class NavMeshAgent;
}

namespace App::AI {

class NavmeshWalker;

class BurningAIModule : public AbstractAIScript {
public:
    static constexpr int MinTurnSeconds = 3;
    static constexpr int MaxTurnSeconds = 5;  // inclusive

    Engine::Handle<Engine::NavMeshAgent> agent;
    Engine::Handle<NavmeshWalker> walker;
    DurationTimer findPositionTimer;

    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;
    void OnDisable() override;

private:
    void RunRandom();
};

}  // namespace App::AI
