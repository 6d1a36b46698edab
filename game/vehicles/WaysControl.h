#pragma once
// A junction of the traffic graph: up to four entrances (the end points of the paths that meet here),
// and optional signals that cycle through phases.
//
// Signals, each frame while TCActive and the hero is within 300 m: TrafficTimer (green, TrafficTime
// seconds) runs out, then TrafficWaitTimer (the 3 s change-over), then the next phase starts. Every frame
// the entrance nodes of every phase get trafficMode 1 (green: in the current phase) or 3 (red) during
// the green part, and 2 during the change-over. A node listed in several phases keeps the last value
// written.
// Cost: a few comparisons per entrance per frame; a junction farther than 300 m from the hero is frozen.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <array>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
}

namespace App::Vehicles {

class Node;
class NodeConnector;

class WaysControl : public Engine::Component {
public:
    static constexpr float ChangeOverTime = 3.0f;  // seconds, every signal shows "stop soon"
    static constexpr float PlayerRange = 300.0f;   // metres; farther junctions keep their state

    int ways = 1;                                           // entrances in use
    bool TCActive = false;                                  // the junction has signals
    int TrafficNumber = 1;                                  // current phase, 1-based
    std::vector<int> trafficNumbers = {0, 0, 0};            // per phase a bit mask: bit j = entrance j+1 gets green
    float TrafficTime = 0.0f;                               // seconds of green per phase
    int TrafficWays = 2;                                    // number of phases
    std::array<Engine::Handle<Engine::GameObject>, 4> way;  // way1..way4: the entrances' objects
    std::array<int, 4> wayMode = {1, 1, 1, 1};              // way1Mode..: 1 two-way road behind it, 0 one-way
    std::array<Engine::Handle<NodeConnector>, 4> nodeConnector;               // nodeConnector1..4
    std::vector<std::string> trafficMode = {"Way1", "Way2", "Way3", "Way4"};  // only its length is used
    float TrafficTimer = 0.0f;
    float TrafficWaitTimer = ChangeOverTime;
    float stopDistance = 4.0f;  // kept for the editor; the driving logic does not read it
    Engine::Handle<Engine::GameObject> playerTransform;
    std::array<Engine::Handle<Node>, 4> waysConnected;  // the node of each entrance connector

    // Writes the entrance nodes' road mode from way<i>Mode ("TwoWay" for 1, "OnWay" otherwise).
    void OnCreate() override;
    // Collects waysConnected and shows the first phase at once.
    void OnStart() override;
    void OnFrame() override;

    // The signal step without the hero check: count the timers down by dt and write the nodes.
    void StepSignals(float dt);
    // Writes every entrance node's trafficMode for the current timers (step 4 of the cycle).
    void ApplyPhase();

private:
    int playerLookupCountdown = 0;
};

}  // namespace App::Vehicles
