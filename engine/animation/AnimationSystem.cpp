/*
 * Keeps the enabled animators in one list sorted by serial and evaluates them in that order. Add
 * and Remove may be called from inside the pass, since an evaluation runs handlers: a removal then
 * only blanks its slot and an addition goes to the end, and `holes` tells Animate to tidy the list
 * when the pass is over.
 */
#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animator.h"
#include "engine/core/World.h"

#include <algorithm>

namespace Engine {

void AnimationSystem::Add(Animator& a) {
    if (std::find(animators.begin(), animators.end(), &a) != animators.end()) return;
    auto it = std::upper_bound(animators.begin(), animators.end(), a.Serial(),
                               [](uint64_t s, const Animator* x) { return x && s < x->Serial(); });
    if (iterating) {
        // Enabled during the pass: evaluated from the next frame on (appended, then sorted after the pass).
        animators.push_back(&a);
        holes = true;
        return;
    }
    animators.insert(it, &a);
}

void AnimationSystem::Remove(Animator& a) {
    auto it = std::find(animators.begin(), animators.end(), &a);
    if (it == animators.end()) return;
    // Erasing here would shift later entries down: removing slot 1 while i is 1 would make the
    // pass skip the old slot 2.
    if (iterating) {
        *it = nullptr;
        holes = true;
        return;
    }
    animators.erase(it);
}

size_t AnimationSystem::Count() const {
    return static_cast<size_t>(std::count_if(animators.begin(), animators.end(), [](Animator* a) { return a; }));
}

void AnimationSystem::Animate(float deltaTime) {
    iterating = true;
    const size_t n = animators.size();  // animators added during the pass wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        Animator* a = animators[i];
        if (!a || !a->IsActiveAndEnabled()) continue;
        float dt = deltaTime;
        if (a->updateMode == Animator::UpdateMode::UnscaledTime) dt = a->GetTime().UnscaledDeltaTime();
        a->Evaluate(dt);
    }
    iterating = false;
    if (holes) {
        // Nulls go first, because the sort's comparison reads both pointers.
        std::erase(animators, nullptr);
        std::stable_sort(animators.begin(), animators.end(),
                         [](const Animator* x, const Animator* y) { return x->Serial() < y->Serial(); });
        holes = false;
    }
}

}  // namespace Engine
