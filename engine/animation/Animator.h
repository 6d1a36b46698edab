#pragma once
// The animator component: plays an AnimatorController on its object and the bones below it.
//
// Timing (phase 5 of docs/frame-order.md): the AnimationSystem evaluates every live animator once a
// frame, in creation order. Parameter writes take effect at once for reads of the parameter, and the
// state machines see them at the next evaluation. Play and CrossFade requests are queued for that
// evaluation too. State queries (current and next state, transition) always report the last
// evaluation, so a query in a frame call made after a write still sees the old state.
//
// One evaluation: the state machines of all layers advance (transitions, exit times, triggers consumed),
// state behaviours get their enter/exit calls, the pose is blended and written into the bones' local
// rotations (and positions where a clip animates them), key-frame events are sent by name
// (GameObject::SendMessage) to the components of this object, the root motion of this update is
// computed and handed to the move handlers (or applied to the transform), and finally every layer with
// an IK pass calls the IK handlers and solves hand, foot and look-at goals on the pose.
//
// A disabled animator (or an inactive object) is not evaluated and writes nothing; its state is kept.
//
// Mirrored states swap each "Left..." bone with its "Right..." twin and reflect the rotations across
// the character's YZ plane; this assumes a left-right symmetric skeleton whose bind rotations are the
// identity (as the humanoid rig is).
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorHash.h"
#include "engine/animation/AnimatorStateBehaviour.h"
#include "engine/animation/HumanBone.h"
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Animator;
class GameObject;

struct AnimatorStateInfo {
    int fullPathHash = 0;  // 0: no state (no controller, or no next state outside a transition)
    int shortNameHash = 0;
    int tagHash = 0;
    float normalizedTime = 0.0f;  // cumulative: 2.25 is a quarter into the third pass
    float length = 0.0f;          // seconds of one pass at speed 1
    float speed = 1.0f;           // the state's speed times its speed parameter
    bool loop = false;
    bool IsName(std::string_view fullPathOrShortName) const;
    bool IsTag(std::string_view tag) const { return tagHash == AnimatorHash(tag); }
};

struct AnimatorTransitionInfo {
    float normalizedTime = 0.0f;  // progress, 0..1
    float duration = 0.0f;        // seconds
    bool anyState = false;
};

// Root-motion callback: components of the animator's object that implement it receive the root motion
// of each evaluation (when applyRootMotion is on) instead of the animator moving the transform.
class IAnimatorMoveHandler {
public:
    virtual ~IAnimatorMoveHandler() = default;
    virtual void OnAnimatorMove(Animator& animator) = 0;
};

// IK callback: called on the components of the animator's object for every layer whose IK pass is on;
// set goals with SetIKPosition... and SetLookAt... during the call. Goals are cleared before each call.
class IAnimatorIKHandler {
public:
    virtual ~IAnimatorIKHandler() = default;
    virtual void OnAnimatorIK(Animator& animator, int layerIndex) = 0;
};

class Animator : public Component {
public:
    enum class UpdateMode { Normal, UnscaledTime };

    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    ~Animator() override;

    static int StringToHash(std::string_view text) { return AnimatorHash(text); }

    // Replaces the controller: parameters take their defaults, every layer starts in its default state
    // at the next evaluation, and the bones are bound again.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return controller.get(); }
    // Finds the bones again (after the rig below the object changed).
    void Rebind();

