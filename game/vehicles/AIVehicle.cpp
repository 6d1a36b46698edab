#include "game/vehicles/AIVehicle.h"

#include "game/core/Tags.h"
#include "game/vehicles/Node.h"
#include "game/vehicles/NodeConnector.h"
#include "game/vehicles/WaysControl.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/PreferenceStore.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace App::Vehicles {

namespace {

// s(t) = 3t^2 - 2t^3; the value moves from `from` toward `to` by s(t) of the way.
float SmoothToward(float from, float to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float s = t * t * (3.0f - 2.0f * t);
    return from * (1.0f - s) + to * s;
}

bool Opposite(const std::string& a, const std::string& b) {
    return (a == NodeStateNextPoint && b == NodeStatePreviousPoint) ||
           (a == NodeStatePreviousPoint && b == NodeStateNextPoint);
}

// An entrance's number from its object name; false when the name is not an integer.
bool EntranceNumber(std::string_view name, int& out) {
    const char* end = name.data() + name.size();
    auto [ptr, ec] = std::from_chars(name.data(), end, out);
    return ec == std::errc() && ptr == end;
}

enum class Ray { Left, Centre, Right };

struct ProbeRay {
    float originOffset;  // metres along the vehicle's right axis
    float sideways;      // lateral component, times rayCastAngle
    float forward;       // forward component and length, times rayCastLentgh
    Ray kind;
};

constexpr ProbeRay ProbeRays[5] = {
    {-1.0f, -1.0f, 7.0f, Ray::Left}, {0.0f, 0.0f, 10.0f, Ray::Centre}, {1.0f, 1.0f, 7.0f, Ray::Right},
    {-1.0f, -3.0f, 6.0f, Ray::Left}, {1.0f, 3.0f, 6.0f, Ray::Right},
};

}  // namespace

bool AIVehicle::Obstacle(const Engine::RaycastHit& hit) const {
    // Bodies (vehicles, people, the hero) and walls; fixed street furniture at the kerb is not something
    // to steer around or queue behind.
    if (!hit.collider) return false;
    if (hit.rigidbody || hit.collider->AttachedRigidbody()) return true;
    return (wallMask & Engine::LayerBit(hit.collider->Owner().Layer())) != 0;
}

void AIVehicle::OnStart() {
    const int quality = Engine::PreferenceStore::Instance().GetInt("Quality", 0);
    kooficient = std::clamp(2 * quality, 0, 30);
    hrac = GetWorld().FindWithTag(Tags::Player);
    player = hrac.Get();
    currentFwdSpeed = forwardSpeed;
    AIActive = vehicleStatus == VehicleStatus::AI;
    if (AIActive)
        if (NodeConnector* c = currentNodeConnector.Get())
            if (Node* n = c->node.Get()) oneWay = n->mode == NodeModeOneWay;
    raycastTimer.FakeDone(ProbeInterval);
    aiControlTimer.FakeDone(RouteInterval);
    stuckAnchor = GetTransform().Position();
}

void AIVehicle::OnFrame() {
    const float dt = GetTime().DeltaTime();
    frames += 1;
    if (vehicleStatus == VehicleStatus::AI) {
        const Engine::Vec3 p = GetTransform().Position();
        const Engine::Vec3 d = p - stuckAnchor;
        if (glm::dot(d, d) > 4.0f) {
            stuckAnchor = p;
            stuckTime = 0.0f;
        } else {
            stuckTime += dt;
        }
    } else {
        stuckTime = 0.0f;
    }
    if (omezeni < 1) omezeni = 1;
    // A throttled run covers the frames it skipped: its timers, cruise ramp and smoothing advance by the
    // game time since the last run, so a far vehicle honks, waits and reverses on the same clock as a
    // near one (only more coarsely). At most a second per run.
    sinceLastRun += dt;
    if (frames % omezeni != 0) {
        // Between throttled runs only the aim and the steering follow the vehicle's own motion (a few
        // float operations), so a far car holds its lane instead of steering blind for half a second.
        if (AIActive) {
            Aim();
            Steer();
        }
        return;
    }
    const float step = std::min(sinceLastRun, MaxRunStep);
    sinceLastRun = 0.0f;
    if (AIActive) FrameOptimalUpdate(step);

    Engine::GameObject* h = hrac.Get();
    if (!h && --playerLookupCountdown <= 0) {
        // The hero may be placed or replaced later than this vehicle; look again now and then.
        playerLookupCountdown = 60;
        hrac = h = GetWorld().FindWithTag(Tags::Player);
        player = h;
    }
    if (!h) return;
    distance = glm::length(h->GetTransform().Position() - GetTransform().Position());
    if (distance < NearDistance) omezeni = 1;
    else if (kooficient != 0) omezeni = std::max(1, 30 / kooficient);
}

