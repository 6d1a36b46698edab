#pragma once
// The animation phase: evaluates every live Animator once a frame (phase 5 of docs/frame-order.md), in
// the order the animators were created. Animators add themselves when enabled and leave when disabled.
#include "engine/core/WorldSystem.h"

#include <cstddef>
#include <vector>

namespace Engine {

class Animator;

class AnimationSystem : public WorldSystem {
public:
    static constexpr SystemOrder Order = SystemOrder::Animation;
    void Animate(float deltaTime) override;

    void Add(Animator& animator);
    void Remove(Animator& animator);
    size_t Count() const;

private:
    std::vector<Animator*> animators;  // sorted by component serial; nullptr while removed mid-pass
    bool iterating = false;
    bool holes = false;
};

}  // namespace Engine
