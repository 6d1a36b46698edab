#pragma once
// Walking about: while enabled, the person walks to a random destination and, once the walker stops on
// arrival, gets a new one in the next frame. Disabling stops the walker.
// Cost per frame: one command comparison; a destination search per arrival.
#include "game/ai/AbstractAIScript.h"

#include "engine/core/Object.h"

namespace Engine {
class NavMeshAgent;
}

namespace App::AI {

class NavmeshWalker;

class FreeWalkAIModule : public AbstractAIScript {
public:
    Engine::Handle<Engine::NavMeshAgent> agent;
    Engine::Handle<NavmeshWalker> walker;

    void OnCreate() override;
    void OnFrame() override;
    void OnDisable() override;
};

}  // namespace App::AI
