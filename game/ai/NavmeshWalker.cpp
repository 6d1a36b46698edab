/*
 * Turns one order at a time (random walk, follow, flee or stay) into a move vector for the
 * character control. The navigation agent only plans and steers: it does not write the position,
 * and UpdateWalk feeds the body's real place back to it. On the mesh UpdateWalk follows the
 * agent's heading, off it a straight line, and it ends an order on arrival or, for random walks,
 * after a stall. Each order records its commander, so a module can ask CompareCommand whether its
 * order still stands. OnPhysicsStep measures the speed really achieved, which the stall test uses.
 */
#include "game/ai/NavmeshWalker.h"

#include "game/ai/RandomPositionFinder.h"
#include "game/core/CustomExtensions.h"
#include "game/core/PlayerModel.h"
#include "game/core/ServiceLocator.h"
#include "game/core/Tags.h"
#include "game/player/CharacterControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationWorld.h"

#include <cmath>

namespace App::AI {

namespace {
constexpr float DegenerateLength = 0.00001f;  // m: a shorter direction steers nowhere
}  // namespace

void NavmeshWalker::OnCreate() {
    Engine::GameObject& root = ComponentsRoot();
    agent = CustomExtensions::GetComponentSafe<Engine::NavMeshAgent>(root);
    characterControl = CustomExtensions::GetComponentSafe<Player::CharacterControl>(root);
    isPlayer = root.CompareTag(Tags::Player);
    randomPositionFinder = ServiceLocator::Get<RandomPositionFinder>(false);
    if (!isPlayer) playerModel = ServiceLocator::GetPlayerModel();
    if (Engine::NavMeshAgent* a = agent.Get()) a->updatePosition = false;
    lastPosition = root.GetTransform().Position();
}

void NavmeshWalker::OnEnable() {
    // Otherwise the first physics step after enabling would count the whole way moved while
    // disabled: 50 m in a step of 0.02 s would read as 2500 m/s.
    lastPosition = ComponentsRoot().GetTransform().Position();
    lastVelocity = Engine::Vec3(0.0f);
}

void NavmeshWalker::TryHandDestination() {
    Engine::NavMeshAgent* a = agent.Get();
    if (!a || !a->IsActiveAndEnabled() || !a->IsOnNavMesh()) return;
    // While the agent is off the mesh or refuses the point, the flag stays false and UpdateWalk
    // tries again at its next update on the mesh.
    if (a->SetDestination(target)) agentDestinationSolved = true;
}

void NavmeshWalker::GoRandom(Engine::Component* newCommander, NavmeshWalkerSpeed newSpeed) {
    // A stall timed on the previous walk must not cut the new one short.
    stalledSince = -1.0f;
    speed = newSpeed;
    state = NavmeshWalkerState::RandomWalk;
    targetTransform = nullptr;
    chaserTransform = nullptr;
    const Engine::Vec3 here = ComponentsRoot().GetTransform().Position();
    // No destination found (or no finder): the goal is where he stands, never the world origin.
    target = here;
    if (!randomPositionFinder) randomPositionFinder = ServiceLocator::Get<RandomPositionFinder>(false);
    if (RandomPositionFinder* finder = randomPositionFinder.Get()) {
        finder->TryGetRandomTargetPoint(here, target);
    } else if (!warnedNoFinder) {
        warnedNoFinder = true;
        Engine::Log::Warning("NavmeshWalker on '{}': no RandomPositionFinder in the scene; staying put.",
                             ComponentsRoot().Name());
    }
    commander = newCommander;
    // SetMode clears agentDestinationSolved, so it has to come before TryHandDestination; the
    // other way round, the next update would hand over the same destination again.
    SetMode(NavmeshWalkerMode::Navmesh);
    TryHandDestination();
}

void NavmeshWalker::FollowTransform(Engine::Component* newCommander, Engine::GameObject* followed,
                                    NavmeshWalkerSpeed newSpeed) {
    speed = newSpeed;
    state = NavmeshWalkerState::FollowTarget;
    targetTransform = followed;
    chaserTransform = nullptr;
    target = followed ? followed->GetTransform().Position() : ComponentsRoot().GetTransform().Position();
    commander = newCommander;
    SetMode(NavmeshWalkerMode::Navmesh);
    TryHandDestination();
}

// Sets no destination, since UpdateWalk takes the direction away from the chaser anew at each
// update. Free mode lasts for the whole flight, even on the mesh, because UpdateWalk switches
// modes only in other states.
void NavmeshWalker::Flee(Engine::Component* newCommander, Engine::GameObject* chaser) {
    state = NavmeshWalkerState::Flee;
    speed = NavmeshWalkerSpeed::RunFast;
    targetTransform = nullptr;
    chaserTransform = chaser;
    commander = newCommander;
    SetMode(NavmeshWalkerMode::Free);
}

void NavmeshWalker::ResetStates() {
    state = NavmeshWalkerState::Stay;
    speed = NavmeshWalkerSpeed::Stand;
    commander = nullptr;
    targetTransform = nullptr;
    chaserTransform = nullptr;
    agentDestinationSolved = false;
    stalledSince = -1.0f;
    if (Engine::NavMeshAgent* a = agent.Get(); a && a->IsActiveAndEnabled() && a->IsOnNavMesh()) a->Stop();
}

void NavmeshWalker::Stop() {
    // Lets modules call Stop every frame without sending a new move each time.
    if (state == NavmeshWalkerState::Stay) return;
    ResetStates();
    // Sent right away, because the next UpdateWalk may be several frames off for a person far from
    // the hero.
    SendMove(Engine::Vec3(0.0f));
}

bool NavmeshWalker::CompareCommand(const Engine::Component* c, NavmeshWalkerState s) const {
    return commander.Get() == c && state == s;
}

void NavmeshWalker::SetMode(NavmeshWalkerMode newMode) {
    mode = newMode;
    agentDestinationSolved = false;
    Engine::NavMeshAgent* a = agent.Get();
    if (newMode == NavmeshWalkerMode::Free && a && a->IsActiveAndEnabled() && a->IsOnNavMesh()) a->Stop();
    if (isPlayer) return;  // the hero's turning is left to his locomotion
    // The agent turns the body in Navmesh mode and the character control in Free mode; with both
    // switched on they would work against each other.
    if (a) a->updateRotation = newMode == NavmeshWalkerMode::Navmesh;
    if (Player::CharacterControl* c = characterControl.Get())
        c->ApplyRotationForAI = newMode == NavmeshWalkerMode::Free;
}

bool NavmeshWalker::IsOnNavmesh() const {
    const auto* nav = GetWorld().GetSystem<Engine::NavigationWorld>();
    if (!nav) return false;
    return nav->SamplePosition(ComponentsRoot().GetTransform().Position(), OnNavmeshDistance).hit;
}

void NavmeshWalker::SendMove(const Engine::Vec3& move) {
    lastMove = move;
    ++movesSent;
    if (Player::CharacterControl* c = characterControl.Get()) c->Move(move, false, false);
}

int NavmeshWalker::UpdateInterval() const { return omezeni > 0 ? omezeni : 1; }

void NavmeshWalker::MeasureHero() {
    if (!hrac && playerModel) hrac = playerModel->HeroObject();
    if (Engine::GameObject* h = hrac.Get())
        distance = glm::length(h->GetTransform().Position() - ComponentsRoot().GetTransform().Position());
    // omezeni is the number of frames from one update to the next: 1 near the hero, a share of
    // FarInterval further away. The lower bound applies when kooficient is larger than
    // FarInterval. While there is no hero object, the last distance measured goes on counting.
    omezeni = distance < NearHero ? 1 : FarInterval / (kooficient > 0 ? kooficient : 1);
    if (omezeni < 1) omezeni = 1;
}

void NavmeshWalker::OnFrame() {
    if (!isPlayer) {
        ++frames;
        // With an interval of 5, only frame counts divisible by 5 do any work, the hero's distance
        // included, so a far person notices his approach a few frames late. The hero's own walker
        // is updated every frame.
        if (frames % UpdateInterval() != 0) return;
    }
    UpdateWalk();
    if (!isPlayer) MeasureHero();
}

void NavmeshWalker::UpdateWalk() {
    Engine::NavMeshAgent* a = agent.Get();
    if (!a || !a->IsActiveAndEnabled()) return;
    const Engine::Vec3 root = ComponentsRoot().GetTransform().Position();
    // The character control moves the body, so the agent must be told where it got to, or it would
    // steer from a place the body never reached.
    if (a->HasPath()) a->SetNextPosition(root);
    if (state != NavmeshWalkerState::Flee) {
        if (state == NavmeshWalkerState::Stay) {
            SendMove(Engine::Vec3(0.0f));
            return;
        }
        const bool on = IsOnNavmesh();
        // Switched only on a change: SetMode clears the destination flag, and calling it at every
        // update would make the agent plan without end.
        if (on != (mode == NavmeshWalkerMode::Navmesh))
            SetMode(on ? NavmeshWalkerMode::Navmesh : NavmeshWalkerMode::Free);
    }
    const float factor = NavmeshWalkerSpeedFactor(speed);
    if (state == NavmeshWalkerState::FollowTarget) {
        if (Engine::GameObject* t = targetTransform.Get()) {
            const Engine::Vec3 at = t->GetTransform().Position();
            // Measured from the point last planned for, not from the last update, so slow movement
            // adds up until it exceeds RePlanDistance. When the followed object is gone, the last
            // point remains the goal.
            if (glm::length(at - target) > RePlanDistance) {
                target = at;
                agentDestinationSolved = false;
            }
        }
    }
    if (mode == NavmeshWalkerMode::Free) {
        Engine::Vec3 dir = target - root;
        if (state == NavmeshWalkerState::Flee) {
            Engine::GameObject* chaser = chaserTransform.Get();
            dir = chaser ? root - chaser->GetTransform().Position() : Engine::Vec3(0.0f);
        }
        // Normalised by the full 3D length and flattened: a goal above or below steers more slowly.
        const float len = glm::length(dir);
        if (len <= DegenerateLength) {
            SendMove(Engine::Vec3(0.0f));
            return;
        }
        // With factor 1, a goal 3 m along x and 4 m higher has len 5 and gives a move of 0.6
        // instead of 1.
        SendMove(Engine::Vec3(factor * dir.x / len, 0.0f, factor * dir.z / len));
        return;
    }
    if ((state == NavmeshWalkerState::RandomWalk || state == NavmeshWalkerState::FollowTarget) &&
        !agentDestinationSolved)
        TryHandDestination();
    if (a->IsOnNavMesh() && a->HasPath()) {
        // Lifts the hold left by an earlier Stop on the agent. FleeAIModule waits for this before
        // it takes a sprint as started.
        a->Resume();
        a->speed = factor;
    }
    // The agent's heading at the speed's length. The crowd shortens its velocity while it accelerates,
    // brakes towards the end or squeezes past others and walls; but the body leads on its own gaits, a
    // vector well short of the walk leaves it standing, and an agent kept at a standing body never gets
    // ahead again (people froze in place against walls). The walker stops on arrival itself.
    Engine::Vec3 move = a->DesiredVelocity();
    const float length = glm::length(move);
    // With factor 1, a desired velocity of length 0.5 is doubled to full length, provided it
    // exceeds MinSteer. At or below that the direction means too little to be scaled up.
    move = length > MinSteer ? move * (factor / length) : Engine::Vec3(0.0f);
    SendMove(move);
    // The crowd holds an agent at its stopping distance, which a float comparison may just miss.
    if (a->HasPath() && !a->PathPending() && a->RemainingDistance() <= a->stoppingDistance + ArrivalSlack) {
        // Arrival ends following as well: the state becomes Stay and the commander is cleared, so
        // the module has to order again if its target moves on.
        Stop();
        return;
    }
    // Only a random walk can time out. A blocked follower keeps trying, and a walker without a
    // heading is not counted as stalled, for instance while his path is still being planned.
    if (state != NavmeshWalkerState::RandomWalk || length <= MinSteer) {
        stalledSince = -1.0f;
        return;
    }
    const float now = GetTime().GameTime();
    // Height is left out, so sliding or falling does not pass for walking. The first slow update
    // stores the time, one fast update erases it, and only an unbroken StallTime ends the walk,
    // after which the commanding module can choose another destination.
    if (glm::length(Engine::Vec2(lastVelocity.x, lastVelocity.z)) >= StallSpeed) stalledSince = -1.0f;
    else if (stalledSince < 0.0f) stalledSince = now;
    else if (now - stalledSince >= StallTime) Stop();
}

void NavmeshWalker::OnPhysicsStep() {
    const Engine::Vec3 p = ComponentsRoot().GetTransform().Position();
    const float dt = GetTime().DeltaTime();
    // A step of zero length keeps the last velocity instead of dividing by zero. Nothing here
    // depends on the update interval, so the speed stays current for people who are updated
    // rarely.
    if (dt > 0.0f) lastVelocity = (p - lastPosition) / dt;
    lastPosition = p;
}

}  // namespace App::AI
