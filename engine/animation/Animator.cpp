/*
 * Takes in parameters and state requests, and has Evaluate turn them into one frame of playback.
 * Parameters sit in `params` and are found by hash through Param; Play and CrossFade resolve their
 * state at once and wait in `pending`. Evaluate steps each layer, collects the time spans played,
 * and only then runs behaviour callbacks, pose, events, root motion and IK. SetController resets
 * parameters, layers and requests, and because callbacks can call it, Evaluate checks after them
 * that its controller is still the current one.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StateHasher.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace Engine {

bool AnimatorStateInfo::IsName(std::string_view n) const {
    const int h = AnimatorHash(n);
    return h == fullPathHash || h == shortNameHash;
}

Animator::Animator(std::shared_ptr<const AnimatorController> c) { SetController(std::move(c)); }

Animator::~Animator() = default;

// What is dropped here is laid out by, or refers to, the old controller. A null controller leaves
// no layers and no parameters, so getters return their defaults and Evaluate returns at once.
void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
    controller = std::move(c);
    params.clear();
    layers.clear();
    pending.clear();
    warnedHashes.clear();
    bound = false;
    if (!controller) return;
    for (const AnimatorParameterDef& p : controller->parameters) {
        ParamValue v;
        // An Int parameter also keeps its value in `f`, and SetInteger keeps the two equal.
        v.f = p.type == AnimatorParameterType::Int ? static_cast<float>(p.defaultInt) : p.defaultFloat;
        v.i = p.defaultInt;
        v.b = p.defaultBool;
        params.push_back(v);
    }
    // New layers have `started` false, so the next Evaluate enters the default states. Layer 0
    // gets weight 1 whatever its definition says.
    layers.resize(controller->layers.size());
    for (size_t i = 0; i < layers.size(); ++i) layers[i].weight = i == 0 ? 1.0f : controller->layers[i].defaultWeight;
}

void Animator::Rebind() { bound = false; }

// ---- parameters ----

int Animator::Param(int hash, AnimatorParameterType type, std::string_view name) const {
    if (!controller) return -1;
    const int idx = controller->FindParameter(hash);
    const bool ok = idx >= 0 && controller->parameters[static_cast<size_t>(idx)].type == type;
    if (ok) return idx;
    // One warning per hash, as a lookup that fails each frame would flood the log. `warnedHashes`
    // is mutable because const getters come through here.
    if (std::find(warnedHashes.begin(), warnedHashes.end(), hash) == warnedHashes.end()) {
        warnedHashes.push_back(hash);
        if (idx >= 0)
            Log::Warning("{}: animator parameter \"{}\" is not of the type used", Owner().Name(),
                         controller->parameters[static_cast<size_t>(idx)].name);
        else if (!name.empty())
            Log::Warning("{}: animator parameter \"{}\" does not exist in \"{}\"", Owner().Name(), name,
                         controller->name);
        else
            Log::Warning("{}: animator parameter with hash {} does not exist in \"{}\"", Owner().Name(), hash,
                         controller->name);
    }
    return -1;
}

float Animator::GetFloat(std::string_view name) const {
    const int i = Param(AnimatorHash(name), AnimatorParameterType::Float, name);
    return i < 0 ? 0.0f : params[static_cast<size_t>(i)].f;
}
void Animator::SetFloat(std::string_view name, float value) {
    // This first lookup has the name, so a warning can quote it; on failure the hash overload,
    // which could only print a number, is not reached.
    if (Param(AnimatorHash(name), AnimatorParameterType::Float, name) >= 0) SetFloat(AnimatorHash(name), value);
}
void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    if (Param(AnimatorHash(name), AnimatorParameterType::Float, name) >= 0)
        SetFloat(AnimatorHash(name), value, dampTime, deltaTime);
}
int Animator::GetInteger(std::string_view name) const {
    const int i = Param(AnimatorHash(name), AnimatorParameterType::Int, name);
    return i < 0 ? 0 : params[static_cast<size_t>(i)].i;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (Param(AnimatorHash(name), AnimatorParameterType::Int, name) >= 0) SetInteger(AnimatorHash(name), value);
}
bool Animator::GetBool(std::string_view name) const {
    const int i = Param(AnimatorHash(name), AnimatorParameterType::Bool, name);
    return i >= 0 && params[static_cast<size_t>(i)].b;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (Param(AnimatorHash(name), AnimatorParameterType::Bool, name) >= 0) SetBool(AnimatorHash(name), value);
}
void Animator::SetTrigger(std::string_view name) {
    if (Param(AnimatorHash(name), AnimatorParameterType::Trigger, name) >= 0) SetTrigger(AnimatorHash(name));
}
void Animator::ResetTrigger(std::string_view name) {
    if (Param(AnimatorHash(name), AnimatorParameterType::Trigger, name) >= 0) ResetTrigger(AnimatorHash(name));
}

float Animator::GetFloat(int hash) const {
    const int i = Param(hash, AnimatorParameterType::Float);
    return i < 0 ? 0.0f : params[static_cast<size_t>(i)].f;
}

void Animator::SetFloat(int hash, float value) {
    const int i = Param(hash, AnimatorParameterType::Float);
    if (i < 0) return;
    // A NaN or infinity would stick: the damped overload adds to the old value and could never
    // pull it back.
    if (!std::isfinite(value)) value = 0.0f;
    params[static_cast<size_t>(i)].f = value;
}

void Animator::SetFloat(int hash, float value, float dampTime, float deltaTime) {
    const int i = Param(hash, AnimatorParameterType::Float);
    if (i < 0) return;
    if (!std::isfinite(value)) value = 0.0f;
    float& v = params[static_cast<size_t>(i)].f;
    if (!(dampTime > 0.0f) || !std::isfinite(dampTime)) {
        v = value;
        return;
    }
    if (!(deltaTime > 0.0f) || !std::isfinite(deltaTime)) return;
    // The exponential makes the result independent of the frame rate for a steady target. From 0
    // towards 1 with dampTime 0.1, one step of 0.1 s gives 0.632; two steps of 0.05 s give 0.393
    // and then 0.632.
    v += (value - v) * (1.0f - std::exp(-deltaTime / dampTime));
}

int Animator::GetInteger(int hash) const {
    const int i = Param(hash, AnimatorParameterType::Int);
    return i < 0 ? 0 : params[static_cast<size_t>(i)].i;
}

void Animator::SetInteger(int hash, int value) {
    const int i = Param(hash, AnimatorParameterType::Int);
    if (i < 0) return;
    params[static_cast<size_t>(i)].i = value;
    params[static_cast<size_t>(i)].f = static_cast<float>(value);
}

bool Animator::GetBool(int hash) const {
    const int i = Param(hash, AnimatorParameterType::Bool);
    return i >= 0 && params[static_cast<size_t>(i)].b;
}

void Animator::SetBool(int hash, bool value) {
    const int i = Param(hash, AnimatorParameterType::Bool);
    if (i >= 0) params[static_cast<size_t>(i)].b = value;
}

void Animator::SetTrigger(int hash) {
    const int i = Param(hash, AnimatorParameterType::Trigger);
    if (i >= 0) params[static_cast<size_t>(i)].b = true;
}

void Animator::ResetTrigger(int hash) {
    const int i = Param(hash, AnimatorParameterType::Trigger);
    if (i >= 0) params[static_cast<size_t>(i)].b = false;
}

bool Animator::GetTrigger(int hash) const {
    const int i = Param(hash, AnimatorParameterType::Trigger);
    return i >= 0 && params[static_cast<size_t>(i)].b;
}

bool Animator::HasParameter(int hash) const { return controller && controller->FindParameter(hash) >= 0; }

// ---- layers ----

int Animator::LayerCount() const { return static_cast<int>(layers.size()); }

std::string_view Animator::GetLayerName(int layer) const {
    if (!controller || layer < 0 || layer >= LayerCount()) return {};
    return controller->layers[static_cast<size_t>(layer)].name;
}

int Animator::GetLayerIndex(std::string_view name) const { return controller ? controller->FindLayer(name) : -1; }

float Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return 0.0f;
    return layers[static_cast<size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer <= 0 || layer >= LayerCount()) return;
    layers[static_cast<size_t>(layer)].weight = std::isfinite(weight) ? Clamp01(weight) : 0.0f;
}

// ---- states ----

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return {};
    return MakeInfo(layer, layers[static_cast<size_t>(layer)].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    // The default info has hash 0. It is returned outside a transition even if `next` still holds
    // an earlier playback.
    if (layer < 0 || layer >= LayerCount() || !layers[static_cast<size_t>(layer)].inTransition) return {};
    return MakeInfo(layer, layers[static_cast<size_t>(layer)].next);
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < LayerCount() && layers[static_cast<size_t>(layer)].inTransition;
}

AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int layer) const {
    if (!IsInTransition(layer)) return {};
    const Layer& l = layers[static_cast<size_t>(layer)];
    AnimatorTransitionInfo info;
    info.duration = l.duration;
    info.normalizedTime = l.duration > 0.0f ? Clamp01(l.elapsed / l.duration) : 1.0f;
    info.anyState = l.transitionFromAny;
    return info;
}

bool Animator::HasState(int layer, int stateHash) const {
    return controller && controller->FindState(layer, stateHash) >= 0;
}

// Turns a state hash into a layer and state index. A negative layer searches them all, and
// FindStateAnyLayer reports the layer through `l`. The result is -1 when nothing is found.
int Animator::ResolveLayer(int stateHash, int layer, int& state) const {
    state = -1;
    if (!controller) return -1;
    if (layer < 0) {
        int l = -1;
        state = controller->FindStateAnyLayer(stateHash, &l);
        return state >= 0 ? l : -1;
    }
    if (layer >= LayerCount()) return -1;
    state = controller->FindState(layer, stateHash);
    return state >= 0 ? layer : -1;
}

// The hash is resolved now, so an unknown one warns at the call, but the switch waits in `pending`
// until the next Evaluate. A SetController in between drops the request.
void Animator::Play(int stateHash, int layer, float normalizedTime) {
    int state = -1;
    const int l = ResolveLayer(stateHash, layer, state);
    if (l < 0) {
        Log::Warning("{}: Animator.Play: state with hash {} could not be found", Owner().Name(), stateHash);
        return;
    }
    Pending p;
    p.layer = l;
    p.state = state;
    p.time = std::isfinite(normalizedTime) ? normalizedTime : 0.0f;
    pending.push_back(p);
}

void Animator::CrossFade(int stateHash, float normalizedDuration, int layer, float normalizedOffset) {
    QueueCrossFade(stateHash, normalizedDuration, layer, normalizedOffset, false);
}

void Animator::CrossFadeInFixedTime(int stateHash, float seconds, int layer, float normalizedOffset) {
    QueueCrossFade(stateHash, seconds, layer, normalizedOffset, true);
}

// `fixed` records whether `duration` is in seconds or in lengths of the current state. The
// conversion is left to the evaluation, as the current state may have changed by then.
void Animator::QueueCrossFade(int stateHash, float duration, int layer, float offset, bool fixed) {
    int state = -1;
    const int l = ResolveLayer(stateHash, layer, state);
    if (l < 0) {
        Log::Warning("{}: Animator.CrossFade: state with hash {} could not be found", Owner().Name(), stateHash);
        return;
    }
    Pending p;
    p.layer = l;
    p.state = state;
    p.crossFade = true;
    p.fixed = fixed;
    p.duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
    p.time = std::isfinite(offset) ? offset : 0.0f;
    pending.push_back(p);
}

// ---- root motion and IK setters ----

void Animator::ApplyBuiltinRootMotion() {
    // The deltas are in world space, so the turn goes on the left of the current rotation.
    // Renormalising stops rounding errors from building up over many frames. Each call applies the
    // deltas again.
    Transform& t = GetTransform();
    t.SetPosition(t.Position() + deltaPosition);
    t.SetRotation(glm::normalize(deltaRotation * t.Rotation()));
}

void Animator::SetIKPosition(AvatarIKGoal goal, const Vec3& p) { ikGoals[static_cast<size_t>(goal)].position = p; }
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float w) {
    ikGoals[static_cast<size_t>(goal)].positionWeight = std::isfinite(w) ? Clamp01(w) : 0.0f;
}
void Animator::SetIKRotation(AvatarIKGoal goal, const Quat& q) {
    ikGoals[static_cast<size_t>(goal)].rotation = glm::normalize(q);
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float w) {
    ikGoals[static_cast<size_t>(goal)].rotationWeight = std::isfinite(w) ? Clamp01(w) : 0.0f;
}
float Animator::GetIKPositionWeight(AvatarIKGoal goal) const {
    return ikGoals[static_cast<size_t>(goal)].positionWeight;
}
float Animator::GetIKRotationWeight(AvatarIKGoal goal) const {
    return ikGoals[static_cast<size_t>(goal)].rotationWeight;
}

namespace {
HumanBone GoalBone(AvatarIKGoal g) {
    switch (g) {
        case AvatarIKGoal::LeftFoot: return HumanBone::LeftFoot;
        case AvatarIKGoal::RightFoot: return HumanBone::RightFoot;
        case AvatarIKGoal::LeftHand: return HumanBone::LeftHand;
        case AvatarIKGoal::RightHand: return HumanBone::RightHand;
    }
    return HumanBone::LeftHand;
}
}  // namespace

Vec3 Animator::GetIKPosition(AvatarIKGoal goal) const {
    const IKGoal& g = ikGoals[static_cast<size_t>(goal)];
    // The weight decides, not whether a position was written: a goal with a position but weight 0
    // still reads as the bone. Without a bone the object's own position is returned.
    if (g.positionWeight > 0.0f) return g.position;
    GameObject* b = GetBoneTransform(GoalBone(goal));
    return b ? b->GetTransform().Position() : GetTransform().Position();
}

Quat Animator::GetIKRotation(AvatarIKGoal goal) const {
    const IKGoal& g = ikGoals[static_cast<size_t>(goal)];
    if (g.rotationWeight > 0.0f) return g.rotation;
    GameObject* b = GetBoneTransform(GoalBone(goal));
    return b ? b->GetTransform().Rotation() : GetTransform().Rotation();
}

void Animator::SetLookAtPosition(const Vec3& p) { lookAtPosition = p; }

void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float /*eyesWeight*/,
                               float clampWeight) {
    auto c = [](float v) { return std::isfinite(v) ? Clamp01(v) : 0.0f; };
    lookAtWeight = c(weight);
    lookAtBody = c(bodyWeight);
    lookAtHead = c(headWeight);
    lookAtClamp = c(clampWeight);
}

