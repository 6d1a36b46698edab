#pragma once
// The hero's energy pool, spent by flight and the laser eyes and recovering every frame (also while it is
// being spent). Energy stays within 0..maxEnergy.
#include "engine/core/Component.h"

namespace App::Util {

class EnergyScript : public Engine::Component {
public:
    void OnCreate() override { Init(); }
    void OnFrame() override;
    void HashState(Engine::StateHasher& h) const override;

    float GetCurrentEnergy();  // fraction of the maximum; 0 when the maximum is not above 0
    void ConsumeEnergy(float amount);
    void ConsumeLaserEnergy(float deltaTime);  // laserCost per second
    void ConsumeFlyEnergy(float deltaTime);    // flyCost per second, called each physics step
    void Recover(float amount);
    bool Full();
    // Keeps the fraction: energy is scaled by newMax / oldMax.
    void SetMaxEnergySmoothly(float maxEnergy);
    void Init();

    float maxEnergy = 1.0f;
    float recoverySpeed = 0.08f;  // per second
    float laserCost = 0.35f;      // per second
    float flyCost = 0.13f;        // per second
    float currentEnergy = 0.0f;
    bool initialized = false;

private:
    void Clamp();
};

}  // namespace App::Util
