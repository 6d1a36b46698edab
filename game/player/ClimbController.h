#pragma once
// Wall climbing on the Climbable layer. Two rays (chest and knee, along the hero's forward) find the
// wall; while climbing gravity is off, the vertical stick moves the hero along the wall at moveSpeed
// and a constant push keeps him against it. The running state is the animation handler's "Climb" flag.
// At the top edge, with the stick up, the hero is lifted over the edge onto the roof instead of letting
// go in the air.
#include "game/core/DurationTimer.h"
#include "game/player/ICharacterModule.h"

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"
#include "engine/physics/RaycastHit.h"

namespace Engine {
class GameObject;
class Rigidbody;
class Collider;
}  // namespace Engine

namespace App::Util {
class Health;
}

namespace App::Player {

namespace Definition {
class PlayerAnimatorHandler;
}
class CharacterControl;
class RopeController;

class ClimbController : public Engine::Component, public ICharacterModule {
public:
    float moveSpeed = 1.0f;        // m/s at full stick
    float maxHitDistance = 0.3f;   // m, reach of the wall rays
    float forwardForce = 1000.0f;  // N, push into the wall
    // Chest and knee placements; their forward directions are the wall rays.
    Engine::Handle<Engine::GameObject> topRayObject;
    Engine::Handle<Engine::GameObject> bottomRayObject;
    // Climbing over the top edge: how far above the chest ray the roof may be found, and how far in
    // from the edge the hero is set down.
    float climbOverReach = 1.4f;  // m
    float climbOverInset = 0.5f;  // m

    static constexpr float ForcedRunDuration = 0.65f;  // s of climbing after a rope hand-over

    void OnCreate() override;
    void Run() override;
    bool Running() const override;
    void Stop() override;
    // Starts climbing on the surface a rope swing ended on; for 0.65 s the climb goes on without the
    // rays seeing the wall (the body is still turning towards it).
    void RunForced(const Engine::RaycastHit& wall);
    // The chest ray, failing that the knee ray, hits a Climbable collider within maxHitDistance.
    bool HittingWall() const;
    // The per-frame climb, with the joystick's vertical axis.
    void Control(float verticalAxis);

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerStay(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

    bool NotClimb() const { return notClimb; }
    bool HitCleared() const { return hitCleared; }
    const Engine::RaycastHit& WallHit() const { return hit; }
    bool ForcedRunInProgress() const { return forcedRunTimer.InProgress(); }
    // Times the hero was set down on a roof by climbing over its edge.
    int ClimbedOver() const { return climbedOver; }

    void HashState(Engine::StateHasher& h) const override;

private:
    bool Ray(const Engine::GameObject* from, Engine::RaycastHit& out) const;
    // Above the wall's top edge with the stick up: puts the hero on the roof. False when there is none.
    bool TryClimbOver(float verticalAxis);

    Engine::Handle<Definition::PlayerAnimatorHandler> animatorHandler;
    Engine::Handle<CharacterControl> characterControl;
    Engine::Handle<RopeController> ropeController;
    Engine::Handle<Engine::Rigidbody> body;
    Engine::Handle<Util::Health> hp;

    Engine::RaycastHit hit;
    bool hitCleared = true;
    DurationTimer forcedRunTimer;
    bool notClimb = false;
    int climbedOver = 0;
};

}  // namespace App::Player
