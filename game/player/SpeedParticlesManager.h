#pragma once
// Speed lines around the hero while he moves fast through the air: shown along the velocity above
// targetMag (15 m/s while flying, 12 m/s otherwise), hidden on the ground. The effect's parent is turned
// to aim the lines.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class GameObject;
class Rigidbody;
}  // namespace Engine

namespace App::Player {

class CharacterControl;
class FlyController;
class RopeController;

class SpeedParticlesManager : public Engine::Component {
public:
    Engine::Handle<Engine::GameObject> partiklyAir;  // the speed-lines effect; its parent is aimed
    float targetMag = 12.0f;                         // m/s

    static constexpr float FlyingMag = 15.0f;
    static constexpr float FallingMag = 12.0f;
    static constexpr float RopeSpeed = 35.0f;  // m/s of rope pull

    void OnCreate() override;
    void OnPhysicsStep() override;
    bool Shown() const;

private:
    void Show(bool shown);

    Engine::Handle<Engine::Rigidbody> body;
    Engine::Handle<CharacterControl> characterController;
    Engine::Handle<FlyController> flyController;
    Engine::Handle<RopeController> ropeController;
};

}  // namespace App::Player