    // ---- parameters ----
    // An unknown name or a parameter of another type logs a warning (once per parameter and animator) and
    // reads as 0 / false; the write is ignored.
    float GetFloat(std::string_view name) const;
    float GetFloat(int hash) const;
    void SetFloat(std::string_view name, float value);
    void SetFloat(int hash, float value);
    // Moves the parameter towards `value` with exponential damping: after dampTime seconds two thirds of
    // the gap is closed (v += (value - v) * (1 - exp(-deltaTime / dampTime))); dampTime <= 0 sets it.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    void SetFloat(int hash, float value, float dampTime, float deltaTime);
    int GetInteger(std::string_view name) const;
    int GetInteger(int hash) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(int hash, int value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int hash) const;
    void SetBool(std::string_view name, bool value);
    void SetBool(int hash, bool value);
    // A trigger stays set until a transition that tests it fires (which clears it) or ResetTrigger.
    void SetTrigger(std::string_view name);
    void SetTrigger(int hash);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int hash);
    bool GetTrigger(int hash) const;  // set and not yet consumed
    bool HasParameter(int hash) const;

    // ---- layers ----
    int LayerCount() const;
    std::string_view GetLayerName(int layer) const;
    int GetLayerIndex(std::string_view name) const;  // -1 if none
    float GetLayerWeight(int layer) const;           // layer 0 is always 1
    void SetLayerWeight(int layer, float weight);    // clamped to [0, 1]; ignored for layer 0

    // ---- states (as of the last evaluation) ----
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The state being entered by the running transition; fullPathHash 0 when not in transition.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    AnimatorTransitionInfo GetAnimatorTransitionInfo(int layer) const;
    bool HasState(int layer, int stateHash) const;

    // Switches the layer to the state at the next evaluation, with no blend. layer -1: the layer that has
    // the state. normalizedTime: where to start. An unknown state logs a warning and changes nothing.
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0.0f) {
        Play(AnimatorHash(state), layer, normalizedTime);
    }
    void Play(int stateHash, int layer = -1, float normalizedTime = 0.0f);
    // Blends into the state over a duration normalised to the current state's length (CrossFade) or in
    // seconds (CrossFadeInFixedTime), starting it at normalizedOffset.
    void CrossFade(std::string_view state, float normalizedDuration, int layer = -1, float normalizedOffset = 0.0f) {
        CrossFade(AnimatorHash(state), normalizedDuration, layer, normalizedOffset);
    }
    void CrossFade(int stateHash, float normalizedDuration, int layer = -1, float normalizedOffset = 0.0f);
    void CrossFadeInFixedTime(std::string_view state, float seconds, int layer = -1, float normalizedOffset = 0.0f) {
        CrossFadeInFixedTime(AnimatorHash(state), seconds, layer, normalizedOffset);
    }
    void CrossFadeInFixedTime(int stateHash, float seconds, int layer = -1, float normalizedOffset = 0.0f);

    // ---- playback ----
    float speed = 1.0f;           // playback speed of every layer, >= 0
    bool applyRootMotion = true;  // hand the root motion to the move handlers, or apply it
    UpdateMode updateMode = UpdateMode::Normal;

    // Root motion of the last evaluation: world-space displacement (metres) and rotation, and the
    // displacement per second of that update (zero when its time was 0).
    Vec3 DeltaPosition() const { return deltaPosition; }
    Quat DeltaRotation() const { return deltaRotation; }
    Vec3 Velocity() const { return velocity; }
    float LastDeltaTime() const { return lastDeltaTime; }
    // Moves and turns the transform by the last root motion (what happens without a move handler).
    void ApplyBuiltinRootMotion();

    // ---- IK (inside OnAnimatorIK) ----
    void SetIKPosition(AvatarIKGoal goal, const Vec3& worldPosition);
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotation(AvatarIKGoal goal, const Quat& worldRotation);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    // The goal if one was set in this pass, else the bone's current world position / rotation.
    Vec3 GetIKPosition(AvatarIKGoal goal) const;
    Quat GetIKRotation(AvatarIKGoal goal) const;
    float GetIKPositionWeight(AvatarIKGoal goal) const;
    float GetIKRotationWeight(AvatarIKGoal goal) const;
    void SetLookAtPosition(const Vec3& worldPosition);
    // weight scales the whole look-at; bodyWeight the share turned by the chest, headWeight by the head;
    // clampWeight limits the turn: 0 free, 0.5 at most 90 degrees, 1 no turn. eyesWeight is accepted for
    // rigs with eyes (ours have none).
    void SetLookAtWeight(float weight, float bodyWeight = 0.0f, float headWeight = 1.0f, float eyesWeight = 0.0f,
                         float clampWeight = 0.5f);

    // ---- bones ----
    // The object of a humanoid bone below this object, or nullptr.
    GameObject* GetBoneTransform(HumanBone bone) const;
    bool IsHuman() const { return GetBoneTransform(HumanBone::Hips) != nullptr; }
    // Bones the controller animates that were found below the object.
    int BoundBoneCount() const;

    // ---- the animation phase ----
    // One evaluation with `deltaTime` seconds (already scaled or unscaled as updateMode says).
    void Evaluate(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;
    void HashState(StateHasher& h) const override;

private:
    struct Playback {
        int state = -1;
        float time = 0.0f;           // cumulative normalised time
        float spanStart = 0.0f;      // time at the start of this evaluation's span (events, root motion)
        bool spanInclusive = false;  // a key exactly at spanStart fires (the state was just entered)
    };
    struct Layer {
        Playback current, next;
        bool inTransition = false;
        TransitionDef transition;                         // the running transition (a copy; cross-fades too)
        const TransitionDef* transitionSource = nullptr;  // in the controller; nullptr for cross-fades
        bool transitionFromAny = false;
        float elapsed = 0.0f;   // seconds into the transition
        float duration = 0.0f;  // seconds
        float weight = 1.0f;
        bool started = false;            // the default state has been entered
        float spanStartProgress = 0.0f;  // transition progress when this evaluation's span began
    };
    struct Pending {
        int layer = 0;
        int state = -1;
        float time = 0.0f;
        float duration = 0.0f;
        bool crossFade = false;
        bool fixed = false;
    };
    struct ParamValue {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct ClipWeight {
        int clip;
        float weight;
    };
    struct Span {
        int layer;
        int state;
        float from, to;
        bool inclusive;
        float weight;  // the play's weight in its layer at the end of the span
    };
    struct StateCall {
        int layer;
        int state;
        float time;
        bool enter;
    };
    struct BoneSlot {
        std::string name;
        Handle<GameObject> object;
        Quat rest{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 restPosition{0.0f};
        bool animatesPosition = false;
    };
    struct IKGoal {
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float positionWeight = 0.0f;
        float rotationWeight = 0.0f;
    };

    // State machine (AnimatorStateMachine.cpp).
    void StepLayer(int layerIndex, float dt);
    void ApplyPending(int layerIndex);
    bool FindTransition(int layerIndex, const Playback& play, float seconds, bool includeAny,
                        const TransitionDef* exclude, const TransitionDef*& found, float& offset, bool& fromAny) const;
    bool ConditionsHold(const TransitionDef& t) const;
    void ConsumeTriggers(const TransitionDef& t);
    void StartTransition(int layerIndex, const TransitionDef& t, const TransitionDef* source, bool fromAny);
    void EnterState(int layerIndex, Playback& play, int state, float time);
    void LeaveState(int layerIndex, Playback& play, float weight);
    void Advance(int layerIndex, Playback& play, float seconds) const;
    bool StateLoops(int layerIndex, int state) const;
    float PlaySpeed(int layerIndex, int state) const;
    float StateLength(int layerIndex, int state) const;
    void CollectClips(int motion, float weight, std::vector<ClipWeight>& out) const;
    AnimatorStateInfo MakeInfo(int layerIndex, const Playback& play) const;
    bool StateMirrored(int layerIndex, int state) const;
    int ResolveLayer(int stateHash, int layer, int& state) const;
    void QueueCrossFade(int stateHash, float duration, int layer, float offset, bool fixed);

    // Pose, events, root motion, IK (AnimatorPose.cpp).
    void Bind();
    void EvaluatePose();
    void FireEvents();
    void ComputeRootMotion(float dt);
    void RunIK(int layerIndex);
    void SolveIK();

    // Index of the parameter, or -1 (warns once per parameter, naming it when `name` is given).
    int Param(int hash, AnimatorParameterType type, std::string_view name = {}) const;
    float* FloatSlot(int hash, std::string_view name);

    std::shared_ptr<const AnimatorController> controller;
    std::vector<ParamValue> params;
    std::vector<Layer> layers;
    std::vector<Pending> pending;
    mutable std::vector<int> warnedHashes;

    // Scratch of one evaluation.
    std::vector<Span> spans;
    std::vector<StateCall> stateCalls;
    mutable std::vector<ClipWeight> clipScratch;
    std::vector<ClipWeight> poseClips, eventClips, motionClips;
    std::vector<const AnimationEvent*> firing;
    std::vector<Vec4> accum;
    std::vector<float> accumWeight;
    std::vector<Vec3> accumPos;
    std::vector<float> accumPosWeight;
    std::vector<Quat> pose;
    std::vector<Vec3> posePos;

    // Bones.
    bool bound = false;
    std::vector<BoneSlot> bones;
    std::vector<std::vector<int>> clipSlots;             // per clip, per track: bone slot or -1
    std::vector<int> mirrorSlots;                        // per slot: the slot of the other side's bone
    std::vector<std::vector<unsigned char>> layerMasks;  // per layer, per slot
    std::array<Handle<GameObject>, HumanBoneCount> humanBones{};
    Vec3 headForwardLocal{0.0f, 0.0f, 1.0f};
    Vec3 chestForwardLocal{0.0f, 0.0f, 1.0f};
    // State behaviours per layer and state (most are empty).
    std::vector<std::vector<std::vector<std::unique_ptr<AnimatorStateBehaviour>>>> behaviours;

    // Root motion of the last evaluation.
    Vec3 deltaPosition{0.0f};
    Quat deltaRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 velocity{0.0f};
    float lastDeltaTime = 0.0f;

    // IK goals of the current pass.
    std::array<IKGoal, AvatarIKGoalCount> ikGoals{};
    Vec3 lookAtPosition{0.0f};
    float lookAtWeight = 0.0f, lookAtBody = 0.0f, lookAtHead = 1.0f, lookAtClamp = 0.5f;
    bool inIKPass = false;
};

}  // namespace Engine
