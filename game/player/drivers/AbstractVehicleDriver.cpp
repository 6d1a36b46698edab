#include "game/player/drivers/AbstractVehicleDriver.h"

namespace App::Player {

bool AbstractVehicleDriver::Runnable(bool useTargetTrigger) const {
    (void)useTargetTrigger;
    return !running && HandleInReach();
}

void AbstractVehicleDriver::Run(bool onlyThrowOutDriver, bool useTargetTrigger, bool isPassenger) {
    if (!Runnable(useTargetTrigger)) return;
    (void)onlyThrowOutDriver, (void)isPassenger;
    BeforeRun.Invoke();
    running = true;
}

void AbstractVehicleDriver::Stop() {
    if (!running) return;
    running = false;
    AfterStop.Invoke();
}

}  // namespace App::Player