Engine::Vec3 AIVehicle::RayOrigin() const {
    if (const Engine::GameObject* p = raycastPoint.Get()) return p->GetTransform().Position();
    return GetTransform().Position();
}

void AIVehicle::BackUp(float minWait, float maxWait) {
    if (waitingTime == 0.0f && !RearGear) {
        waitingTime = GetRandom().Range(minWait, maxWait);
        if (Engine::AudioSource* a = horn.Get()) a->Play();
        ++honks;
    }
    RearGear = true;
}

void AIVehicle::ProbeSweep() {
    breakReservations[0] = false;
    slowDownReservations[0] = false;
    hitting = false;
    RightHitDistance = 0.0f;
    LeftHitDistance = 0.0f;
    Engine::PhysicsWorld* physics = GetWorld().GetSystem<Engine::PhysicsWorld>();
    const Engine::Transform& self = GetTransform();
    const Engine::Quat rotation = self.Rotation();
    const Engine::Vec3 origin = RayOrigin();
    const Engine::Vec3 right = rotation * Engine::WorldRight();
    if (physics) {
        for (const ProbeRay& r : ProbeRays) {
            const Engine::Vec3 local(r.sideways * rayCastAngle, 0.0f, r.forward * rayCastLentgh);
            const Engine::Vec3 direction = rotation * Engine::SafeNormalize(local, Engine::WorldForward());
            Engine::RaycastHit hit;
            if (!physics->Raycast(origin + right * r.originOffset, direction, hit, r.forward * rayCastLentgh, layerMask,
                                  Engine::QueryTriggers::Ignore))
                continue;
            if (!Obstacle(hit)) continue;
            hitting = true;
            const float d = hit.distance;
            switch (r.kind) {
                case Ray::Left:
                    LeftHitDistance = 10.0f - d;
                    if (vehicleSpeed > 10.0f) slowDownReservations[0] = true;
                    if (d < 0.5f) BackUp(2.0f, 5.0f);
                    break;
                case Ray::Centre:
                    LeftHitDistance = 5.0f;
                    if (d < 5.0f) BackUp(5.0f, 10.0f);
                    break;
                case Ray::Right:
                    RightHitDistance = d - 10.0f;
                    if (vehicleSpeed > 10.0f) slowDownReservations[0] = true;
                    if (d < 0.5f) BackUp(2.5f, 5.0f);
                    break;
            }
            // Queueing behind a vehicle a signal holds, when both point along the same line.
            if (!hit.collider) continue;
            const AIVehicle* other = hit.collider->Owner().Root().GetComponent<AIVehicle>();
            if (!other || other == this || !other->trafficStop) continue;
            if (std::fabs(glm::dot(rotation, other->GetTransform().Rotation())) > 0.5f) {
                AIBrake = other->AIBrake;
                breakReservations[0] = other->AIBrake;
            }
        }
    }
    if (const Engine::GameObject* p = player.Get()) {
        const Engine::Vec3 d = p->GetTransform().Position() - origin;
        if (glm::dot(d, d) < PlayerBrakeDistance * PlayerBrakeDistance) {
            AIBrake = true;
            breakReservations[0] = true;
        }
    }
}

