// Animator controllers (JSON assets): a damaged controller is refused, or every index an animator follows
// points inside it and a character plays it for a few frames.
#include "FuzzSupport.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <cmath>

using namespace Engine;

namespace {

// Refuses -1 like any negative index, and refuses everything when the list is empty.
bool In(int i, size_t n) { return i >= 0 && static_cast<size_t>(i) < n; }

// Clips, parameters and motions are indexed across the whole controller, but states only within
// their own layer, so state indices are checked against l.states.
void CheckConsistent(const AnimatorController& c) {
    FUZZ_CHECK(!c.layers.empty());
    for (const MotionNode& m : c.motions) {
        // The fields that matter depend on the kind: a clip node needs its clip, a 1D blend one
        // parameter, a 2D blend two. For other kinds these fields are not checked.
        if (m.kind == MotionNode::Kind::Clip) FUZZ_CHECK(In(m.clip, c.clips.size()));
        if (m.kind == MotionNode::Kind::Blend1D || m.kind == MotionNode::Kind::Blend2D)
            FUZZ_CHECK(In(m.parameterX, c.parameters.size()));
        if (m.kind == MotionNode::Kind::Blend2D) FUZZ_CHECK(In(m.parameterY, c.parameters.size()));
        for (const MotionNode::Child& ch : m.children) FUZZ_CHECK(In(ch.motion, c.motions.size()));
    }
    for (const AnimationClip& clip : c.clips) FUZZ_CHECK(std::isfinite(clip.length) && clip.length > 0.0f);
    for (const LayerDef& l : c.layers) {
        // This also proves that the layer has at least one state, since no index fits an empty
        // list.
        FUZZ_CHECK(In(l.defaultState, l.states.size()));
        FUZZ_CHECK(std::isfinite(l.defaultWeight));
        auto transitionOk = [&](const TransitionDef& t) {
            FUZZ_CHECK(In(t.destination, l.states.size()));
            FUZZ_CHECK(std::isfinite(t.duration) && std::isfinite(t.exitTime) && std::isfinite(t.offset));
            for (const TransitionCondition& cond : t.conditions) FUZZ_CHECK(In(cond.parameter, c.parameters.size()));
        };
        for (const StateDef& s : l.states) {
            // In these optional references -1 means none, so it is accepted here, while
            // defaultState, transition destinations and condition parameters must name a real
            // entry.
            FUZZ_CHECK(s.motion == -1 || In(s.motion, c.motions.size()));
            FUZZ_CHECK(s.speedParameter == -1 || In(s.speedParameter, c.parameters.size()));
            FUZZ_CHECK(s.mirrorParameter == -1 || In(s.mirrorParameter, c.parameters.size()));
            FUZZ_CHECK(std::isfinite(s.speed));
            for (const TransitionDef& t : s.transitions) transitionOk(t);
        }
        for (const TransitionDef& t : l.anyStateTransitions) transitionOk(t);
        for (const StateMachineDef& m : l.machines)
            FUZZ_CHECK(m.defaultState == -1 || In(m.defaultState, l.states.size()));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Quiet();
    const auto c = AnimatorController::Parse(Fuzz::Text(data, size), "fuzz.json");
    // A refusal is a valid outcome for damaged input; only an accepted controller has to pass the
    // checks.
    if (!c) return 0;
    CheckConsistent(*c);
    // A few frames with every parameter changing, as gameplay drives them.
    World world(1);
    Animator& animator = world.CreateObject("Character").AddComponent<Animator>(c);
    // The values change at different rates so that frames meet varied combinations: floats cycle
    // through 0, 0.5 and 1, integers count 0 to 5 and start again, bools are true on even frames,
    // and triggers fire on frames 0, 3 and 6.
    for (int f = 0; f < 8; ++f) {
        for (const AnimatorParameterDef& p : c->parameters) {
            switch (p.type) {
                case AnimatorParameterType::Float: animator.SetFloat(p.hash, static_cast<float>(f % 3) * 0.5f); break;
                case AnimatorParameterType::Int: animator.SetInteger(p.hash, f % 6); break;
                case AnimatorParameterType::Bool: animator.SetBool(p.hash, f % 2 == 0); break;
                case AnimatorParameterType::Trigger:
                    if (f % 3 == 0) animator.SetTrigger(p.hash);
                    break;
            }
        }
        // Requests the first layer's last state by name halfway through, which can reach a state
        // that no transition leads to.
        if (f == 4 && !c->layers.front().states.empty()) animator.CrossFade(c->layers.front().states.back().name, 0.2f);
        world.Tick(1.0f / 30.0f);
    }
    return 0;
}
