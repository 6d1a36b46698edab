// The animator's output: bone binding, pose blending, key-frame events, root motion and the IK pass.
#include "engine/animation/Animator.h"

#include "engine/animation/IKSolver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// Used as the upper clamp on the pass count of a looping clip in FireEvents, before that count is
// cast to int.
constexpr int MaxEventRepeatsPerUpdate = 16;  // a huge time step fires a looping key at most this often

// Maps unbounded normalised time into the clip's 0 to 1 range. A looping clip keeps the fraction,
// and floor makes that work backwards too: 2.25 gives 0.25 and -0.25 gives 0.75. Other clips hold
// their first or last frame.
float ClipTime(const AnimationClip& c, float t) { return c.loop ? t - std::floor(t) : Clamp01(t); }

struct Chain {
    HumanBone upper, lower, end;
};
Chain GoalChain(AvatarIKGoal g) {
    switch (g) {
        case AvatarIKGoal::LeftFoot: return {HumanBone::LeftUpperLeg, HumanBone::LeftLowerLeg, HumanBone::LeftFoot};
        case AvatarIKGoal::RightFoot: return {HumanBone::RightUpperLeg, HumanBone::RightLowerLeg, HumanBone::RightFoot};
        case AvatarIKGoal::LeftHand: return {HumanBone::LeftUpperArm, HumanBone::LeftLowerArm, HumanBone::LeftHand};
        case AvatarIKGoal::RightHand: return {HumanBone::RightUpperArm, HumanBone::RightLowerArm, HumanBone::RightHand};
    }
    // Reached only by a value outside the four cases above.
    return {HumanBone::LeftUpperArm, HumanBone::LeftLowerArm, HumanBone::LeftHand};
}
}  // namespace

