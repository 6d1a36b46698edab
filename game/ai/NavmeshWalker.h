#pragma once
// Moves a person by feeding move vectors to the person's own locomotion (CharacterControl), exactly as
// the hero's joystick does: along the navigation agent's path while the person stands on the mesh
// (Navmesh), straight at the goal when off it (Free). Commands: stay, follow a moving object, flee from
// a chaser. The agent only plans (its position updating is off); the body leads and the agent follows.
//
// Lives on the person's AI object, below the root that carries the agent and the locomotion. The hero's
// walker updates every frame; a pedestrian's every omezeni frames (1 within 40 m of hrac, else 30).
// Cost: one agent query and one locomotion call per update.
#include "game/core/NavmeshWalkerTypes.h"

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"

namespace Engine {
class NavMeshAgent;
}

namespace App::Player {
class CharacterControl;
}

namespace App::AI {

class NavmeshWalker : public Engine::Component, public INavmeshWalker {
public:
    Engine::Handle<Engine::NavMeshAgent> agent;
    Engine::Handle<Player::CharacterControl> characterControl;
    bool isPlayer = false;
    Engine::Vec3 lastPosition{0.0f};
    Engine::Vec3 lastVelocity{0.0f};
    Engine::Handle<Engine::Component> commander;
    Engine::Vec3 target{0.0f};
    bool agentDestinationSolved = false;
    int frames = 0;
    Engine::Handle<Engine::GameObject> hrac;  // the hero, for the throttle distance; may stay unset
    float distance = 0.0f;                    // m to hrac at the last throttled update
    int omezeni = 30;                         // frames between updates of a pedestrian's walker
    int kooficient = 1;                       // quality coefficient of the throttle

    NavmeshWalkerState State() const { return state; }
    NavmeshWalkerMode Mode() const { return mode; }
    NavmeshWalkerSpeed Speed() const { return speed; }
    Engine::GameObject* TargetTransform() const { return targetTransform.Get(); }
    Engine::GameObject* ChaserTransform() const { return chaserTransform.Get(); }

    void FollowTransform(Engine::Component* commander, Engine::GameObject* target, NavmeshWalkerSpeed speed) override;
    void Flee(Engine::Component* commander, Engine::GameObject* chaser);
    void Stop() override;
    bool CompareCommand(const Engine::Component* commander, NavmeshWalkerState state) const;
    void ResetStates();
    void SetMode(NavmeshWalkerMode mode);
    // The navigation mesh has a point within 1 m of the root.
    bool IsOnNavmesh() const;
    Engine::Vec3 GetLastVelocity() const { return lastVelocity; }
    Engine::Component& WalkerComponent() override { return *this; }

    void OnCreate() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

private:
    Engine::GameObject& Root() const;
    void TryHandDestination();
    void UpdateWalk();
    void SendMove(const Engine::Vec3& move);

    NavmeshWalkerState state = NavmeshWalkerState::Stay;
    NavmeshWalkerMode mode = NavmeshWalkerMode::Navmesh;
    NavmeshWalkerSpeed speed = NavmeshWalkerSpeed::Stand;
    Engine::Handle<Engine::GameObject> targetTransform;
    Engine::Handle<Engine::GameObject> chaserTransform;
};

}  // namespace App::AI
