/*
 * Exercises small animation helpers: a float blend, state queries with cross-fades, a
 * once-per-index event guard and the table of gun hand mappings. The blend and state tests share
 * AnimWorld, which builds a one-object world around a two-state controller and ticks it once so
 * that queries have an evaluation to report. The other two tests need no world and call their
 * objects directly.
 */
#include "game/core/AnimatorEventBugFix.h"
#include "game/core/AnimatorMachine.h"
#include "game/core/AnimatorState.h"
#include "game/core/AutoBlend.h"
#include "game/core/CheckAnimationStatus.h"
#include "game/player/GunIKMappingsAsset.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace App::Util;

namespace {

struct AnimWorld {
    Engine::World world{1};
    Engine::Animator* animator = nullptr;
    explicit AnimWorld(const char* json) {
        // Registered before the controller is parsed, because the JSON names this behaviour on
        // state B.
        CheckAnimationStatus::Register();
        animator = &world.CreateObject("a").AddComponent<Engine::Animator>(
            Engine::AnimatorController::Parse(json, "helpers.json"));
        world.Tick(0.02f);
    }
};

// The states have no transitions, so a change of state comes only from the test's own calls. Only
// B carries the behaviour, which lets PlayingAnim show whether B has been entered or left.
const char* TwoStates = R"({
  "parameters": [{"name": "Blend", "type": "float"}, {"name": "PlayingAnim", "type": "bool"}],
  "clips": [{"name": "c", "length": 1.0, "loop": true}],
  "layers": [{"name": "Base Layer", "defaultState": "A", "states": [
    {"name": "A", "motion": "c"}, {"name": "B", "motion": "c", "behaviours": ["CheckAnimationStatus"]}]}]
})";

}  // namespace

TEST(AutoBlendTest, NeverOvershootsAndForceValueEndsTheBlend) {
    AnimWorld w(TwoStates);
    // The speed is 2 units per second, so an Advance of 0.1 s moves the parameter by at most 0.2.
    AutoBlend blend(Engine::AnimatorHash("Blend"), 2.0f, w.animator);
    EXPECT_TRUE(blend.Done());
    // From 0 the steps give 0.2 and 0.4; the third would reach 0.6 and is clamped to 0.5, which
    // also finishes the blend.
    blend.BlendTo(0.5f);
    blend.Advance(0.1f);
    EXPECT_NEAR(w.animator->GetFloat("Blend"), 0.2f, 1e-6f);
    blend.Advance(0.1f);
    EXPECT_FALSE(blend.Done());
    blend.Advance(0.1f);
    EXPECT_FLOAT_EQ(w.animator->GetFloat("Blend"), 0.5f);
    EXPECT_TRUE(blend.Done());
    blend.BlendTo(0.0f);
    blend.Advance(0.1f);
    // Forced in the middle of a blend towards 0. The long Advance afterwards must leave 0.9 alone,
    // which shows that the old target was dropped.
    blend.ForceValue(0.9f);
    EXPECT_TRUE(blend.Done());
    blend.Advance(1.0f);
    EXPECT_FLOAT_EQ(w.animator->GetFloat("Blend"), 0.9f);
    blend.BlendTo(0.9f);  // already there: one step down, clamped back
    blend.Advance(0.1f);
    EXPECT_FLOAT_EQ(w.animator->GetFloat("Blend"), 0.9f);
    EXPECT_TRUE(blend.Done());
}

TEST(AnimatorStateTest, LeftStateRunsUntilTheCrossFadeEndsAndTheNewOneRunsNext) {
    AnimWorld w(TwoStates);
    AnimatorState a("Base Layer.A", w.animator, 0), b("Base Layer.B", w.animator, 0);
    AnimatorMachine both({a, b});
    EXPECT_TRUE(a.Running());
    // The fade lasts 0.5 s. After one tick of 0.1 s A is still the current state and B the next
    // one; the ten ticks further down add a full second and outlast the fade.
    b.RunCross(0.5f);
    EXPECT_FALSE(b.RunningNext()) << "queries report the last evaluation";
    w.world.Tick(0.1f);
    EXPECT_TRUE(a.Running());
    EXPECT_TRUE(b.RunningNext());
    EXPECT_TRUE(b.RunningNowOrNext());
    EXPECT_TRUE(both.RunningNext());
    EXPECT_TRUE(w.animator->GetBool("PlayingAnim")) << "B carries the status behaviour";
    for (int i = 0; i < 10; ++i) w.world.Tick(0.1f);
    EXPECT_TRUE(b.Running());
    EXPECT_FALSE(a.RunningNowOrNext());
    // Switches without a fade: a single short tick is enough to make A current and to clear the
    // flag set by B.
    a.RunPrompt();
    w.world.Tick(0.02f);
    EXPECT_TRUE(a.Running());
    EXPECT_FALSE(w.animator->GetBool("PlayingAnim"));
}

TEST(AnimatorEventBugFixTest, FiresOncePerIndexUntilCleared) {
    // Three slots, so the valid indices are 0 to 2. An index outside them reports false, the same
    // answer as one that has already fired.
    AnimatorEventBugFix fix(3);
    EXPECT_TRUE(fix.SetFiredAndTest(0));
    EXPECT_FALSE(fix.SetFiredAndTest(0));
    EXPECT_TRUE(fix.SetFiredAndTest(2));
    EXPECT_FALSE(fix.SetFiredAndTest(3)) << "outside the array";
    EXPECT_FALSE(fix.SetFiredAndTest(-1));
    fix.Clear();
    EXPECT_TRUE(fix.SetFiredAndTest(0));
}

TEST(GunIKMappings, CatalogueLoadsAndMissingGunGivesAZeroMapping) {
    using namespace App::Player::Definition;
    Engine::LogCapture log;
    GunIKMappingsAsset asset = GunIKMappingsAsset::Load();
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    GunIKMapping m;
    ASSERT_TRUE(asset.TryGetMapping(App::GunType::Pistol, m));
    EXPECT_TRUE(m.useRightHandIK);
    EXPECT_GE(asset.GetIndex(App::GunType::Pistol), 0);
    // Set to true beforehand, so that reading false after the failed lookup proves the output was
    // overwritten and not merely left alone.
    m.useLeftHandIKOffset = true;
    EXPECT_FALSE(asset.TryGetMapping(App::GunType::Grenade, m));
    EXPECT_FALSE(m.useLeftHandIKOffset);
    EXPECT_FALSE(m.useRightHandIK);
    EXPECT_EQ(m.leftHandOffset, Engine::Vec3(0.0f));
    EXPECT_EQ(asset.GetIndex(App::GunType::Grenade), -1);
}