// Resolves names to slot indices once, so the per-update code can work on parallel arrays. It can
// be run again, since each table is cleared or reassigned. The rest pose is whatever the
// transforms hold at this moment, so binding on an already posed skeleton makes that pose the
// rest. Without a controller there are no slots, and EvaluatePose returns at once.
void Animator::Bind() {
    bound = true;
    bones.clear();
    clipSlots.clear();
    layerMasks.clear();
    behaviours.clear();
    GameObject& root = Owner();
    for (int i = 0; i < HumanBoneCount; ++i)
        humanBones[static_cast<size_t>(i)] = root.FindDescendant(HumanBoneName(static_cast<HumanBone>(i)));
    if (!controller) return;
    // Returns the slot for a bone name, adding one if needed. A name with no object under the root
    // still gets a slot, so track and mask indices stay aligned; its pose is computed but written
    // nowhere. It may grow bones, so references into that vector must not be used after a call.
    auto slotOf = [&](const std::string& name) {
        for (size_t i = 0; i < bones.size(); ++i)
            if (bones[i].name == name) return static_cast<int>(i);
        BoneSlot slot;
        slot.name = name;
        if (GameObject* o = root.FindDescendant(name)) {
            slot.object = o;
            slot.rest = o->GetTransform().LocalRotation();
            slot.restPosition = o->GetTransform().LocalPosition();
        }
        bones.push_back(std::move(slot));
        return static_cast<int>(bones.size()) - 1;
    };
    // clipSlots runs parallel to the clips and their tracks: clipSlots[c][t] is the bone slot that
    // track t of clip c drives.
    for (const AnimationClip& clip : controller->clips) {
        std::vector<int> slots;
        for (const BoneTrack& t : clip.tracks) {
            const int s = slotOf(t.bone);
            if (!t.positions.empty()) bones[static_cast<size_t>(s)].animatesPosition = true;
            slots.push_back(s);
        }
        clipSlots.push_back(std::move(slots));
    }
    // Each Left... bone pairs with its Right... twin for mirrored states.
    const size_t named = bones.size();
    // The count is fixed before the loop because slotOf appends twins to the same vector. A twin
    // is needed even when no clip keys it, or a mirrored state would have no slot to write to.
    for (size_t i = 0; i < named; ++i) {
        const std::string& n = bones[i].name;
        if (n.rfind("Left", 0) == 0) slotOf("Right" + n.substr(4));
        else if (n.rfind("Right", 0) == 0) slotOf("Left" + n.substr(5));
    }
    // Humanoid bones are posed every update even when no clip keys them, so IK and look-at start from
    // the rest pose each time instead of piling up.
    for (int i = 0; i < HumanBoneCount; ++i) {
        const std::string name(HumanBoneName(static_cast<HumanBone>(i)));
        if (root.FindDescendant(name)) slotOf(name);
    }
    // All slots exist from here on. Adding one later would leave the mirror table, the masks and
    // the pose arrays too short.
    mirrorSlots.assign(bones.size(), -1);
    for (size_t i = 0; i < bones.size(); ++i) {
        const std::string& n = bones[i].name;
        std::string twin;
        if (n.rfind("Left", 0) == 0) twin = "Right" + n.substr(4);
        else if (n.rfind("Right", 0) == 0) twin = "Left" + n.substr(5);
        // A bone with neither prefix is its own twin, so a mirrored state reflects its keys in
        // place.
        mirrorSlots[i] = static_cast<int>(i);
        for (size_t j = 0; j < bones.size() && !twin.empty(); ++j)
            if (bones[j].name == twin) mirrorSlots[i] = static_cast<int>(j);
    }
    // Position keys on one side land on the other side when mirrored, so the twin must be allowed
    // to write its position as well.
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].animatesPosition) bones[static_cast<size_t>(mirrorSlots[i])].animatesPosition = true;
    for (const LayerDef& l : controller->layers) {
        // One flag for each slot. A mask name that matches no slot has no effect.
        std::vector<unsigned char> mask(bones.size(), l.mask.empty() ? 1 : 0);
        for (const std::string& b : l.mask)
            for (size_t i = 0; i < bones.size(); ++i)
                if (bones[i].name == b) mask[i] = 1;
        layerMasks.push_back(std::move(mask));
    }
    // Stores the character's forward direction in head and chest space as they stand at bind time.
    // SolveIK can then aim these bones whatever way their own axes point.
    const Quat rootRot = root.GetTransform().Rotation();
    const Vec3 fwd = rootRot * WorldForward();
    if (GameObject* head = humanBones[static_cast<size_t>(HumanBone::Head)].Get())
        headForwardLocal = glm::inverse(head->GetTransform().Rotation()) * fwd;
    if (GameObject* chest = humanBones[static_cast<size_t>(HumanBone::Chest)].Get())
        chestForwardLocal = glm::inverse(chest->GetTransform().Rotation()) * fwd;

    // Indexed as behaviours[layer][state], the same shape as the controller. An unknown name is
    // logged and skipped, and the state keeps its other behaviours.
    behaviours.resize(controller->layers.size());
    for (size_t l = 0; l < controller->layers.size(); ++l) {
        const auto& states = controller->layers[l].states;
        behaviours[l].resize(states.size());
        for (size_t s = 0; s < states.size(); ++s)
            for (const std::string& name : states[s].behaviours) {
                auto b = AnimatorStateBehaviours::Create(name);
                if (b) behaviours[l][s].push_back(std::move(b));
                else Log::Error("{}: unknown state behaviour \"{}\" on \"{}\"", root.Name(), name, states[s].fullPath);
            }
    }
    // Sized once here. EvaluatePose reuses these buffers on each update and indexes them without
    // checks.
    const size_t n = bones.size();
    accum.assign(n, Vec4(0.0f));
    accumWeight.assign(n, 0.0f);
    accumPos.assign(n, Vec3(0.0f));
    accumPosWeight.assign(n, 0.0f);
    pose.assign(n, QuatIdentity());
    posePos.assign(n, Vec3(0.0f));
}

