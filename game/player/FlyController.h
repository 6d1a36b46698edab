#pragma once
// Free flight on energy. Starting needs 30 % energy; gravity goes off, the rigid body takes the flight
// drag, a 0.4 s lift-off push raises the hero, and from then on the stick pushes along the camera's view
// (forward follows the full view, back moves level) and the lift buttons up and down. Each physics step
// costs flight energy; below 5 % the flight ends, as it does on touching the ground after the lift-off,
// or on a second press of the fly button in the air. The Flying panel shows while flying.
#include "game/core/DurationTimer.h"
#include "game/player/ICharacterModule.h"

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"

#include <vector>

namespace Engine {
class AudioSource;
class GameObject;
class Rigidbody;
}  // namespace Engine

namespace App::Util {
class EnergyScript;
}

namespace App::Player {

namespace Definition {
class PlayerAnimatorHandler;
}
class CharacterControl;

class FlyController : public Engine::Component, public ICharacterModule {
public:
    float upForce = 100.0f;          // N
    float downForce = 200.0f;        // N
    float horizontalForce = 200.0f;  // N
    float drag = 1.0f;               // 1/s, the body's drag while flying
    float movingTurnSpeed = 360.0f;  // degrees per physics step
    // Effects shown while flying (objects switched on and off), and the flight sound (optional).
    std::vector<Engine::Handle<Engine::GameObject>> particleSystems;
    Engine::Handle<Engine::AudioSource> flySound;

    static constexpr float StartEnergy = 0.3f;  // fraction needed to take off
    static constexpr float StopEnergy = 0.05f;  // below it the flight ends
    static constexpr float LiftOffDuration = 0.4f;

    void OnCreate() override;
    void Run() override;
    bool Running() const override { return running; }
    void Stop() override;
    // Once a frame from the player controller.
    void Control(bool flyPressedDown, bool upPressed, bool downPressed, float horizontal, float vertical);
    void OnPhysicsStep() override;

    bool LiftingOff() const { return liftUpTimer.InProgress(); }
    float LiftInput() const { return liftInput; }
    const Engine::Vec2& SmoothInput() const { return smoothInput; }
    float InitialDrag() const { return initialDrag; }
    // The force of the last physics step (N, world).
    const Engine::Vec3& LastForce() const { return lastForce; }

    void HashState(Engine::StateHasher& h) const override;

private:
    void ShowPanel(bool flying);

    Engine::Handle<Engine::Rigidbody> body;
    Engine::Handle<Definition::PlayerAnimatorHandler> animatorHandler;
    Engine::Handle<CharacterControl> characterControl;
    Engine::Handle<Util::EnergyScript> energy;
    Engine::Handle<Engine::GameObject> cameraTransform;

    DurationTimer liftUpTimer{true};
    float initialDrag = 0.0f;
    float liftInput = 0.0f;
    float horizontalInput = 0.0f;
    float verticalInput = 0.0f;
    Engine::Vec2 smoothInput{0.0f};
    bool running = false;
    Engine::Vec3 lastForce{0.0f};
};

}  // namespace App::Player
