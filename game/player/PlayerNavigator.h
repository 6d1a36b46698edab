#pragma once
// The auto-walk that leads the hero to a vehicle door, as it stands: it is never given a target, so it
// stays disabled and OnReachTargetHandle is never raised.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace App::Player {

class PlayerNavigator : public Engine::Component {
public:
    PlayerNavigator() { SetEnabled(false); }

    bool Navigating() const { return Enabled(); }
    // Walks to the handle of the vehicle the vehicle sensor sees; nothing when none is seen.
    void NavigateToVehicle() {}
    // Cancels the walk; unforced interrupts are ignored during the short no-interrupt time.
    void Interrupt(bool force = false) {
        (void)force;
        ++interrupts;
    }
    int InterruptCount() const { return interrupts; }

    // Reached the door handle it walked to, or gave up.
    Engine::Event<> OnReachTargetHandle;

private:
    int interrupts = 0;
};

}  // namespace App::Player
