/*
 * Holds an object's health and announces damage and death. ApplyDamage passes the hit through the
 * armour, subtracts it, invokes OnDamage and, if nothing is left, calls Die; Kill goes straight to
 * Die. A health of exactly 0 means dead: hits, kills and heals are then ignored, while ResetHealth
 * and ResetStates can bring the object back. Init runs on first use, so calls need no earlier
 * setup.
 */
#include "game/core/Health.h"

#include "engine/core/GameObject.h"
#include "engine/core/StateHasher.h"
#include "engine/core/World.h"
#include "game/core/HipsBone.h"
#include "game/core/IDamageAbsorber.h"

#include <cmath>

namespace App::Util {

void Health::Init() {
    if (initialized) return;
    initialized = true;
    for (const auto& c : Owner().Components())
        if (Engine::ComponentAs<IDamageAbsorber>(c.get())) {
            armor.Set(c.get());
            // The first absorber in component order is the one used; others are ignored.
            break;
        }
    currentHealth = maxHealth > 0.0f ? maxHealth : 0.0f;
    Engine::GameObject* hips = FindHipsBone(Owner());
    targetBone.Set(hips ? hips : &Owner());
}

void Health::OnMessage(std::string_view name, const Engine::MessageValue& value) {
    if (name == "ApplyDamage") ApplyDamage(Engine::MessageFloat(value));
}

void Health::ApplyDamage(float damage, int damageType, Engine::GameObject* agressor) {
    Init();
    if (currentHealth == 0.0f) return;
    // A negative or NaN hit would heal past the maximum or poison the value; it counts as 0.
    if (!(damage >= 0.0f)) damage = 0.0f;
    // From here on `damage` is what the absorber returned, and listeners get that figure, not the
    // original hit.
    if (auto* a = Engine::ComponentAs<IDamageAbsorber>(armor.Get())) damage = a->AbsorbDamage(damage);
    currentHealth -= damage;
    lastDamageTime = GetTime().GameTime();
    if (!Enabled()) SetEnabled(true);
    const unsigned deathsBefore = deaths;
    OnDamage.Invoke(damage, damageType, agressor);
    // A listener may have killed, healed or reset this health meanwhile; a death it announced is not
    // announced again.
    if (deaths == deathsBefore && currentHealth <= 0.0f) Die(damageType);
}

void Health::Die(int type) {
    // Overkill is cut to exactly 0 because the dead tests compare with 0: 10 health less a hit of
    // 25 stands at -15 until here. Health, kind and count are all set before OnDie, so its
    // listeners see the finished death.
    currentHealth = 0.0f;
    deathDamageType = type;
    ++deaths;
    OnDie.Invoke();
}

void Health::Kill(int type) {
    Init();
    if (currentHealth == 0.0f) return;
    Die(type);
}

void Health::Heal(float amount) {
    Init();
    if (currentHealth == 0.0f || !(amount > 0.0f)) return;
    currentHealth += amount;
    if (currentHealth > maxHealth) currentHealth = maxHealth;
}

// `ammount` is a fraction held to 0..1: 0.25 of a maximum of 200 gives 50. With 0 or NaN the
// object ends up dead without OnDie being invoked.
void Health::ResetHealth(float ammount) {
    Init();
    if (!(ammount > 0.0f)) ammount = 0.0f;
    if (ammount > 1.0f) ammount = 1.0f;
    currentHealth = maxHealth > 0.0f ? maxHealth * ammount : 0.0f;
}

void Health::ResetStates() {
    Init();
    currentHealth = maxHealth > 0.0f ? maxHealth : 0.0f;
    deathDamageType = 0;
    lastDamageTime = -1.0f;
}

float Health::GetCurrentHealth() {
    Init();
    return maxHealth > 0.0f ? currentHealth / maxHealth : 0.0f;
}

float Health::GetCurrentHealthNumeric() {
    Init();
    return currentHealth;
}

bool Health::Dead() {
    Init();
    return currentHealth == 0.0f;
}

bool Health::AttackedRecently(float interval) {
    Init();
    // ResetStates stores -1 for "not hit". Without the first test, at time 0.5 an interval of 2
    // would count that as a hit, since 0.5 - (-1) = 1.5.
    return lastDamageTime >= 0.0f && GetTime().GameTime() - lastDamageTime < interval;
}

Engine::GameObject* Health::GetTargetBone() {
    Init();
    Engine::GameObject* bone = targetBone.Get();
    // Falls back to the object itself when the handle yields nothing, so the result is never null.
    return bone ? bone : &Owner();
}

void Health::HashState(Engine::StateHasher& h) const {
    h.Add(currentHealth);
    h.Add(deathDamageType);
}

}  // namespace App::Util
