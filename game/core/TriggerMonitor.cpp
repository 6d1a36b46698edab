#include "game/core/TriggerMonitor.h"

namespace App {

void TriggerMonitor::MarkTrigger(Engine::Component& collider) {
    trigger.Set(&collider);
    markedTrigger.Set(&collider);
}

void TriggerMonitor::MarkTriggerExit() {
    trigger.Reset();
    markedTrigger.Reset();
}

void TriggerMonitor::OnPhysicsStep() {
    // markedTrigger was set by a stay report of the previous step; none means the reports stopped.
    if (!markedTrigger.IsSet()) trigger.Reset();
    markedTrigger.Reset();
}

}  // namespace App
