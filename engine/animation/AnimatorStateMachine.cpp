// The state machines of an Animator: transitions, exit times, triggers, cross-fades and interruptions.
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
constexpr int MaxTransitionsPerUpdate = 4;  // loop guard: start, completion and interruption steps
}

// Gives normal playback as 1 and backward playback as a negative value. A product that is infinite
// or not a number becomes 0, so it cannot spoil the stored play time.
float Animator::PlaySpeed(int layerIndex, int state) const {
    if (state < 0) return 0.0f;
    const StateDef& s = controller->layers[static_cast<size_t>(layerIndex)].states[static_cast<size_t>(state)];
    float v = s.speed;
    if (s.speedParameter >= 0) v *= params[static_cast<size_t>(s.speedParameter)].f;
    return std::isfinite(v) ? v : 0.0f;
}

// Flattens a motion tree into clips with weights, appending to out without clearing it. Each blend
// splits the weight it was given among its children, so nested blends multiply. Branches at weight
// 0 add nothing.
void Animator::CollectClips(int motion, float weight, std::vector<ClipWeight>& out) const {
    if (motion < 0 || weight <= 0.0f) return;
    const MotionNode& m = controller->motions[static_cast<size_t>(motion)];
    switch (m.kind) {
        case MotionNode::Kind::Empty: return;
        case MotionNode::Kind::Clip: out.push_back({m.clip, weight}); return;
        case MotionNode::Kind::Blend1D: {
            const auto& ch = m.children;
            if (ch.empty()) return;
            const float v = params[static_cast<size_t>(m.parameterX)].f;
            // Outside the threshold range the nearest end child plays alone; there is no
            // extrapolation.
            if (ch.size() == 1 || v <= ch.front().threshold) {
                CollectClips(ch.front().motion, weight, out);
                return;
            }
            if (v >= ch.back().threshold) {
                CollectClips(ch.back().motion, weight, out);
                return;
            }
            // Finds the pair of neighbours around v. With thresholds 0, 2 and 6 and v = 3, i stops
            // at 1 and f = (3 - 2) / 4 = 0.25, so the children at 2 and 6 get 0.75 and 0.25. This
            // relies on the children being sorted.
            size_t i = 0;
            while (i + 2 < ch.size() && ch[i + 1].threshold <= v) ++i;
            const float span = ch[i + 1].threshold - ch[i].threshold;
            const float f = span > 0.0f ? (v - ch[i].threshold) / span : 1.0f;
            CollectClips(ch[i].motion, weight * (1.0f - f), out);
            CollectClips(ch[i + 1].motion, weight * f, out);
            return;
        }
        case MotionNode::Kind::Blend2D: {
            // Gradient-band interpolation over the children's positions (freeform cartesian).
            const auto& ch = m.children;
            if (ch.empty()) return;
            const Vec2 p(params[static_cast<size_t>(m.parameterX)].f, params[static_cast<size_t>(m.parameterY)].f);
            float w[16];
            // Children past the sixteenth take no part in the blend.
            const size_t n = std::min<size_t>(ch.size(), 16);
            float sum = 0.0f;
            for (size_t i = 0; i < n; ++i) {
                float wi = 1.0f;
                const Vec2 pi = ch[i].position;
                for (size_t j = 0; j < n && wi > 0.0f; ++j) {
                    if (j == i) continue;
                    const Vec2 d = ch[j].position - pi;
                    const float len2 = glm::dot(d, d);
                    // Two children at the same point have no direction between them and would
                    // divide by zero, so they do not limit each other.
                    if (len2 <= 0.0f) continue;
                    // Measures how far p has moved from child i towards child j, and keeps the
                    // strictest result. With children at (0,0) and (0,1) and p at (0,0.25), the
                    // first gets 0.75 and the second 0.25.
                    wi = std::min(wi, Clamp01(1.0f - glm::dot(p - pi, d) / len2));
                }
                w[i] = wi;
                sum += wi;
            }
            if (sum <= 0.0f) {  // outside every band: the nearest child
                size_t best = 0;
                float bestD = INFINITY;
                for (size_t i = 0; i < n; ++i) {
                    const Vec2 d = ch[i].position - p;
                    if (glm::dot(d, d) < bestD) {
                        bestD = glm::dot(d, d);
                        best = i;
                    }
                }
                CollectClips(ch[best].motion, weight, out);
                return;
            }
            // The raw weights need not add up to 1. Children at (0,0), (1,0) and (0,1) with p at
            // (0.5,0.5) each get 0.5, and dividing by 1.5 makes that a third each.
            for (size_t i = 0; i < n; ++i) CollectClips(ch[i].motion, weight * w[i] / sum, out);
            return;
        }
    }
}

