#pragma once
// What a navigation walker is told, shared by the pedestrians' behaviour modules and the hero's
// auto-walk (which cannot reach the AI area itself): the walker's steering, speeds and commands, and the
// commands that a walker takes.
#include "engine/core/MathUtil.h"

namespace Engine {
class Component;
class GameObject;
}  // namespace Engine

namespace App::AI {

enum class NavmeshWalkerMode { Navmesh = 0, Free = 1 };
enum class NavmeshWalkerSpeed { Stand = 0, Walk = 1, Run = 2, RunFast = 3 };
enum class NavmeshWalkerState { Stay = 0, GoToPosition = 1, RandomWalk = 2, FollowTarget = 3, Flee = 4 };

// The move-vector length each speed gives the locomotion (a shorter vector is a slower gait).
float NavmeshWalkerSpeedFactor(NavmeshWalkerSpeed speed);

class INavmeshWalker {
public:
    virtual ~INavmeshWalker() = default;
    // Walk after `target` (re-planning as it moves) at `speed`, on behalf of `commander`.
    virtual void FollowTransform(Engine::Component* commander, Engine::GameObject* target,
                                 NavmeshWalkerSpeed speed) = 0;
    virtual void Stop() = 0;
    // The walker component itself, to enable or disable it.
    virtual Engine::Component& WalkerComponent() = 0;
};

}  // namespace App::AI
