/*
 * Keeps a pool of energy that recovers each frame and is drained by plain amounts or per-second
 * costs. Methods that change the pool call Init first, so it starts full even if one runs before
 * OnCreate, and clamp the result afterwards.
 */
#include "game/core/EnergyScript.h"

#include "engine/core/StateHasher.h"
#include "engine/core/Time.h"

namespace App::Util {

void EnergyScript::Init() {
    if (initialized) return;
    initialized = true;
    if (maxEnergy < 0.0f) maxEnergy = 0.0f;
    currentEnergy = maxEnergy;
}

void EnergyScript::Clamp() {
    if (!(currentEnergy > 0.0f)) currentEnergy = 0.0f;  // NaN too
    if (currentEnergy > maxEnergy) currentEnergy = maxEnergy;
}

void EnergyScript::OnFrame() {
    Init();
    currentEnergy += recoverySpeed * GetTime().DeltaTime();
    Clamp();
}

float EnergyScript::GetCurrentEnergy() {
    Init();
    return maxEnergy > 0.0f ? currentEnergy / maxEnergy : 0.0f;
}

void EnergyScript::ConsumeEnergy(float amount) {
    Init();
    currentEnergy -= amount;
    Clamp();
}

void EnergyScript::ConsumeLaserEnergy(float deltaTime) { ConsumeEnergy(laserCost * deltaTime); }
// With the default values flying takes 0.13 a second while 0.08 comes back, a net loss of 0.05, so
// a full pool of 1 lasts about 20 s.
void EnergyScript::ConsumeFlyEnergy(float deltaTime) { ConsumeEnergy(flyCost * deltaTime); }

void EnergyScript::Recover(float amount) {
    Init();
    currentEnergy += amount;
    Clamp();
}

bool EnergyScript::Full() {
    Init();
    // Exact equality works because Clamp assigns maxEnergy itself on overflow.
    return currentEnergy == maxEnergy;
}

void EnergyScript::SetMaxEnergySmoothly(float m) {
    Init();
    if (!(m > 0.0f)) m = 0.0f;
    // From an empty maximum there is no fraction to keep: the pool starts empty.
    currentEnergy = maxEnergy > 0.0f ? currentEnergy * (m / maxEnergy) : 0.0f;
    // Stored after the scaling, which needs the old maximum: 0.5 of 1 becomes 1 of 2.
    maxEnergy = m;
    Clamp();
}

void EnergyScript::HashState(Engine::StateHasher& h) const { h.Add(currentEnergy); }

}  // namespace App::Util
