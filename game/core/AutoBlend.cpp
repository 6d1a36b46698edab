/*
 * Moves one animator float towards a target at constant speed, a step per Advance call, until done
 * is set.
 */
#include "game/core/AutoBlend.h"

#include "engine/animation/Animator.h"

namespace App::Util {

AutoBlend::AutoBlend(int parameterHash, float unitsPerSecond, Engine::Animator* a)
    : hash(parameterHash), speed(unitsPerSecond), animator(a) {
    // Starting from the animator's present value with done set, a new blend changes nothing.
    targetValue = a ? a->GetFloat(hash) : 0.0f;
    done = true;
}

void AutoBlend::ForceValue(float value) {
    targetValue = value;
    done = true;
    if (Engine::Animator* a = animator.Get()) a->SetFloat(hash, value);
}

void AutoBlend::Advance(float deltaTime) {
    if (done) return;
    Engine::Animator* a = animator.Get();
    // Without an animator the blend stays pending.
    if (!a) return;
    float v = a->GetFloat(hash);
    if (v < targetValue) {
        // At speed 2 and 0.1 s, 0.5 becomes 0.7; with target 0.6 it is clamped there and ends.
        v += speed * deltaTime;
        if (v >= targetValue) {
            v = targetValue;
            done = true;
        }
    } else {
        // Also taken when already equal: one step down, clamped back to the target, ends the blend.
        v -= speed * deltaTime;
        if (v <= targetValue) {
            v = targetValue;
            done = true;
        }
    }
    a->SetFloat(hash, v);
}

}  // namespace App::Util