// Builds the pose in local space, layer by layer from the rest pose up, and touches the transforms
// only at the end. Within a layer the clips are summed by weight, and the result is then laid over
// what the lower layers produced.
void Animator::EvaluatePose() {
    const size_t n = bones.size();
    if (n == 0) return;
    for (size_t i = 0; i < n; ++i) {
        pose[i] = bones[i].rest;
        posePos[i] = bones[i].restPosition;
    }
    struct Sampled {
        int clip;
        float weight;
        float time;
        bool mirrored;
    };
    // Holds the clip samples of one layer. Samples past 32 are dropped, and since total adds up
    // only the stored ones, the rest still blend with correct proportions.
    Sampled sampled[32];
    std::vector<ClipWeight>& clips = poseClips;
    for (int l = 0; l < LayerCount(); ++l) {
        const Layer& L = layers[static_cast<size_t>(l)];
        const float layerWeight = l == 0 ? 1.0f : L.weight;
        if (layerWeight <= 0.0f) continue;
        int count = 0;
        // Progress of the running transition, which is the destination's share. With 0.1 of 0.4
        // seconds elapsed, the current state gets 0.75 and the next 0.25.
        const float w = L.inTransition && L.duration > 0.0f ? Clamp01(L.elapsed / L.duration) : 0.0f;
        // Adds the clips of one playing state. They all take the state's normalised time, which
        // keeps blended clips of different lengths in step.
        auto gather = [&](const Playback& p, float weight) {
            if (p.state < 0 || weight <= 0.0f) return;
            clips.clear();
            const StateDef& s = controller->layers[static_cast<size_t>(l)].states[static_cast<size_t>(p.state)];
            CollectClips(s.motion, weight, clips);
            const bool mirrored = StateMirrored(l, p.state);
            for (const ClipWeight& c : clips)
                if (count < 32) sampled[count++] = {c.clip, c.weight, p.time, mirrored};
        };
        gather(L.current, L.inTransition ? 1.0f - w : 1.0f);
        if (L.inTransition) gather(L.next, w);
        // A layer that plays no clip leaves the pose below it untouched.
        if (count == 0) continue;

        std::fill(accum.begin(), accum.end(), Vec4(0.0f));
        std::fill(accumWeight.begin(), accumWeight.end(), 0.0f);
        std::fill(accumPos.begin(), accumPos.end(), Vec3(0.0f));
        std::fill(accumPosWeight.begin(), accumPosWeight.end(), 0.0f);
        float total = 0.0f;
        for (int k = 0; k < count; ++k) {
            const AnimationClip& clip = controller->clips[static_cast<size_t>(sampled[k].clip)];
            const std::vector<int>& slots = clipSlots[static_cast<size_t>(sampled[k].clip)];
            const float cw = sampled[k].weight;
            const float u = ClipTime(clip, sampled[k].time);
            total += cw;
            const bool mirrored = sampled[k].mirrored;
            for (size_t t = 0; t < clip.tracks.size(); ++t) {
                int s = slots[t];
                if (s < 0) continue;
                // The sample is written to the opposite bone; the sign changes below reflect the
                // value itself.
                if (mirrored) s = mirrorSlots[static_cast<size_t>(s)];
                const BoneTrack& tr = clip.tracks[t];
                if (!tr.rotations.empty()) {
                    const Quat q = AnimationClip::SampleRotation(tr, u);
                    // Reflection across the YZ plane keeps x and w and negates y and z.
                    Vec4 v(q.x, mirrored ? -q.y : q.y, mirrored ? -q.z : q.z, q.w);
                    // pose is not changed until all clips of the layer are summed, so each of them
                    // is compared with the same reference.
                    const Quat& ref = pose[static_cast<size_t>(s)];
                    // q and -q are the same rotation but would cancel in a sum. Flipping each
                    // sample to the reference's side makes the weighted sum take the short way.
                    if (v.x * ref.x + v.y * ref.y + v.z * ref.z + v.w * ref.w < 0.0f) v = -v;
                    accum[static_cast<size_t>(s)] += v * cw;
                    accumWeight[static_cast<size_t>(s)] += cw;
                }
                if (!tr.positions.empty()) {
                    Vec3 p = AnimationClip::SamplePosition(tr, u);
                    if (mirrored) p.x = -p.x;
                    accumPos[static_cast<size_t>(s)] += p * cw;
                    accumPosWeight[static_cast<size_t>(s)] += cw;
                }
            }
        }
        const std::vector<unsigned char>& mask = layerMasks[static_cast<size_t>(l)];
        for (size_t i = 0; i < n; ++i) {
            if (!mask[i]) continue;
            if (accumWeight[i] > 0.0f) {
                // Clips of this layer that leave the bone alone keep what lies below.
                Vec4 v = accum[i];
                // The share of clips that do not key this bone. With a total of 1 and a bone keyed
                // at 0.25, the pose below fills the other 0.75.
                const float rest = total - accumWeight[i];
                if (rest > 0.0f) v += Vec4(pose[i].x, pose[i].y, pose[i].z, pose[i].w) * rest;
                const float len = glm::length(v);
                // Opposing rotations can sum to almost nothing, which cannot be normalised. The
                // bone then keeps the pose below.
                if (len > 1e-8f) {
                    v /= len;
                    // The quaternion constructor takes w first, while the Vec4 stores it last.
                    const Quat q(v.w, v.x, v.y, v.z);
                    // Layer 0 has nothing but the rest pose below it and replaces it outright. A
                    // higher layer turns the bone part of the way, by its weight.
                    pose[i] = l == 0 || layerWeight >= 1.0f ? q : glm::slerp(pose[i], q, layerWeight);
                }
            }
            if (accumPosWeight[i] > 0.0f) {
                Vec3 p = accumPos[i];
                const float rest = total - accumPosWeight[i];
                if (rest > 0.0f) p += posePos[i] * rest;
                // The keyed weight and the rest share add up to total, so this is a true average.
                // It cannot be zero here, because the keyed weight is above zero.
                p /= total;
                posePos[i] = l == 0 ? p : glm::mix(posePos[i], p, layerWeight);
            }
        }
    }
    for (size_t i = 0; i < n; ++i) {
        GameObject* o = bones[i].object.Get();
        if (!o) continue;
        Transform& t = o->GetTransform();
        t.SetLocalRotation(pose[i]);
        // Bones without position keys keep the position they have, so an offset set elsewhere is
        // not overwritten by the rest position.
        if (bones[i].animatesPosition) t.SetLocalPosition(posePos[i]);
    }
}

