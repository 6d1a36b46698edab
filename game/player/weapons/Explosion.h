#pragma once
// A blast: every rigid body with its centre within `radius` is pushed away (the engine's explosion force,
// an impulse), every Health reached loses up to `damage`, falling linearly to 0 at the radius, and a dead
// ragdolled body is thrown through its RagdollHelper. Each body and each Health is reached once per
// blast. The blast is applied once per Detonate (a pooled blast is detonated again each time it is
// used); a blast left to itself detonates in its first frame.
//
// Cost: one sphere overlap; [Limit: colliders in the radius] health and body calls.
#include "game/core/DamageBase.h"

#include "engine/core/MathUtil.h"

#include <cstdint>

namespace App::Weapons {

class Explosion : public DamageBase {
public:
    void OnEnable() override { detonated = false; }
    void OnFrame() override {
        if (!detonated) Detonate();
    }

    void Detonate();

    float radius = 6.0f;           // m, > 0
    float force = 900.0f;          // N·s at the centre (impulse), falling to 0 at the radius
    float upwardsModifier = 1.0f;  // m the push's origin is lowered, so bodies lift
    float damage = 300.0f;         // health at the centre
    float lifeTime = 2.5f;         // s until the blast (its flash and smoke) returns to its pool
    int32_t lastBodiesPushed = 0;
    int32_t lastHealthsHit = 0;

private:
    bool detonated = false;
};

}  // namespace App::Weapons
