#pragma once
// Blends a float animator parameter towards a target at a fixed speed; the owner calls Advance every
// frame. Never overshoots the target.
#include "engine/animation/Animator.h"
#include "engine/core/Object.h"

namespace App::Util {

class AutoBlend {
public:
    AutoBlend() = default;
    AutoBlend(int parameterHash, float unitsPerSecond, Engine::Animator* animator);

    int hash = 0;
    float speed = 0.0f;  // units per second
    Engine::Handle<Engine::Animator> animator;

    float TargetValue() const { return targetValue; }
    bool Done() const { return done; }

    void BlendTo(float value) {
        targetValue = value;
        done = false;
    }
    void ForceValue(float value);
    void Advance(float deltaTime);

private:
    float targetValue = 0.0f;
    bool done = true;
};

}  // namespace App::Util