// Finds the keys that this update's time spans passed over, then sends them to the owner. Sending
// follows the order of spans, clips and keys, not the time at which each key was crossed.
void Animator::FireEvents() {
    firing.clear();
    std::vector<ClipWeight>& clips = eventClips;
    for (const Span& sp : spans) {
        if (sp.state < 0) continue;
        if (sp.layer > 0 && layers[static_cast<size_t>(sp.layer)].weight <= 0.0f) continue;
        const StateDef& s = controller->layers[static_cast<size_t>(sp.layer)].states[static_cast<size_t>(sp.state)];
        clips.clear();
        // The base weight is 1, so a clip's keys fire whenever it has some share in the blend,
        // however small. Children at weight 0 are left out by CollectClips.
        CollectClips(s.motion, 1.0f, clips);
        const bool forward = sp.to >= sp.from;
        const float lo = std::min(sp.from, sp.to);
        const float hi = std::max(sp.from, sp.to);
        // A span of no length passes no key, unless the state has just been entered and its start
        // still counts.
        if (lo == hi && !sp.inclusive) continue;
        for (const ClipWeight& cw : clips) {
            const AnimationClip& clip = controller->clips[static_cast<size_t>(cw.clip)];
            for (const AnimationEvent& e : clip.events) {
                int count = 0;
                // Example: a key at 0.5 and a span from 0.75 to 2.75 give kStart = ceil(0.25) = 1
                // and kEnd = floor(2.25) = 2. The key fires twice, for 1.5 and 2.5.
                if (clip.loop) {
                    // Every pass k fires at k + e.time; the span includes its end, and its start only
                    // when the state was just entered.
                    double kStart = std::ceil(static_cast<double>(lo) - e.time);
                    double kEnd = std::floor(static_cast<double>(hi) - e.time);
                    // A key exactly on the start was already sent by the span that ended there.
                    if (forward && !sp.inclusive && kStart + e.time <= lo) kStart += 1.0;
                    // Played backwards, the span starts at hi, so that is the end to leave out.
                    if (!forward && kEnd + e.time >= hi) kEnd -= 1.0;
                    // A key at 1.0 with a span starting at 0 would otherwise match pass -1, the
                    // end of a loop that never played.
                    if (kStart < 0.0 && lo >= 0.0f) kStart = 0.0;
                    // Clamped while still a double, because casting an out-of-range value to int
                    // is undefined. An empty range gives a negative or zero count, which becomes
                    // 0.
                    count = static_cast<int>(
                        std::clamp(kEnd - kStart + 1.0, 0.0, static_cast<double>(MaxEventRepeatsPerUpdate)));
                } else {
                    const bool afterStart = forward ? (sp.inclusive ? e.time >= lo : e.time > lo) : e.time >= lo;
                    const bool beforeEnd = forward ? e.time <= hi : e.time < hi;
                    count = afterStart && beforeEnd ? 1 : 0;
                }
                for (int i = 0; i < count; ++i) firing.push_back(&e);
            }
        }
    }
    if (firing.empty()) return;
    // A handler may replace the controller (Evaluate keeps the old one alive) or cause another event
    // pass; work on a copy of the list.
    const std::vector<const AnimationEvent*> toSend = firing;
    GameObject& o = Owner();
    for (const AnimationEvent* e : toSend) o.SendMessage(e->functionName, e->value);
}

