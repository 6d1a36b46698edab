#pragma once
// How a humanoid's ragdoll reacts by itself: a vehicle that hits the body fast enough knocks it down
// and hurts it by speed band; a living body lies 2 s and stands up (2 s more each time it is still
// sliding then); a dead body stays down and its death sound plays once. standUpBlocked keeps a living
// body down (the hero while busted). Shared by the hero and every pedestrian.
#include "game/core/DurationTimer.h"
#include "game/core/IResetable.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace Engine {
class AudioSource;
class Rigidbody;
}  // namespace Engine

namespace App::Util {
class Health;
}

namespace App::Player {

namespace Definition {
class PlayerAnimatorHandler;
}
class RagdollHelper;

class RagdollInteractor : public Engine::Component, public Spawn::IResetable {
public:
    // Speed bands of a vehicle hit, km/h, and the damage of each (kind HitByVehicle).
    static constexpr float MinHitSpeed = 20.0f;  // slower contacts do nothing
    static constexpr float MediumHitSpeed = 45.0f;
    static constexpr float HardHitSpeed = 65.0f;
    static constexpr float LightVehicleDamage = 15.0f;  // bicycle, gyroboard
    static constexpr float SlowHitDamage = 40.0f;
    static constexpr float MediumHitDamage = 60.0f;
    static constexpr float HardHitDamage = 100.0f;
    static constexpr float StandUpDelay = 2.0f;  // s lying before a stand-up is tried
    static constexpr float StillSpeed = 0.2f;    // m/s of the hips; faster counts as sliding

    std::vector<std::string> deathSoundClips;  // clip names; one is picked at creation
    bool standUpBlocked = false;
    Engine::Handle<Definition::PlayerAnimatorHandler> playerAnimatorHandler;
    Engine::Handle<RagdollHelper> ragdollHelper;
    Engine::Handle<Util::Health> health;
    Engine::Handle<Engine::Rigidbody> hipsRigidbody;
    DurationTimer standUpTimer;
    Engine::Handle<Engine::AudioSource> audio;
    bool scream = false;  // the death sound has played

    // Damage of a hit by a vehicle with this tag at this speed; 0 when it does not knock down.
    static float VehicleHitDamage(std::string_view tag, float kmh);

    void ResetStates() override;
    void OnCreate() override;
    void OnDestroy() override;
    void OnPhysicsStep() override;
    void OnFrame() override;
    void OnDisable() override;
    void OnCollisionEnter(const Engine::Collision& collision) override { HandleCollision(collision); }
    void OnCollisionStay(const Engine::Collision& collision) override { HandleCollision(collision); }

private:
    void HandleCollision(const Engine::Collision& collision);
    void HandleRagdolled(bool ragdolled);
    void PlaySound();
    Engine::Connection ragdolledConnection;
    Engine::Handle<Engine::Rigidbody> mainBody;
    Engine::Vec3 bodyVelocityBeforeStep{0.0f};  // the capsule's, for the vehicle's speed before the blow
};

}  // namespace App::Player
