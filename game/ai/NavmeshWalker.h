#pragma once
// Moves a person by feeding move vectors to the person's own locomotion (CharacterControl), exactly as
// the hero's joystick does: along the navigation agent's path while the person stands on the mesh
// (Navmesh), straight at the goal when off it (Free). Commands: stay, walk to a random point, follow a
// moving object (re-planned once it has drifted 0.2 m), flee straight away from a chaser. The agent only
// plans (its position updating is off); the body leads and the agent follows.
//
// Lives on the person's AI object, below the root that carries the agent and the locomotion. Frame phase
// for the steering, physics step for the velocity measurement.
//
// Throttle: the hero's walker updates every frame. A pedestrian's updates every omezeni frames: 1 while
// he is within 40 m of the hero (hrac, taken from the player model), else 30 / kooficient. A freshly
// placed walker has measured nothing yet and waits for its 30th frame. An interval or a coefficient of 0
// or less never freezes a walker: it counts as 1.
// On the mesh the move vector is the agent's heading at the speed's length (Walk 0.5, Run 1/1.3, RunFast 1):
// the body keeps its gait while the crowd steers it.
// Cost per update: one mesh sample (on or off the mesh), one agent query and one locomotion call; the
// random destination search only when a command asks for one.
#include "game/ai/AbstractAIScript.h"
#include "game/core/IResetable.h"
#include "game/core/NavmeshWalkerTypes.h"

#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"

#include <memory>

namespace Engine {
class NavMeshAgent;
}

namespace App::Player {
class CharacterControl;
class PlayerModel;
}  // namespace App::Player

namespace App::AI {

class RandomPositionFinder;

class NavmeshWalker : public AbstractAIScript, public INavmeshWalker, public Spawn::IResetable {
public:
    static constexpr float OnNavmeshDistance = 1.0f;  // m from the root to the nearest mesh point
    static constexpr float RePlanDistance = 0.2f;     // m the followed object may drift before a new plan
    static constexpr float NearHero = 40.0f;          // m within which a pedestrian's walker updates every frame
    static constexpr int FarInterval = 30;            // frames between updates beyond NearHero (kooficient 1)
    static constexpr float ArrivalSlack = 0.05f;      // m beyond the agent's stopping distance that counts as there
    static constexpr float MinSteer = 0.001f;         // m/s: a slower desired velocity gives no heading
    // A random walk whose body has not made StallSpeed for StallTime while the agent still leads it on (a
    // prop or a body the mesh does not know of stands in the way) ends as if it had arrived, so the module
    // picks another destination instead of pushing into the obstacle for ever.
    static constexpr float StallSpeed = 0.2f;  // m/s, horizontal
    static constexpr float StallTime = 2.0f;   // s of game time

    Engine::Handle<Engine::NavMeshAgent> agent;
    Engine::Handle<Player::CharacterControl> characterControl;
    bool isPlayer = false;
    Engine::Vec3 lastPosition{0.0f};
    Engine::Vec3 lastVelocity{0.0f};
    Engine::Handle<RandomPositionFinder> randomPositionFinder;  // may be absent; GoRandom then stays put
    Engine::Handle<Engine::Component> commander;
    Engine::Vec3 target{0.0f};
    bool agentDestinationSolved = false;
    float stalledSince = -1.0f;  // game seconds the body has been stalled on a random walk since; -1 = moving
    int frames = 0;
    Engine::Handle<Engine::GameObject> hrac;  // the hero, for the throttle distance; taken from the player model
    float distance = 0.0f;                    // m to hrac at the last throttled update
    int omezeni = FarInterval;                // frames between updates of a pedestrian's walker
    int kooficient = 1;                       // quality coefficient of the throttle, 1 = 30 frames when far

    NavmeshWalkerState State() const { return state; }
    NavmeshWalkerMode Mode() const { return mode; }
    NavmeshWalkerSpeed Speed() const { return speed; }
    Engine::GameObject* TargetTransform() const { return targetTransform.Get(); }
    Engine::GameObject* ChaserTransform() const { return chaserTransform.Get(); }

    // Walk to a random destination. When none can be found the person stays where he is (the goal is his
    // own position), so the command ends at once on the mesh and a module may ask again.
    void GoRandom(Engine::Component* commander, NavmeshWalkerSpeed speed);
    void FollowTransform(Engine::Component* commander, Engine::GameObject* target, NavmeshWalkerSpeed speed) override;
    // Run straight away from the chaser at full speed, ignoring the mesh; never ends by itself.
    void Flee(Engine::Component* commander, Engine::GameObject* chaser);
    // Nothing when already staying; otherwise clears the command and sends one zero move vector.
    void Stop() override;
    bool CompareCommand(const Engine::Component* commander, NavmeshWalkerState state) const;
    // Like Stop, unconditional and without a move vector (a pool reusing the person).
    void ResetStates() override;
    void SetMode(NavmeshWalkerMode mode);
    // The navigation mesh has a point within 1 m of the root (all areas).
    bool IsOnNavmesh() const;
    Engine::Vec3 GetLastVelocity() const { return lastVelocity; }
    Engine::Component& WalkerComponent() override { return *this; }
    // The update interval the throttle would use now, >= 1.
    int UpdateInterval() const;
    // The last move vector handed to the locomotion, and how many have been handed (dump, tests).
    const Engine::Vec3& LastMove() const { return lastMove; }
    int MovesSent() const { return movesSent; }

    void OnCreate() override;
    // Measures from where the person stands now (a pooled or auto-walking body may have been moved).
    void OnEnable() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

private:
    void TryHandDestination();
    void UpdateWalk();
    void SendMove(const Engine::Vec3& move);
    void MeasureHero();

    NavmeshWalkerState state = NavmeshWalkerState::Stay;
    NavmeshWalkerMode mode = NavmeshWalkerMode::Navmesh;
    NavmeshWalkerSpeed speed = NavmeshWalkerSpeed::Stand;
    Engine::Handle<Engine::GameObject> targetTransform;
    Engine::Handle<Engine::GameObject> chaserTransform;
    std::shared_ptr<Player::PlayerModel> playerModel;
    bool warnedNoFinder = false;
    Engine::Vec3 lastMove{0.0f};
    int movesSent = 0;
};

}  // namespace App::AI