// Adds up the root movement of the base layer's spans, weighted by each state's average share over
// its span. It needs the spans the state machines produced for this update.
void Animator::ComputeRootMotion(float dt) {
    Vec3 local(0.0f);
    float turn = 0.0f;
    std::vector<ClipWeight>& clips = motionClips;
    for (const Span& sp : spans) {
        if (sp.layer != 0 || sp.state < 0 || sp.weight <= 0.0f) continue;
        const StateDef& s = controller->layers[0].states[static_cast<size_t>(sp.state)];
        clips.clear();
        CollectClips(s.motion, sp.weight, clips);
        const bool mirrored = StateMirrored(0, sp.state);
        for (const ClipWeight& cw : clips) {
            const AnimationClip& clip = controller->clips[static_cast<size_t>(cw.clip)];
            if (!clip.HasRootMotion()) continue;
            Vec3 d;
            float t;
            clip.RootMotionBetween(sp.from, sp.to, d, t);
            if (mirrored) {
                // A left-right reflection reverses sideways movement and the turn; up and forward
                // stay as they are.
                d.x = -d.x;
                t = -t;
            }
            local += d * cw.weight;
            turn += t * cw.weight;
        }
    }
    const Quat rot = GetTransform().Rotation();
    // Clip motion is relative to the character, so it is turned into world space by the rotation
    // held before this update's turn is applied.
    deltaPosition = rot * local;
    deltaRotation = AngleAxis(turn, WorldUp());
    lastDeltaTime = dt;
    velocity = dt > 0.0f ? deltaPosition / dt : Vec3(0.0f);
    // The deltas and the velocity are set even when root motion is off, so they can still be read.
    if (!applyRootMotion) return;
    bool handled = false;
    const auto& comps = Owner().Components();
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (!c->IsActiveAndEnabled()) continue;
        // If at least one active component handles the move, the built-in motion is skipped, and
        // that component alone decides what to do with the deltas.
        if (auto* h = ComponentAs<IAnimatorMoveHandler>(c)) {
            h->OnAnimatorMove(*this);
            handled = true;
        }
    }
    if (!handled) ApplyBuiltinRootMotion();
}