GameObject* Animator::GetBoneTransform(HumanBone bone) const {
    const int i = static_cast<int>(bone);
    if (i < 0 || i >= HumanBoneCount) return nullptr;
    // Binding is lazy, so this const query may rebuild the bone table. That lets it work before
    // the first Evaluate and after Rebind.
    if (!bound) const_cast<Animator*>(this)->Bind();
    return humanBones[static_cast<size_t>(i)].Get();
}

int Animator::BoundBoneCount() const {
    int n = 0;
    for (const BoneSlot& b : bones) n += b.object ? 1 : 0;
    return n;
}

// ---- the animation phase ----

void Animator::Evaluate(float deltaTime) {
    if (!controller) return;
    if (!bound) Bind();
    // Time never runs backwards: a negative or non-finite delta or speed counts as 0, and the
    // evaluation still runs. For 0.02 s at speed 1.5, dt is 0.03.
    const float dt = (std::isfinite(deltaTime) && deltaTime > 0.0f ? deltaTime : 0.0f) *
                     (std::isfinite(speed) && speed > 0.0f ? speed : 0.0f);
    spans.clear();
    stateCalls.clear();
    for (int l = 0; l < LayerCount(); ++l) {
        Layer& layer = layers[static_cast<size_t>(l)];
        // Runs once per layer after SetController. It comes before ApplyPending, so a queued Play
        // finds the default state already entered.
        if (!layer.started) {
            layer.started = true;
            EnterState(l, layer.current, controller->layers[static_cast<size_t>(l)].defaultState, 0.0f);
        }
        // The span start must be saved before requests and stepping move `time`, because events
        // and root motion are read from the stretch between the two.
        layer.current.spanStart = layer.current.time;
        layer.next.spanStart = layer.next.time;
        ApplyPending(l);
        StepLayer(l, dt);
        // Close the spans of what is still playing.
        const float w = layer.inTransition && layer.duration > 0.0f ? Clamp01(layer.elapsed / layer.duration) : 0.0f;
        spans.push_back({l, layer.current.state, layer.current.spanStart, layer.current.time,
                         layer.current.spanInclusive, layer.inTransition ? 1.0f - w : 1.0f});
        // The flag holds for one span only. Left set, an event exactly at the start of the next
        // span could fire a second time.
        layer.current.spanInclusive = false;
        if (layer.inTransition) {
            spans.push_back({l, layer.next.state, layer.next.spanStart, layer.next.time, layer.next.spanInclusive, w});
            layer.next.spanInclusive = false;
        }
    }
    // Cleared after the loop, as all layers share the queue, and before the callbacks, so a Play
    // made from one of them stays queued for the next evaluation.
    pending.clear();

    // State behaviours; a call may write parameters, which the next evaluation sees. A call or an event
    // handler that replaces the controller ends this evaluation: the spans name the old one's states.
    const AnimatorController* evaluated = controller.get();
    // This copy keeps the old controller alive when a callback replaces it. Its address then
    // cannot be reused by a new controller, so comparing with `evaluated` is reliable.
    auto keep = controller;
    for (const StateCall& c : stateCalls) {
        if (controller.get() != evaluated) return;
        if (c.layer >= static_cast<int>(behaviours.size())) continue;
        auto& perState = behaviours[static_cast<size_t>(c.layer)];
        if (c.state < 0 || c.state >= static_cast<int>(perState.size()) ||
            perState[static_cast<size_t>(c.state)].empty())
            continue;
        // The info is built from the recorded state and time, not from the layer, which may have
        // moved on: an exit call can describe a state that is no longer current.
        Playback p;
        p.state = c.state;
        p.time = c.time;
        const AnimatorStateInfo info = MakeInfo(c.layer, p);
        for (auto& b : perState[static_cast<size_t>(c.state)]) {
            if (c.enter) b->OnStateEnter(*this, info, c.layer);
            else b->OnStateExit(*this, info, c.layer);
        }
    }

    // A callback may also have called Rebind. The pose needs bound bones, so the rest of this
    // frame is skipped and the next Evaluate binds again.
    if (controller.get() != evaluated || !bound) return;
    EvaluatePose();
    FireEvents();
    if (controller.get() != evaluated) return;
    // Takes the frame time without `speed`, which is already part of the dt the layers were
    // stepped with.
    ComputeRootMotion(deltaTime > 0.0f && std::isfinite(deltaTime) ? deltaTime : 0.0f);
    for (int l = 0; l < LayerCount(); ++l) {
        // Tested for each layer, since move handlers and the previous layer's IK handlers can
        // replace the controller, and `l` would then index another layer list. IK follows the root
        // motion because its goals are world positions.
        if (controller.get() != evaluated) return;
        if (controller->layers[static_cast<size_t>(l)].ikPass) RunIK(l);
    }
}

void Animator::OnEnable() { GetWorld().GetOrAddSystem<AnimationSystem>().Add(*this); }

void Animator::OnDisable() {
    if (auto* s = GetWorld().GetSystem<AnimationSystem>()) s->Remove(*this);
}

// The `next` fields and `elapsed` count only during a transition, so leftovers from a finished one
// cannot make two otherwise equal animators differ.
void Animator::HashState(StateHasher& h) const {
    h.Add(static_cast<int>(layers.size()));
    for (const Layer& l : layers) {
        h.Add(l.current.state);
        h.Add(l.current.time);
        h.Add(l.inTransition);
        if (l.inTransition) {
            h.Add(l.next.state);
            h.Add(l.next.time);
            h.Add(l.elapsed);
        }
        h.Add(l.weight);
    }
    for (const ParamValue& p : params) {
        h.Add(p.f);
        h.Add(p.i);
        h.Add(p.b);
    }
}

}  // namespace Engine
