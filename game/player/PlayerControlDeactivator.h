#pragma once
// Switches the helicopter's steering off when it dies: once its health is exactly 0, the flight
// controller and the tilt are disabled.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace App::Util {
class Health;
}

namespace App::Player {

class TiltController;

class PlayerControlDeactivator : public Engine::Component {
public:
    // The helicopter's flight controller, on the same object (set by the vehicle's builder).
    Engine::Handle<Engine::Component> controller;

    void OnCreate() override;
    void OnFrame() override;

private:
    Engine::Handle<TiltController> tiltController;
    Engine::Handle<Util::Health> health;
};

}  // namespace App::Player
