/*
 * Writes a junction's road modes and signal states into its entrance nodes. OnStart has to fill
 * waysConnected before a phase can show, because ApplyPhase skips empty handles. After that
 * OnFrame decides whether the junction runs at all, StepSignals moves the two timers and the phase
 * number, and ApplyPhase works out the nodes' states from the waiting timer, the phase number and
 * the masks in trafficNumbers.
 */
#include "game/vehicles/WaysControl.h"

#include "game/core/Tags.h"
#include "game/vehicles/Node.h"
#include "game/vehicles/NodeConnector.h"

#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <glm/geometric.hpp>

namespace App::Vehicles {

void WaysControl::OnCreate() {
    playerTransform = GetWorld().FindWithTag(Tags::Player);
    for (int i = 0; i < 4; ++i) {
        NodeConnector* c = nodeConnector[static_cast<size_t>(i)].Get();
        // Entrances beyond `ways` keep the mode their node already has: with ways = 2, entrances 3
        // and 4 are left alone.
        if (!c || i + 1 > ways) continue;
        Node* n = c->node ? c->node.Get() : c->Owner().GetComponent<Node>();
        if (n) n->mode = wayMode[static_cast<size_t>(i)] == 1 ? NodeModeTwoWay : NodeModeOneWay;
    }
}

void WaysControl::OnStart() {
    for (size_t i = 0; i < 4; ++i) {
        NodeConnector* c = nodeConnector[i].Get();
        if (!c) continue;
        waysConnected[i] = c->node ? c->node.Get() : c->Owner().GetComponent<Node>();
    }
    TrafficWaitTimer = ChangeOverTime;
    if (TCActive) {
        TrafficTimer = TrafficTime;
        ApplyPhase();
    }
}

void WaysControl::OnFrame() {
    if (!TCActive) return;
    Engine::GameObject* player = playerTransform.Get();
    // The countdown starts at 0, so the first frame without a hero searches at once; later
    // searches come 60 frames apart.
    if (!player && --playerLookupCountdown <= 0) {
        // The hero may be placed or replaced after the junctions were made; look again now and then.
        playerLookupCountdown = 60;
        playerTransform = player = GetWorld().FindWithTag(Tags::Player);
    }
    if (!player) return;
    const Engine::Vec3 d = player->GetTransform().Position() - GetTransform().Position();
    if (glm::dot(d, d) > PlayerRange * PlayerRange) return;
    StepSignals(GetTime().DeltaTime());
}

void WaysControl::StepSignals(float dt) {
    TrafficTimer = Engine::MoveTowards(TrafficTimer, 0.0f, dt);
    if (TrafficTimer <= 0.0f) {
        TrafficWaitTimer = Engine::MoveTowards(TrafficWaitTimer, 0.0f, dt);
        if (TrafficWaitTimer <= 0.0f) {
            TrafficNumber = TrafficNumber >= TrafficWays ? 1 : TrafficNumber + 1;
            TrafficTimer = TrafficTime;
            TrafficWaitTimer = ChangeOverTime;
        }
    }
    ApplyPhase();
}

void WaysControl::ApplyPhase() {
    // The exact comparison works because the timer is set to this same constant and leaves it only
    // once the green time is used up.
    const bool green = TrafficWaitTimer == ChangeOverTime;
    const int current = TrafficNumber - 1;
    const int entrances = static_cast<int>(trafficMode.size());
    for (int i = 0; i < static_cast<int>(trafficNumbers.size()); ++i) {
        for (int j = 0; j < entrances && j < 4; ++j) {
            // A mask of 5 (1 + 4), for example, covers entrances 1 and 3.
            if ((trafficNumbers[static_cast<size_t>(i)] & (1 << j)) == 0) continue;
            Node* n = waysConnected[static_cast<size_t>(j)].Get();
            if (!n) continue;
            n->trafficMode = green ? (i == current ? 1 : 3) : 2;
            n->trafficNode = true;
        }
    }
}

}  // namespace App::Vehicles
