#pragma once
// The driving brain of a street car or motorbike: it follows the traffic graph from connector to
// connector, keeps a lane offset to the right of the path line, feels the road ahead with five rays,
// queues behind vehicles held by a signal, stops at red signals, brakes for the hero in front of its
// nose, honks and backs up when stuck, and reduces all this to three outputs: AIAccel, AISteer and
// AIBrake. AICarControl / AIBikeControl turn them into physics input while the status is AI.
//
// The status starts as Player (as traffic code expects of a freshly made controller, which spawning then
// sets to AI); a parked car must count as empty, so the vehicle templates set EmptyOff.
//
// Schedule (frame calls): the brain runs every omezeni-th frame: every frame within 70 m of the hero,
// else every 30 / kooficient frames (kooficient = 2 x the "Quality" preference: 15 frames at quality 1,
// 7 at quality 2; at quality 0 it stays at 30 until the vehicle first comes near). Probe rays at most every
// 0.3 s, the route step every 0.25 s. A run advances the brain by the game time since the previous run
// (at most MaxRunStep), so a far vehicle's waits and ramps last as long as a near one's; on the frames in
// between, a far vehicle only re-aims and steers (a few float operations), so it keeps its lane.
// Cost: a run without probes is a few dozen float operations; a probe sweep is five ray casts.
//
// vehicleSpeed is read by the side rays' slow-down but no controller writes it: with its default of 0
// the side-ray slow-down does not happen.
#include "game/core/DurationTimer.h"
#include "game/vehicles/VehicleStatus.h"
#include "game/vehicles/WayMove.h"

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <string>

namespace Engine {
class AudioSource;
class GameObject;
struct RaycastHit;
}  // namespace Engine

namespace App::Vehicles {

class Node;
class NodeConnector;

class AIVehicle : public Engine::Component {
public:
    static constexpr float NearDistance = 70.0f;        // metres: within it the brain runs every frame
    static constexpr float ProbeInterval = 0.3f;        // seconds between probe sweeps
    static constexpr float RouteInterval = 0.25f;       // seconds between route steps
    static constexpr float PlayerBrakeDistance = 5.0f;  // metres from the nose
    static constexpr float ReverseAfter = 3.0f;         // seconds of braking at an obstacle before reversing
    static constexpr float MaxTargetAngle = 65.0f;      // degrees
    static constexpr float MaxRunStep = 1.0f;           // seconds one throttled run may cover

    VehicleStatus vehicleStatus = VehicleStatus::Player;
    float forwardSpeed = 1.0f;                        // ceiling of currentFwdSpeed
    float steerSpeed = 1.0f;                          // steering smoothing, 3 = no smoothing
    float nextNodeDistance = 10.0f;                   // metres: a connector counts as reached within this
    float rayCastLentgh = 1.0f;                       // length multiplier of the probe rays
    float rayCastAngle = 1.0f;                        // lateral multiplier of the side rays
    Engine::Handle<Engine::GameObject> raycastPoint;  // at the nose: origin of the rays; the vehicle when none
    uint32_t layerMask = 0xffffffffu;                 // physics layers the rays hit (triggers never)
    // Of those, the layers whose fixed colliders count as obstacles (walls); other fixed colliders (street
    // furniture) are passed by. Bodies always count.
    uint32_t wallMask = 0xffffffffu;
    bool trafficStop = false;  // held by a signal now
    bool AIActive = true;
    Engine::Handle<NodeConnector> currentNodeConnector, lastNodeConnector, nextNodeConnector;
    WayMove wayMove = WayMove::Center;
    std::string myStatus;  // "NextPoint" or "PreviousPoint": the direction of travel
    float AIAccel = 0.0f;
    float AISteer = 0.0f;
    bool AIBrake = false;
    bool oneWay = false;
    float widthDistance = 0.0f;  // metres right of the path line (negative: left, one-way roads)
    float minWidthDistance = 0.0f, maxWidthDistance = 0.0f;
    float vehicleSpeed = 0.0f;  // never written by the game's controllers
    Engine::Handle<Engine::AudioSource> horn;
    float waitingTime = 0.0f;   // seconds of honk-and-wait left
    float raycastSteer = 0.0f;  // degrees of avoidance steering
    float currentFwdSpeed = 0.0f;
    float stopTimer = 0.0f;    // 0..3 s
    float targetAngle = 0.0f;  // degrees
    int randomWays = 0;        // last junction draw
    bool wayActive = false, waysActive = false;
    bool RearGear = false;  // a back-up manoeuvre is in progress
    Engine::Handle<Engine::GameObject> player;
    Engine::Handle<Node> nodeComponenet;
    DurationTimer raycastTimer, aiControlTimer;
    bool breakReservations[2] = {false, false};     // slot 0: rays and the hero, slot 1: signals
    bool slowDownReservations[2] = {false, false};  // as above
    bool hitting = false;
    float RightHitDistance = 0.0f, LeftHitDistance = 0.0f;
    float hittingTimer = 0.0f;  // 0..1 s without hits while backing up
    int frames = 0;
    Engine::Handle<Engine::GameObject> hrac;
    float distance = 0.0f;
    int omezeni = 30;
    int kooficient = 1;

    // Diagnostics (the state dump): seconds an AI-driven vehicle has stayed within 2 m of one spot.
    float stuckTime = 0.0f;
    int honks = 0;  // horn blows since the vehicle was made

    bool Occupied() const { return VehicleOccupied(vehicleStatus); }
    Engine::GameObject* TargetTransform() const { return targetTransform.Get(); }
    void SetTargetTransform(Engine::GameObject* target) { targetTransform = target; }

    void OnStart() override;
    void OnFrame() override;

    // One brain run with frame time dt (public for tests and the benchmark).
    void FrameOptimalUpdate(float dt);
    // The route step: reach connectors, stop for signals, choose junction exits.
    void AIControl();
    // A junction exit other than the entry; see the route rules in the .cpp.
    NodeConnector* RandomWay(NodeConnector* connector, int maxWays);
    // Draws a new lane offset for the road at `node` when its width differs from the last one seen.
    void widthDistanceRefrash(Node* node);

private:
    void ProbeSweep();
    void Aim();                         // step 9: targetAngle
    void Steer();                       // step 7: AISteer from targetAngle
    float AvoidanceWithinRoad() const;  // raycastSteer, or 0 where it would steer off the road
    bool Obstacle(const Engine::RaycastHit& hit) const;
    void BackUp(float minWait, float maxWait);
    Engine::Vec3 RayOrigin() const;
    Engine::Handle<Engine::GameObject> targetTransform;
    Engine::Vec3 stuckAnchor{0.0f};
    int playerLookupCountdown = 0;
    float sinceLastRun = 0.0f;  // game seconds since the last brain run
    bool badEntranceLogged = false;
};

}  // namespace App::Vehicles
