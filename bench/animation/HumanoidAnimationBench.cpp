// Cost of the animation phase for a crowd of humanoids on the shared controller: 28 (the population at
// quality 2) and 280 (ten times that). Each humanoid walks, runs or fights with its own parameters, and
// a quarter of them run a hand IK goal, so the measured pass includes state machines, blend trees, pose
// writes, events, root motion and IK. Reported per humanoid.
#include "content/rig/HumanoidAnimator.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace Engine;

namespace {

class HandGoal : public Component, public IAnimatorIKHandler {
public:
    void OnAnimatorIK(Animator& a, int layer) override {
        if (layer != 0) return;
        a.SetIKPosition(AvatarIKGoal::RightHand, GetTransform().TransformPoint({0.4f, 1.2f, 0.4f}));
        a.SetIKPositionWeight(AvatarIKGoal::RightHand, 1.0f);
        a.SetLookAtPosition(GetTransform().TransformPoint({2.0f, 1.6f, 5.0f}));
        a.SetLookAtWeight(1.0f, 0.3f);
    }
};

void AnimateCrowd(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world(7);
    std::vector<Animator*> animators;
    for (int i = 0; i < count; ++i) {
        GameObject& o = world.CreateObject("Pedestrian");
        o.GetTransform().SetPosition({static_cast<float>(i % 20) * 2.0f, 0.0f, static_cast<float>(i / 20) * 2.0f});
        Animator& a = Content::AddHumanoidAnimator(o);
        a.applyRootMotion = (i % 2) == 0;
        const float forwards[] = {0.0f, 0.5f, 0.7692308f, 1.0f};
        a.SetFloat("Forward", forwards[i % 4]);
        if (i % 7 == 0) a.SetBool("Fight", true);
        if (i % 4 == 3) o.AddComponent<HandGoal>();
        animators.push_back(&a);
    }
    world.Tick(0.02f);  // creation and binding
    AnimationSystem* system = world.GetSystem<AnimationSystem>();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        // Some parameters change every frame, as the locomotion writes them.
        for (size_t i = 0; i < animators.size(); i += 3)
            animators[i]->SetFloat("Turn", (frame % 50) < 25 ? 0.4f : -0.4f, 0.1f, 1.0f / 60.0f);
        system->Animate(1.0f / 60.0f);
    }
    state.counters["per_humanoid"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
        benchmark::Counter::kIs1000);
    state.SetItemsProcessed(state.iterations() * count);
}

// The expensive end: every humanoid runs all four layers at full weight, cross-fades between states
// every half second, blends its locomotion speed continuously and solves hand IK and look-at.
void AnimateBusyCrowd(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world(7);
    std::vector<Animator*> animators;
    for (int i = 0; i < count; ++i) {
        GameObject& o = world.CreateObject("Pedestrian");
        o.GetTransform().SetPosition({static_cast<float>(i % 20) * 2.0f, 0.0f, static_cast<float>(i / 20) * 2.0f});
        Animator& a = Content::AddHumanoidAnimator(o);
        for (int l = 1; l < a.LayerCount(); ++l) a.SetLayerWeight(l, 1.0f);
        a.SetFloat("Gun", 5.0f);
        o.AddComponent<HandGoal>();
        animators.push_back(&a);
    }
    world.Tick(0.02f);
    AnimationSystem* system = world.GetSystem<AnimationSystem>();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (size_t i = 0; i < animators.size(); ++i) {
            Animator* a = animators[i];
            a->SetFloat("Forward", 0.5f + 0.5f * static_cast<float>((frame + static_cast<int>(i)) % 60) / 60.0f, 0.1f,
                        1.0f / 60.0f);
            if ((frame + static_cast<int>(i)) % 30 == 0)
                a->CrossFadeInFixedTime((frame / 30) % 2 ? "Base Layer.FightIdle" : "Base Layer.Grounded", 0.2f);
            if ((frame + static_cast<int>(i)) % 45 == 0) a->SetTrigger("ThrowGrenade");
        }
        system->Animate(1.0f / 60.0f);
    }
    state.counters["per_humanoid"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
        benchmark::Counter::kIs1000);
    state.SetItemsProcessed(state.iterations() * count);
}

}  // namespace

BENCHMARK(AnimateCrowd)->Arg(28)->Arg(280)->Unit(benchmark::kMicrosecond);
BENCHMARK(AnimateBusyCrowd)->Arg(28)->Arg(280)->Unit(benchmark::kMicrosecond);
