/*
 * Adds walker and scanner fields to the dump of game objects, turning enum numbers into readable
 * words. The registered writer is called with an object and its path prefix, and the three name
 * functions translate what the walker reports.
 */
#include "game/ai/WalkerStateDump.h"

#include "game/ai/AIScanner.h"
#include "game/ai/NavmeshWalker.h"
#include "game/core/ObjectsStateDump.h"

#include "engine/core/GameObject.h"
#include "engine/core/StateDump.h"

#include <string>

namespace App::AI {

// The numbers must keep to the order of NavmeshWalkerState, because the writer casts the enum to
// int; a value without a case is dumped as "?".
const char* NavmeshWalkerStateName(int state) {
    switch (state) {
        case 0: return "Stay";
        case 1: return "GoToPosition";
        case 2: return "RandomWalk";
        case 3: return "FollowTarget";
        case 4: return "Flee";
        default: return "?";
    }
}

const char* NavmeshWalkerModeName(int mode) { return mode == 0 ? "Navmesh" : mode == 1 ? "Free" : "?"; }

const char* NavmeshWalkerSpeedName(int speed) {
    switch (speed) {
        case 0: return "Stand";
        case 1: return "Walk";
        case 2: return "Run";
        case 3: return "RunFast";
        default: return "?";
    }
}

void RegisterWalkerStateDump() {
    ObjectsStateDump::AddFieldWriter(
        "walker", [](const Engine::GameObject& o, const std::string& base, Engine::StateDumpSink& out) {
            // For a walker in state 3 the entry base + "walker" reads "FollowTarget".
            const auto* walker = o.GetComponentInChildren<NavmeshWalker>(true);
            if (!walker || &walker->ComponentsRoot() != &o) return;  // a seated driver's walker is his own
            out.Set(base + "walker", NavmeshWalkerStateName(static_cast<int>(walker->State())));
            out.Set(base + "steering", NavmeshWalkerModeName(static_cast<int>(walker->Mode())));
            out.Set(base + "walkSpeed", NavmeshWalkerSpeedName(static_cast<int>(walker->Speed())));
            // The same root check as for the walker; without a scanner the field is left out
            // rather than written as false.
            if (const auto* scanner = o.GetComponentInChildren<AIScanner>(true);
                scanner && &scanner->ComponentsRoot() == &o)
                out.Set(base + "shootable", scanner->Shootable());
        });
}

}  // namespace App::AI
