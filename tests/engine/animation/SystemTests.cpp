/*
 * Runs several animators in one world and uses a looping clip's event to see which of them were
 * evaluated, and in what order. Each evaluated clip start sends "Beat" to its object, whose
 * listener adds the object's name to a journal shared by the test. Tests clear the journal after
 * the entry tick, so later entries come from loop points alone. Changes are made between ticks and
 * also from inside a handler, in the middle of the animation pass.
 */
#include "AnimationTestUtil.h"

#include "engine/animation/AnimationSystem.h"

#include <gtest/gtest.h>

using namespace Engine;
using AnimTest::Controller;

namespace {

// The clip lasts 0.1 s with its event at 0. After an entry tick of 0.05 s, a tick of 0.1 s goes
// from 0.05 to 0.15 and crosses exactly one loop point, so each running animator beats once.
const char* beatJson = R"({
  "clips": [ {"name": "beat", "length": 0.1, "loop": true, "events": [{"function": "Beat", "time": 0}]} ],
  "layers": [ {"name": "Base Layer", "states": [ {"name": "Beat", "motion": "beat"} ]} ]
})";

// Journals the name of its object for every "Beat", and runs an optional reaction.
class Beat : public Component {
public:
    // Borrowed from the test and used without a null check, so it has to be set before the first
    // tick that can fire an event.
    std::vector<std::string>* journal = nullptr;
    std::function<void()> react;
    void OnMessage(std::string_view n, const MessageValue&) override {
        if (n != "Beat") return;
        // The name goes in before the reaction runs, so the journal shows this beat whatever the
        // reaction changes.
        journal->push_back(Owner().Name());
        if (react) react();
    }
};

TEST(AnimationSystem, EvaluatesLiveAnimatorsInCreationOrderOncePerFrame) {
    World world;
    std::vector<std::string> journal;
    auto ctl = Controller(beatJson);
    std::vector<Animator*> animators;
    for (const char* name : {"A", "B", "C"}) {
        GameObject& o = world.CreateObject(name);
        animators.push_back(&o.AddComponent<Animator>(ctl));
        o.AddComponent<Beat>().journal = &journal;
    }
    world.Tick(0.05f);  // entry: every clip's key at 0 fires once
    EXPECT_EQ(journal, (std::vector<std::string>{"A", "B", "C"}));
    ASSERT_NE(world.GetSystem<AnimationSystem>(), nullptr);
    EXPECT_EQ(world.GetSystem<AnimationSystem>()->Count(), 3u);

    journal.clear();
    // An animator on an inactive object is neither evaluated nor counted; B drops out while A and
    // C keep their order.
    animators[1]->Owner().SetActive(false);
    world.Tick(0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(world.GetSystem<AnimationSystem>()->Count(), 2u);
    world.Destroy(&animators[2]->Owner());
    // The count is read after a tick has processed the destruction. With C gone and B still
    // inactive, only A is left.
    world.Tick(0.1f);
    EXPECT_EQ(world.GetSystem<AnimationSystem>()->Count(), 1u);
}

TEST(AnimationSystem, HandlersMayDisableOthersSwapControllersAndAddAnimatorsDuringThePass) {
    World world;
    std::vector<std::string> journal;
    auto ctl = Controller(beatJson);
    auto other = Controller(R"({ "layers": [ {"name": "Base Layer", "states": [ {"name": "Still"} ]} ] })");
    GameObject& a = world.CreateObject("A");
    Animator& animA = a.AddComponent<Animator>(ctl);
    Beat& beatA = a.AddComponent<Beat>();
    beatA.journal = &journal;
    GameObject& b = world.CreateObject("B");
    Animator& animB = b.AddComponent<Animator>(ctl);
    b.AddComponent<Beat>().journal = &journal;
    // This tick uses up the entry beats of A and B before the reaction is installed, so the
    // reaction runs at A's loop point.
    world.Tick(0.05f);
    journal.clear();

    GameObject* late = nullptr;
    beatA.react = [&] {
        // B was created after A, so it is still waiting for its turn when A's handler runs.
        animB.SetEnabled(false);             // later in this pass: skipped
        animA.SetController(other);          // mid-evaluation of A itself
        late = &world.CreateObject("Late");  // created now, animated from its first frame
        late->AddComponent<Animator>(ctl);
        late->AddComponent<Beat>().journal = &journal;
        beatA.react = nullptr;
    };
    world.Tick(0.1f);
    // Late has no entry yet: an animator added during the pass is not evaluated in that pass.
    EXPECT_EQ(journal, (std::vector<std::string>{"A"}));
    world.Tick(0.05f);
    EXPECT_EQ(journal, (std::vector<std::string>{"A", "Late"}));  // A plays "Still" now, B is off
    EXPECT_TRUE(animA.GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Still"));
}

TEST(AnimationSystem, UnscaledAnimatorsKeepPlayingWhileTheGameIsPaused) {
    World world;
    auto ctl = Controller(beatJson);
    GameObject& o = world.CreateObject("Menu");
    Animator& scaled = o.AddComponent<Animator>(ctl);
    GameObject& p = world.CreateObject("Pause");
    Animator& unscaled = p.AddComponent<Animator>(ctl);
    unscaled.updateMode = Animator::UpdateMode::UnscaledTime;
    world.Tick(0.05f);
    world.GetTime().SetTimeScale(0.0f);
    world.Tick(0.05f);
    // The scaled animator keeps the 0.05 s from before the pause, half of its 0.1 s clip.
    EXPECT_NEAR(scaled.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
    // The unscaled one has run 0.1 s. A full pass reads 1.0 and not 0, because normalised time
    // goes on counting across loops.
    EXPECT_NEAR(unscaled.GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f, 1e-4f);
}

}  // namespace
