#pragma once
// Everything that can be hurt carries one Health. All damage in the game goes through ApplyDamage; a hit
// raises OnDamage (after armour), a death raises OnDie once, at exactly 0 health. 0 is the only death
// flag: death is final until ResetStates or ResetHealth. Also answers the "ApplyDamage" message (a float
// damage of kind 0), which redirects and other objects send.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/core/IResetable.h"

namespace App::Util {

class IDamageAbsorber;

class Health : public Engine::Component, public App::Spawn::IResetable {
public:
    // damage (after absorption, >= 0), damage type (a DamageTypes value or 0), aggressor (may be nullptr;
    // valid during the call only)
    using DamageEvent = Engine::Event<float, int, Engine::GameObject*>;

    void OnStart() override { Init(); }
    void OnMessage(std::string_view name, const Engine::MessageValue& value) override;
    void HashState(Engine::StateHasher& h) const override;

    void ApplyDamage(float damage, int damageType = 0, Engine::GameObject* agressor = nullptr);
    void Kill(int deathDamageType = 0);
    // Adds up to the maximum; never revives.
    void Heal(float amount);
    // Health = maxHealth x fraction (fraction clamped to 0..1); also brings the dead back.
    void ResetHealth(float ammount = 1.0f);
    void ResetStates() override;

    // Fraction of the maximum, 0 when the maximum is not above 0.
    float GetCurrentHealth();
    float GetCurrentHealthNumeric();
    bool Dead();
    // Hit less than `interval` seconds ago (frame clock); false when never hit.
    bool AttackedRecently(float interval);
    // What others aim at: the hips bone of a humanoid, else the object itself.
    Engine::GameObject* GetTargetBone();
    int DeathDamageType() const { return deathDamageType; }
    float LastDamageTime() const { return lastDamageTime; }

    DamageEvent OnDamage;
    Engine::Event<> OnDie;

    float maxHealth = 500.0f;

private:
    void Init();
    void Die(int type);

    Engine::Handle<Engine::Component> armor;  // an IDamageAbsorber on this object, if any
    Engine::Handle<Engine::GameObject> targetBone;
    float currentHealth = 0.0f;
    float lastDamageTime = -1.0f;  // frame clock seconds; -1 = never hit
    bool initialized = false;
    int deathDamageType = 0;
    unsigned deaths = 0;  // counts announced deaths, so one hit never announces two
};

}  // namespace App::Util