// Goals last for one pass only: weights are cleared first, so a handler must set them again each
// time. inIKPass is true just while the handlers run. Without a handler the solver does not run
// and the animated pose stands.
void Animator::RunIK(int layerIndex) {
    for (IKGoal& g : ikGoals) g = IKGoal{};
    lookAtWeight = 0.0f;
    bool any = false;
    inIKPass = true;
    const auto& comps = Owner().Components();
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (!c->IsActiveAndEnabled()) continue;
        if (auto* h = ComponentAs<IAnimatorIKHandler>(c)) {
            h->OnAnimatorIK(*this, layerIndex);
            any = true;
        }
    }
    inIKPass = false;
    if (any) SolveIK();
}

// Adjusts the posed bones in world space, limbs first and look-at last. It must run after the pose
// is written, because it reads the animated positions and rotations from the transforms.
void Animator::SolveIK() {
    const Transform& root = GetTransform();
    for (int g = 0; g < AvatarIKGoalCount; ++g) {
        const IKGoal& goal = ikGoals[static_cast<size_t>(g)];
        if (goal.positionWeight <= 0.0f && goal.rotationWeight <= 0.0f) continue;
        const Chain ch = GoalChain(static_cast<AvatarIKGoal>(g));
        GameObject* upper = humanBones[static_cast<size_t>(ch.upper)].Get();
        GameObject* lower = humanBones[static_cast<size_t>(ch.lower)].Get();
        GameObject* end = humanBones[static_cast<size_t>(ch.end)].Get();
        if (!upper || !lower || !end) continue;
        if (goal.positionWeight > 0.0f) {
            // The weight moves the target, not the solved result: at 0.5 the limb reaches for the
            // point midway between the animated position and the goal.
            const Vec3 target = glm::mix(end->GetTransform().Position(), goal.position, goal.positionWeight);
            const bool leg =
                g == static_cast<int>(AvatarIKGoal::LeftFoot) || g == static_cast<int>(AvatarIKGoal::RightFoot);
            // Suggests the bend direction: knees forward, elbows back.
            const Vec3 hint = leg ? root.Forward() : -root.Forward();
            SolveTwoBoneIK(upper->GetTransform(), lower->GetTransform(), end->GetTransform(), target, hint);
        }
        if (goal.rotationWeight > 0.0f) {
            Transform& t = end->GetTransform();
            // Done after the position solve, since turning the upper bones also changes the world
            // rotation of the end bone.
            t.SetRotation(glm::slerp(t.Rotation(), goal.rotation, goal.rotationWeight));
        }
    }
    if (lookAtWeight > 0.0f) {
        // The clamp narrows the allowed turn: 0 gives 180 degrees, 0.5 gives 90 and 1 gives 0.
        const float maxDegrees = 180.0f * (1.0f - lookAtClamp);
        // The chest goes first, so the head is aimed after any turn the chest has made. The chest
        // takes half the body weight: a look-at weight of 1 with a body weight of 0.4 turns it by
        // 0.2.
        if (GameObject* chest = humanBones[static_cast<size_t>(HumanBone::Chest)].Get(); chest && lookAtBody > 0.0f)
            AimBone(chest->GetTransform(), chestForwardLocal, lookAtPosition, lookAtWeight * lookAtBody * 0.5f,
                    maxDegrees);
        if (GameObject* head = humanBones[static_cast<size_t>(HumanBone::Head)].Get())
            AimBone(head->GetTransform(), headForwardLocal, lookAtPosition, lookAtWeight * lookAtHead, maxDegrees);
    }
}

}  // namespace Engine
