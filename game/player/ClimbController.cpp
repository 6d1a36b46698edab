/*
 * Drives the hero up and down a climbable wall and decides when he lets go. A climb begins in Run,
 * or in RunForced when the wall is already known, and then needs Control once per frame. Control
 * takes the wall normal into hit, turns the hero to face it, sets his vertical speed, and ends the
 * climb through TryClimbOver or Stop once the rays lose the wall. The normal in hit counts only
 * while hitCleared is false, and Stop clears it so that the next climb takes its own wall.
 */
#include "game/player/ClimbController.h"

#include "game/core/Health.h"
#include "game/core/Layers.h"
#include "game/core/Tags.h"
#include "game/player/CharacterControl.h"
#include "game/player/PlayerAnimatorHandler.h"
#include "game/player/RopeController.h"

#include "engine/core/GameObject.h"
#include "engine/core/StateHasher.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <cmath>

namespace App::Player {

namespace {

constexpr Engine::LayerMask WallMask = Engine::LayerBit(Layers::Climbable);  // 8192
// Wider than WallMask, since the top of a climbable wall may itself be ordinary ground or default
// geometry.
constexpr Engine::LayerMask RoofMask =
    Engine::LayerBit(Layers::Climbable) | Engine::LayerBit(Layers::Default) | Engine::LayerBit(Layers::Ground);

}  // namespace

void ClimbController::OnCreate() {
    Engine::GameObject& o = Owner();
    animatorHandler = o.GetComponent<Definition::PlayerAnimatorHandler>();
    characterControl = o.GetComponent<CharacterControl>();
    ropeController = o.GetComponent<RopeController>();
    body = o.GetComponent<Engine::Rigidbody>();
    hp = o.GetComponent<Util::Health>();
}

bool ClimbController::Running() const {
    auto* h = animatorHandler.Get();
    return h && h->Climb();
}

// Leaves hit alone: after a plain Run the wall is taken by the first Control whose chest ray finds
// it. The velocity is zeroed because, with gravity off, a leftover fall or jump speed would carry
// on into the climb.
void ClimbController::Run() {
    if (auto* h = animatorHandler.Get()) h->SetClimb(true);
    if (Engine::Rigidbody* b = body.Get()) {
        b->SetUseGravity(false);
        b->SetVelocity(Engine::Vec3(0.0f));
    }
}

// Storing the wall with hitCleared false makes Control skip its own chest ray and turn to this
// surface straight away.
void ClimbController::RunForced(const Engine::RaycastHit& wall) {
    hit = wall;
    hitCleared = false;
    forcedRunTimer.Run(ForcedRunDuration);
    Run();
}

// Does nothing unless a climb is running, so a call from outside a climb, as in a no-climb zone,
// doesn't switch on gravity that another mode may have turned off.
void ClimbController::Stop() {
    if (!Running()) return;
    if (auto* h = animatorHandler.Get()) {
        h->SetClimb(false);
        h->SetClimbMove(false);
    }
    if (Engine::Rigidbody* b = body.Get()) b->SetUseGravity(true);
    hitCleared = true;
    forcedRunTimer.Stop();
}

bool ClimbController::Ray(const Engine::GameObject* from, Engine::RaycastHit& out) const {
    if (!from) return false;
    Engine::PhysicsWorld* physics = GetWorld().GetSystem<Engine::PhysicsWorld>();
    if (!physics) return false;
    const Engine::Transform& t = from->GetTransform();
    return physics->Raycast(t.Position(), t.Forward(), out, maxHitDistance, WallMask, Engine::QueryTriggers::Ignore);
}

bool ClimbController::HittingWall() const {
    Engine::RaycastHit h;
    return Ray(topRayObject.Get(), h) || Ray(bottomRayObject.Get(), h);
}

// Looks for a roof with a ray cast straight down from a point ahead of and above the chest, and
// moves the hero there if it is level enough. Returns false with nothing changed when the stick
// isn't up or no roof fits, leaving the caller to end the climb.
bool ClimbController::TryClimbOver(float verticalAxis) {
    if (verticalAxis <= 0.1f) return false;
    const Engine::GameObject* top = topRayObject.Get();
    Engine::PhysicsWorld* physics = GetWorld().GetSystem<Engine::PhysicsWorld>();
    if (!top || !physics) return false;
    const Engine::Vec3 feet = GetTransform().Position();
    Engine::Vec3 facing = GetTransform().Forward();
    facing.y = 0.0f;
    const float len = std::sqrt(facing.x * facing.x + facing.z * facing.z);
    if (len < 1e-4f) return false;
    facing /= len;
    const Engine::Vec3 chest = top->GetTransform().Position();
    // With the defaults the ray starts 0.3 + 0.5 = 0.8 m ahead of the chest object and 1.4 m above
    // it. If the chest is 1.2 m above the feet, the ray is 2.6 m long and ends level with the
    // feet.
    const Engine::Vec3 origin = chest + facing * (maxHitDistance + climbOverInset) + Engine::WorldUp() * climbOverReach;
    Engine::RaycastHit roof;
    if (!physics->Raycast(origin, -Engine::WorldUp(), roof, climbOverReach + (chest.y - feet.y), RoofMask,
                          Engine::QueryTriggers::Ignore))
        return false;
    // A roof is a level surface above the feet, not the street below.
    if (roof.normal.y < 0.7f || roof.point.y < feet.y + 0.3f || roof.distance < 0.05f) return false;
    // Ends the climb before the move, so gravity and the animation flags are already back to
    // normal when he lands on the roof.
    Stop();
    if (Engine::Rigidbody* b = body.Get()) {
        // The 2 cm lift keeps the body from being placed exactly in the roof surface.
        b->MovePosition(roof.point + Engine::WorldUp() * 0.02f);
        b->SetVelocity(Engine::Vec3(0.0f));
    } else {
        GetTransform().SetPosition(roof.point);
    }
    ++climbedOver;
    return true;
}

void ClimbController::Control(float verticalAxis) {
    // 1-2: no-climb zones end a climb at once.
    if (notClimb) {
        Stop();
        return;
    }
    Definition::PlayerAnimatorHandler* anim = animatorHandler.Get();
    if (!anim || !anim->Climb()) return;

    // 3: the wall is taken once per climb.
    if (hitCleared) {
        // If the chest ray misses, hit stays cleared, step 6 is skipped and the next frame tries
        // again.
        Engine::RaycastHit top;
        if (Ray(topRayObject.Get(), top)) {
            hit = top;
            hitCleared = false;
        }
    }

    // 4: wait until the animation is climbing (or the rope hand-over carries it).
    if (!anim->ClimbMachine.RunningNowOrNext() && !forcedRunTimer.InProgress()) return;

    // 5
    anim->SetClimbMove(std::fabs(verticalAxis) > 0.1f);

    // 6: face the wall, move along it, keep pressed to it.
    const Engine::Vec3 flatNormal(hit.normal.x, 0.0f, hit.normal.z);
    const float flatLen = std::sqrt(flatNormal.x * flatNormal.x + flatNormal.z * flatNormal.z);
    const RopeController* rope = ropeController.Get();
    // Skipped while the rope is still turning the hero, so the two don't both set his rotation,
    // and for a surface with no horizontal normal, which would divide by zero. A normal of (0, 0,
    // -1) gives the facing (0, 0, 1).
    if (!(rope && rope->FixingRotation()) && !hitCleared && flatLen > 1e-4f) {
        const Engine::Vec3 facing = -flatNormal / flatLen;
        GetTransform().SetRotation(Engine::LookRotation(facing));
        if (Engine::Rigidbody* b = body.Get()) {
            Engine::Vec3 v = b->Velocity();
            // Replaces only the vertical part: a stick at -0.5 with moveSpeed 1 descends at 0.5
            // m/s, while the sideways speed stays with the physics.
            v.y = moveSpeed * verticalAxis;
            b->SetVelocity(v);
            b->AddForce(facing * forwardForce);
        }
    }

    // 7: the wall ran out above or below the rays.
    if (forcedRunTimer.InProgress() || HittingWall()) return;
    // Must come before Stop, which would drop him at the edge; on success TryClimbOver has already
    // stopped the climb.
    if (TryClimbOver(verticalAxis)) return;
    Stop();
}

void ClimbController::OnTriggerEnter(Engine::Collider& other) {
    if (other.Owner().CompareTag(Tags::NotClimb)) notClimb = true;
}
// Repeats the flag because leaving one of two overlapping zones clears it; the zone he is still in
// sets it again.
void ClimbController::OnTriggerStay(Engine::Collider& other) {
    if (other.Owner().CompareTag(Tags::NotClimb)) notClimb = true;
}
void ClimbController::OnTriggerExit(Engine::Collider& other) {
    if (other.Owner().CompareTag(Tags::NotClimb)) notClimb = false;
}

void ClimbController::HashState(Engine::StateHasher& h) const {
    h.Add(hitCleared);
    h.Add(notClimb);
    h.Add(climbedOver);
}

}  // namespace App::Player