// Weighted average length in seconds of the clips the state plays at the current parameter values,
// so it changes as a blend moves. Clips of 1 and 2 seconds at 0.75 and 0.25 give 1.25. A state
// without clips, or with no length, counts as 1 second, which keeps callers from dividing by zero.
float Animator::StateLength(int layerIndex, int state) const {
    if (state < 0) return 1.0f;
    const StateDef& s = controller->layers[static_cast<size_t>(layerIndex)].states[static_cast<size_t>(state)];
    // clipScratch is shared with StateLoops, so its contents do not survive a call to either
    // method.
    clipScratch.clear();
    CollectClips(s.motion, 1.0f, clipScratch);
    float len = 0.0f, w = 0.0f;
    for (const ClipWeight& c : clipScratch) {
        len += controller->clips[static_cast<size_t>(c.clip)].length * c.weight;
        w += c.weight;
    }
    return w > 0.0f && len > 0.0f ? len / w : 1.0f;
}

// True only if each clip in the current blend loops; one that does not makes the whole state play
// once. A state without clips does not loop.
bool Animator::StateLoops(int layerIndex, int state) const {
    if (state < 0) return false;
    const StateDef& s = controller->layers[static_cast<size_t>(layerIndex)].states[static_cast<size_t>(state)];
    clipScratch.clear();
    CollectClips(s.motion, 1.0f, clipScratch);
    if (clipScratch.empty()) return false;
    for (const ClipWeight& c : clipScratch)
        if (!controller->clips[static_cast<size_t>(c.clip)].loop) return false;
    return true;
}

bool Animator::StateMirrored(int layerIndex, int state) const {
    if (state < 0) return false;
    const StateDef& s = controller->layers[static_cast<size_t>(layerIndex)].states[static_cast<size_t>(state)];
    // The parameter inverts the fixed setting: a state marked as mirrored plays unmirrored while
    // the parameter is set.
    if (s.mirrorParameter >= 0) return s.mirror != params[static_cast<size_t>(s.mirrorParameter)].b;
    return s.mirror;
}

AnimatorStateInfo Animator::MakeInfo(int layerIndex, const Playback& play) const {
    AnimatorStateInfo info;
    if (!controller || play.state < 0) return info;
    const StateDef& s = controller->layers[static_cast<size_t>(layerIndex)].states[static_cast<size_t>(play.state)];
    info.fullPathHash = s.fullPathHash;
    info.shortNameHash = s.shortNameHash;
    info.tagHash = s.tagHash;
    info.normalizedTime = play.time;
    info.length = StateLength(layerIndex, play.state);
    info.speed = PlaySpeed(layerIndex, play.state);
    info.loop = StateLoops(layerIndex, play.state);
    return info;
}

// Converts seconds to normalised time: 0.1 seconds at speed 2 in a state 0.5 seconds long adds
// 0.4. The result is not wrapped, so the whole part counts finished loops, which exit times and
// key events rely on.
void Animator::Advance(int layerIndex, Playback& play, float seconds) const {
    if (play.state < 0 || seconds <= 0.0f) return;
    play.time += seconds * PlaySpeed(layerIndex, play.state) / StateLength(layerIndex, play.state);
}

// All conditions must hold, and an empty list holds at once. Nothing is changed here; triggers are
// reset only when the transition really starts.
bool Animator::ConditionsHold(const TransitionDef& t) const {
    for (const TransitionCondition& c : t.conditions) {
        const ParamValue& p = params[static_cast<size_t>(c.parameter)];
        const AnimatorParameterType type = controller->parameters[static_cast<size_t>(c.parameter)].type;
        const float value = type == AnimatorParameterType::Int ? static_cast<float>(p.i) : p.f;
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If: ok = p.b; break;
            case ConditionMode::IfNot: ok = !p.b; break;
            case ConditionMode::Greater: ok = value > c.threshold; break;
            case ConditionMode::Less: ok = value < c.threshold; break;
            // Compared as integers, with the threshold rounded to the nearest: 2.6 tests for 3.
            case ConditionMode::Equals: ok = p.i == static_cast<int>(std::lround(c.threshold)); break;
            case ConditionMode::NotEqual: ok = p.i != static_cast<int>(std::lround(c.threshold)); break;
        }
        if (!ok) return false;
    }
    return true;
}

