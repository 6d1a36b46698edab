#pragma once
// Bare-handed fighting: a stance that lasts stayFightingDuration after the last attack, punches while the
// attack button is held, kicks on their own button, and the hits themselves, which land only at the
// impact frames of the punch and kick clips (the animation events OnPunch, OnKick and OffKick). Its
// running state is the animation handler's "Fight" flag.
//
// Hits land on the Health that stands in the hero's AttackZone. A kick also broadcasts "AddForceVehicle"
// (10000) to what it hit, knocks a living person into the ragdoll, deals 1.5 x kickDamage to a vehicle
// and throws riders off two-wheelers.
//
// Per frame: Control and kick, a few flag writes. Per event: one zone read, one broadcast.
#include "game/core/DurationTimer.h"
#include "game/player/ICharacterModule.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"

#include <string_view>
#include <vector>

namespace Engine {
class Animator;
class AudioSource;
}  // namespace Engine

namespace App::Util {
class AttackZone;
class Health;
}  // namespace App::Util

namespace App::Player {

namespace Definition {
class PlayerAnimatorHandler;
}
class ShotController;

class FightController : public Engine::Component, public ICharacterModule {
public:
    float stayFightingDuration = 2.0f;  // s the stance lasts after the last attack, >= 0
    float punchDamage = 10.0f;
    float kickDamage = 100.0f;
    Engine::Handle<Definition::PlayerAnimatorHandler> animatorHandler;
    Engine::Handle<Engine::Animator> animator;
    Engine::Handle<Util::AttackZone> attackZone;      // among the hero's children
    DurationTimer fightTimer;                         // frame clock
    Engine::Handle<Engine::GameObject> kickPosition;  // where the zone moves for a kick (local to its parent)
    Engine::Handle<Engine::AudioSource> zdrojZvuku;
    std::vector<Engine::AudioClipPtr> klipy;  // hit sounds, one picked at random per hit
    Engine::Vec3 attackZoneCurrentPos{0.0f};  // the zone's local position at creation
    Engine::Vec3 attackZoneKickScale{3.0f, 3.0f, 3.0f};
    Engine::Vec3 attackZoneNormalScale{1.4f, 1.4f, 1.4f};
    Engine::Handle<ShotController> shotController;

    // Push strength broadcast with "AddForceVehicle", the ragdoll kick strength, the rider's throw speed.
    static constexpr float KickPushPower = 10000.0f;
    static constexpr float KickRagdollStrength = 100.0f;
    static constexpr float RiderThrowSpeed = 20.0f;  // m/s
    static constexpr float VehicleKickFactor = 1.5f;

    void OnCreate() override;
    void OnMessage(std::string_view name, const Engine::MessageValue& value) override;

    void Run() override;
    bool Running() const override;
    void Stop() override;
    // The per-frame punch step, with the attack button's held state.
    void Control(bool attackPressed);
    // The per-frame kick step, with the kick button's held state.
    void kick(bool attackPressed);

    // Animation events.
    void OnPunch();
    void OnKick();
    void OffKick();

private:
    bool PunchStateCurrent() const;
    // The zone's target, or nullptr when none is in it or it went back to a pool since the last step.
    Util::Health* Target() const;
    void PlayHitSound();
    void ThrowRiderOff(Engine::GameObject& vehicle);
};

}  // namespace App::Player