void AIVehicle::FrameOptimalUpdate(float dt) {
    // 1. Release the brake; the avoidance steering fades.
    AIBrake = false;
    raycastSteer = SmoothToward(raycastSteer, 0.0f, std::min(1.0f, dt * 10.0f));
    // 2. Probe sweep.
    if (raycastTimer.Done()) {
        raycastTimer.Run(ProbeInterval);
        ProbeSweep();
    }
    // 3. The back-up manoeuvre: wait and honk, brake while the obstacle stays, reverse, resume.
    if (RearGear) {
        if (waitingTime != 0.0f) {
            waitingTime = Engine::MoveTowards(waitingTime, 0.0f, dt);
        } else if (hitting) {
            stopTimer = Engine::MoveTowards(stopTimer, ReverseAfter, dt);
            AIBrake = true;
            breakReservations[0] = true;
            hittingTimer = 0.0f;
        } else {
            hittingTimer = Engine::MoveTowards(hittingTimer, 1.0f, dt);
            if (hittingTimer >= 1.0f) {
                stopTimer = 0.0f;
                RearGear = false;
            }
        }
    }
    // 4. Brake and cruise value.
    AIBrake = breakReservations[0] || breakReservations[1];
    const bool slowDown = slowDownReservations[0] || slowDownReservations[1];
    currentFwdSpeed += (slowDown ? -10.0f : 10.0f) * dt;
    currentFwdSpeed = std::clamp(currentFwdSpeed, 0.0f, forwardSpeed);
    // 5. Accelerator: reverse once stopTimer is full, else nothing while braking or backing up.
    if (AIBrake || RearGear) AIAccel = stopTimer >= ReverseAfter ? -currentFwdSpeed / 100.0f : 0.0f;
    else AIAccel = currentFwdSpeed / 50.0f;
    // 6. Obstacles on the left steer right and vice versa.
    raycastSteer = SmoothToward(raycastSteer, (RightHitDistance + LeftHitDistance) * 50.0f, std::min(1.0f, dt * 5.0f));
    // 7. Steering; inverted while reversing.
    Steer();
    // 8. Route step.
    if (aiControlTimer.Done()) {
        aiControlTimer.Run(RouteInterval);
        AIControl();
    }
    // 9. Aim.
    Aim();
}

void AIVehicle::Steer() {
    const float steerFactor = std::min(1.0f, steerSpeed / 3.0f);
    if (stopTimer != 0.0f) AISteer = SmoothToward(AISteer, -targetAngle / 40.0f, steerFactor);
    else AISteer = SmoothToward(AISteer, targetAngle / 60.0f, steerFactor);
}

void AIVehicle::Aim() {
    // widthDistance metres right of the path line, as seen from the vehicle.
    const Engine::GameObject* target = targetTransform.Get();
    if (!target)
        if (const NodeConnector* next = nextNodeConnector.Get()) target = &next->Owner();
    if (!target) return;
    const Engine::Vec3 local =
        GetTransform().InverseTransformDirection(target->GetTransform().Position() - GetTransform().Position());
    const float angle = std::atan2(local.x + widthDistance, local.z) * 57.2957795f;
    targetAngle = std::clamp(AvoidanceWithinRoad() + angle, -MaxTargetAngle, MaxTargetAngle);
}

float AIVehicle::AvoidanceWithinRoad() const {
    // Steering away never takes the vehicle past its road's edge: on a path between two points, once it is
    // more than the lane range plus a metre off the path line, avoidance towards that side is dropped (it
    // stops, honks and backs up instead, or the rays on the other side win).
    if (raycastSteer == 0.0f || targetTransform) return raycastSteer;
    const NodeConnector* next = nextNodeConnector.Get();
    const NodeConnector* from = currentNodeConnector.Get();
    if (from == next) from = lastNodeConnector.Get();
    if (!next || !from || !next->node || !from->node) return raycastSteer;
    const Engine::Vec3 a = from->GetTransform().Position(), b = next->GetTransform().Position();
    const Engine::Vec3 along = Engine::SafeNormalize(Engine::Vec3(b.x - a.x, 0.0f, b.z - a.z));
    const Engine::Vec3 right(along.z, 0.0f, -along.x);
    const float lateral = glm::dot(GetTransform().Position() - a, right);
    const float limit = next->node->widthDistance + 1.0f;
    if (raycastSteer > 0.0f && lateral > limit) return 0.0f;
    if (raycastSteer < 0.0f && lateral < -limit) return 0.0f;
    return raycastSteer;
}