// Resets the triggers this transition tests, so one trigger starts one transition. Triggers tested
// by transitions that were not taken stay set.
void Animator::ConsumeTriggers(const TransitionDef& t) {
    for (const TransitionCondition& c : t.conditions)
        if (controller->parameters[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
            params[static_cast<size_t>(c.parameter)].b = false;
}

// Looks for the first transition that can start within the given seconds, and reports how far into
// them it starts. List order decides, not the earliest start. The three outputs are written only
// when the result is true.
bool Animator::FindTransition(int layerIndex, const Playback& play, float seconds, bool includeAny,
                              const TransitionDef* exclude, const TransitionDef*& found, float& offset,
                              bool& fromAny) const {
    if (play.state < 0) return false;
    const LayerDef& layer = controller->layers[static_cast<size_t>(layerIndex)];
    const StateDef& s = layer.states[static_cast<size_t>(play.state)];
    const float rate = PlaySpeed(layerIndex, play.state) / StateLength(layerIndex, play.state);
    const bool loops = StateLoops(layerIndex, play.state);
    auto check = [&](const TransitionDef& t, bool any) {
        // Compares addresses, so it recognises the running transition only by its entry in the
        // controller.
        if (&t == exclude) return false;
        if (any && !t.canTransitionToSelf && t.destination == play.state) return false;
        if (!ConditionsHold(t)) return false;
        float o = 0.0f;
        if (t.hasExitTime) {
            float x = t.exitTime;
            // A looping state with an exit time below 1 may leave on every pass; otherwise from the exit
            // time on.
            if (loops && t.exitTime < 1.0f) {
                // At time 2.3 an exit time of 0.25 first gives 2.25, which has passed, so the next
                // chance is 3.25.
                x = std::floor(play.time) + t.exitTime;
                if (x < play.time) x += 1.0f;
            }
            if (x > play.time) {
                // A state that stands still or plays backwards will never reach an exit time ahead
                // of it.
                if (rate <= 0.0f) return false;
                // Normalised distance divided by normalised time per second gives seconds. An exit
                // time already passed leaves o at 0, so the transition starts at once.
                o = (x - play.time) / rate;
            }
        }
        if (o > seconds) return false;
        found = &t;
        offset = o;
        fromAny = any;
        return true;
    };
    // Any-state transitions come first.
    if (includeAny)
        for (const TransitionDef& t : layer.anyStateTransitions)
            if (check(t, true)) return true;
    for (const TransitionDef& t : s.transitions)
        if (check(t, false)) return true;
    return false;
}

// Starts a new span at the entry time, and marks the start as inclusive so that a key right there
// fires. The enter call is only queued here.
void Animator::EnterState(int layerIndex, Playback& play, int state, float time) {
    play.state = state;
    play.time = time;
    play.spanStart = time;
    play.spanInclusive = true;
    stateCalls.push_back({layerIndex, state, time, true});
}

// Closes the span for FireEvents and ComputeRootMotion, queues the exit call and empties the slot.
// It must run before the slot is overwritten, or that play time is lost. The weight is the state's
// average share over the span.
void Animator::LeaveState(int layerIndex, Playback& play, float weight) {
    if (play.state < 0) return;
    // A state entered and left again within one update without playing passes none of its keys.
    const bool inclusive = play.spanInclusive && play.time != play.spanStart;
    spans.push_back({layerIndex, play.state, play.spanStart, play.time, inclusive, weight});
    stateCalls.push_back({layerIndex, play.state, play.time, false});
    play = Playback{};
}

void Animator::StartTransition(int layerIndex, const TransitionDef& t, const TransitionDef* source, bool fromAny) {
    Layer& L = layers[static_cast<size_t>(layerIndex)];
    ConsumeTriggers(t);
    // A relative duration is measured on the state now in L.current: 0.25 of a 2 second state is
    // 0.5 seconds. An interruption must therefore settle which state is current before it calls
    // this.
    const float seconds = t.fixedDuration ? t.duration : t.duration * StateLength(layerIndex, L.current.state);
    // Written as a negation so that a NaN duration also switches at once.
    if (!(seconds > 1e-6f)) {
        LeaveState(layerIndex, L.current, 1.0f);
        EnterState(layerIndex, L.current, t.destination, t.offset);
        L.inTransition = false;
        return;
    }
    L.inTransition = true;
    // Kept as a copy because a requested cross-fade passes a local object. transitionSource stays
    // null for those, as they have no entry in the controller.
    L.transition = t;
    L.transitionSource = source;
    L.transitionFromAny = fromAny;
    L.elapsed = 0.0f;
    L.duration = seconds;
    L.spanStartProgress = 0.0f;
    EnterState(layerIndex, L.next, t.destination, t.offset);
}

// Applies the requested plays and cross-fades of this layer in order, so a later one takes over
// from an earlier one.
void Animator::ApplyPending(int layerIndex) {
    Layer& L = layers[static_cast<size_t>(layerIndex)];
    for (const Pending& p : pending) {
        if (p.layer != layerIndex) continue;
        if (L.inTransition) {
            // A transition in progress is dropped in favour of its source state. The destination
            // leaves at weight 0, so it adds no root motion.
            LeaveState(layerIndex, L.next, 0.0f);
            L.inTransition = false;
        }
        if (!p.crossFade) {
            LeaveState(layerIndex, L.current, 1.0f);
            EnterState(layerIndex, L.current, p.state, p.time);
            continue;
        }
        // The defaults leave this transition without conditions and without interruption, so it
        // consumes no triggers and runs until it ends or another request cuts it off.
        TransitionDef t;
        t.destination = p.state;
        t.duration = p.duration;
        t.fixedDuration = p.fixed;
        t.offset = p.time;
        StartTransition(layerIndex, t, nullptr, false);
    }
}

// Splits dt at each transition start and end, so the result does not jump to frame borders. With
// dt 0.1, an exit time 0.03 away and a duration of 0.05, the source plays 0.03, both play 0.05,
// and the destination plays the last 0.02.
void Animator::StepLayer(int layerIndex, float dt) {
    Layer& L = layers[static_cast<size_t>(layerIndex)];
    // Remembers the blend progress at the start of the update, from which the average weights of
    // the closed spans are worked out.
    L.spanStartProgress = L.inTransition && L.duration > 0.0f ? Clamp01(L.elapsed / L.duration) : 0.0f;
    float remaining = dt;
    // At most one transition starts per layer and update; the rest of the time plays what it started.
    bool startedOne = false;
    for (int guard = 0; guard < MaxTransitionsPerUpdate; ++guard) {
        const TransitionDef* t = nullptr;
        float offset = 0.0f;
        bool any = false;
        if (!L.inTransition) {
            if (!startedOne && FindTransition(layerIndex, L.current, remaining, true, nullptr, t, offset, any)) {
                Advance(layerIndex, L.current, offset);
                remaining -= offset;
                StartTransition(layerIndex, *t, t, any);
                startedOne = true;
                continue;
            }
            Advance(layerIndex, L.current, remaining);
            return;
        }

        const float toEnd = std::max(0.0f, L.duration - L.elapsed);
        // An interruption counts only if it comes before the transition ends; after that the
        // destination is simply the current state.
        const float limit = std::min(remaining, toEnd);
        // A transition started in this update cannot be interrupted in the same update.
        const InterruptionSource src = startedOne ? InterruptionSource::None : L.transition.interruption;
        bool fromSource = false;
        auto trySource = [&] {
            // Any-state transitions are tried only along with the source state. The running
            // transition is excluded, or it could restart itself while its conditions still hold.
            if (!t && FindTransition(layerIndex, L.current, limit, true, L.transitionSource, t, offset, any))
                fromSource = true;
        };
        auto tryDestination = [&] {
            if (!t) FindTransition(layerIndex, L.next, limit, false, nullptr, t, offset, any);
        };
        switch (src) {
            case InterruptionSource::None: break;
            case InterruptionSource::Source: trySource(); break;
            case InterruptionSource::Destination: tryDestination(); break;
            case InterruptionSource::SourceThenDestination:
                trySource();
                tryDestination();
                break;
            case InterruptionSource::DestinationThenSource:
                tryDestination();
                trySource();
                break;
        }
        if (t) {
            // Both states play up to the moment of the interruption, so that their spans end
            // there.
            Advance(layerIndex, L.current, offset);
            Advance(layerIndex, L.next, offset);
            L.elapsed += offset;
            remaining -= offset;
            const float w = L.duration > 0.0f ? Clamp01(L.elapsed / L.duration) : 1.0f;
            // Progress grows evenly, so the mean of its start and end is the average. From 0.2 to
            // 0.6 it is 0.4: the destination leaves with 0.4, or the source with 0.6.
            const float avg = 0.5f * (L.spanStartProgress + w);
            if (fromSource) {
                LeaveState(layerIndex, L.next, avg);
            } else {
                LeaveState(layerIndex, L.current, 1.0f - avg);
                // The destination moves over with its open span, so it gets neither an exit call
                // nor a second enter call.
                L.current = L.next;
                L.next = Playback{};
            }
            L.inTransition = false;
            StartTransition(layerIndex, *t, t, any);
            startedOne = true;
            continue;
        }

        const float step = limit;
        Advance(layerIndex, L.current, step);
        Advance(layerIndex, L.next, step);
        L.elapsed += step;
        remaining -= step;
        if (L.elapsed >= L.duration) {
            // The source's share fell evenly to 0, so its average is half of what it began with.
            // Starting at progress 0.4, it goes from 0.6 to 0 and averages 0.3.
            LeaveState(layerIndex, L.current, 0.5f * (1.0f - L.spanStartProgress));
            L.current = L.next;
            L.next = Playback{};
            L.inTransition = false;
            continue;
        }
        return;
    }
    // Out of transitions for this update: the rest of the time still plays.
    Advance(layerIndex, L.current, remaining);
    if (L.inTransition) {
        Advance(layerIndex, L.next, remaining);
        L.elapsed = std::min(L.duration, L.elapsed + remaining);
    }
}

}  // namespace Engine