void AIVehicle::AIControl() {
    // 1. Signals hold a vehicle only until its next route step.
    trafficStop = false;
    breakReservations[1] = false;
    slowDownReservations[1] = false;
    // 2. Reaching the next connector.
    NodeConnector* current = currentNodeConnector.Get();
    if (NodeConnector* next = nextNodeConnector.Get(); next && next != current) {
        const Engine::Vec3 d = next->GetTransform().Position() - RayOrigin();
        if (glm::dot(d, d) < nextNodeDistance * nextNodeDistance) {
            currentNodeConnector = next;
            current = next;
        }
    }
    // 3.
    if (!current) return;
    // 4. A plain path point: signal check, then on along the path.
    if (!current->waysControl) {
        Node* node = current->node.Get();
        nodeComponenet = node;
        if (node) {
            widthDistanceRefrash(node);
            if (Opposite(node->nodeState, myStatus) && node->trafficMode != 1) {
                trafficStop = true;
                AIBrake = true;
                slowDownReservations[1] = true;
            }
            if (wayMove == WayMove::Left) nextNodeConnector = node->previousNodeConnector.Get();
            else if (wayMove == WayMove::Right) nextNodeConnector = node->nextNodeConnector.Get();
        }
        lastNodeConnector = current;
        waysActive = false;
        return;
    }
    // 5. A junction: choose an exit once.
    if (!waysActive) {
        nextNodeConnector = RandomWay(nextNodeConnector.Get(), current->waysControl->ways);
        waysActive = true;
    }
}

NodeConnector* AIVehicle::RandomWay(NodeConnector* connector, int maxWays) {
    if (wayActive) return connector;
    const NodeConnector* current = currentNodeConnector.Get();
    WaysControl* junction = current ? current->waysControl.Get() : nullptr;
    if (!junction || maxWays <= 1) return connector;
    maxWays = std::min(maxWays, 4);
    const NodeConnector* last = lastNodeConnector.Get();
    // An entrance can be chosen when it exists, is not where the vehicle came from and is named by its
    // number ("0".."3").
    auto usable = [&](int k, int& number) {
        const NodeConnector* c = junction->nodeConnector[static_cast<size_t>(k - 1)].Get();
        if (!c || c == last) return false;
        if (!EntranceNumber(c->Owner().Name(), number)) {
            if (!badEntranceLogged)
                Engine::Log::Error("Junction entrance '{}' of {} is not named by its number; it cannot be chosen.",
                                   c->Owner().Name(), junction->Owner().Name());
            badEntranceLogged = true;
            return false;
        }
        return true;
    };
    int chosen = 0, number = 0;
    // Uniform draws over 1..maxWays until one is usable; a bounded number of draws, then the first usable
    // one in order, so a junction whose only other entrances are missing cannot hang the vehicle.
    for (int tries = 0; tries < 32 && chosen == 0; ++tries) {
        const int k = GetRandom().Range(1, maxWays + 1);
        if (usable(k, number)) chosen = k;
    }
    for (int k = 1; k <= maxWays && chosen == 0; ++k)
        if (usable(k, number)) chosen = k;
    if (chosen == 0) return connector;
    randomWays = chosen;
    NodeConnector* exit = junction->nodeConnector[static_cast<size_t>(chosen - 1)].Get();
    oneWay = junction->wayMode[static_cast<size_t>(chosen - 1)] == 0;
    wayMove = number > 1 ? WayMove::Left : WayMove::Right;
    if (const Node* n = exit->node.Get()) myStatus = n->nodeState;
    wayActive = false;
    maxWidthDistance -= 0.1f;
    if (const NodeConnector* from = lastNodeConnector.Get()) widthDistanceRefrash(from->node.Get());
    return exit;
}

void AIVehicle::widthDistanceRefrash(Node* node) {
    if (!node) return;
    if (oneWay) {
        if (maxWidthDistance == node->widthDistance) return;
        maxWidthDistance = node->widthDistance;
        widthDistance = GetRandom().Range(-maxWidthDistance, maxWidthDistance);
        return;
    }
    minWidthDistance = 3.0f;
    if (maxWidthDistance == node->widthDistance) return;
    maxWidthDistance = std::clamp(node->widthDistance, 3.0f, 20.0f);
    widthDistance = GetRandom().Range(minWidthDistance, maxWidthDistance);
}

}  // namespace App::Vehicles
