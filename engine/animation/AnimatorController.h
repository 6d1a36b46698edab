#pragma once
// An animator controller: the parameters, layers, state machines, blend trees and clips that an
// Animator plays. Loaded from a JSON asset (assets/animation/*.json) and shared, read-only, by every
// animator that uses it. The file format is described in assets/animation/README.md.
#include "engine/animation/AnimationClip.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class JsonValue;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameterDef {
    std::string name;
    int hash = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

// A motion: nothing, one clip, or a blend of child motions driven by one (1D) or two (2D) parameters.
// Children of a blend play in sync: they share one normalised time.
struct MotionNode {
    enum class Kind { Empty, Clip, Blend1D, Blend2D };
    struct Child {
        int motion = -1;      // index into AnimatorController::motions
        float threshold = 0;  // 1D position
        Vec2 position{0.0f};  // 2D position
    };
    Kind kind = Kind::Empty;
    int clip = -1;                // Kind::Clip: index into AnimatorController::clips
    int parameterX = -1;          // blends: index into parameters (a float or int parameter)
    int parameterY = -1;          // 2D only
    std::vector<Child> children;  // 1D: sorted by threshold
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct TransitionCondition {
    int parameter = -1;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;
};

// Which transitions may cut into a running transition: those leaving its source state, those leaving
// its destination, or both in the given order.
enum class InterruptionSource { None, Source, Destination, SourceThenDestination, DestinationThenSource };

struct TransitionDef {
    int destination = -1;  // state index in the layer
    std::vector<TransitionCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;       // normalised time of the source state
    float duration = 0.25f;      // normalised (fraction of the source state's length) or seconds
    bool fixedDuration = false;  // duration in seconds
    float offset = 0.0f;         // normalised start time in the destination
    InterruptionSource interruption = InterruptionSource::None;
    bool canTransitionToSelf = true;  // any-state transitions only
};

struct StateDef {
    std::string name;      // short name ("Grounded")
    std::string fullPath;  // "Base Layer.Grounded", "Base Layer.Sub.State"
    int fullPathHash = 0;
    int shortNameHash = 0;
    std::string tag;
    int tagHash = 0;
    int motion = -1;  // index into motions; -1 plays nothing
    float speed = 1.0f;
    int speedParameter = -1;  // a float parameter multiplying the speed, or -1
    // Plays the motion mirrored left to right (bones named Left... and Right... swap; root motion and
    // turns go the other way): always, or while a bool parameter is set.
    bool mirror = false;
    int mirrorParameter = -1;
    std::vector<TransitionDef> transitions;
    std::vector<std::string> behaviours;  // state behaviours created by name (AnimatorStateBehaviour)
};

struct StateMachineDef {
    std::string fullPath;  // "Base Layer" or "Base Layer.Sub"
    int fullPathHash = 0;
    int defaultState = -1;  // state index entered when a transition targets the machine
};

struct LayerDef {
    std::string name;
    float defaultWeight = 1.0f;     // layer 0 always plays at weight 1
    std::vector<std::string> mask;  // bone names this layer may change; empty = every bone
    bool ikPass = false;            // run the IK callback and solve the goals after this layer
    int defaultState = -1;
    std::vector<StateDef> states;
    std::vector<StateMachineDef> machines;  // [0] is the layer's root machine
    std::vector<TransitionDef> anyStateTransitions;
};

class AnimatorController {
public:
    std::string name;
    std::string source;  // file it was loaded from, for messages
    std::vector<AnimatorParameterDef> parameters;
    std::vector<AnimationClip> clips;
    std::vector<MotionNode> motions;
    std::vector<LayerDef> layers;

    // Loads and validates a controller. Every problem is logged as "<file>: <path>: <message>"; any
    // problem makes the result null.
    static std::shared_ptr<const AnimatorController> FromJson(const JsonValue& root);
    static std::shared_ptr<const AnimatorController> Parse(std::string_view text, std::string sourceName);
    static std::shared_ptr<const AnimatorController> LoadFile(const std::string& path);
    // Relative to the asset root; loaded once and shared by later calls with the same path.
    static std::shared_ptr<const AnimatorController> LoadAsset(std::string_view relative);
    static void ClearAssetCache();

    int FindParameter(std::string_view paramName) const;
    int FindParameter(int hash) const;
    int FindLayer(std::string_view layerName) const;
    int FindClip(std::string_view clipName) const;
    // By full-path hash, else by short-name hash; -1 if neither names a state of the layer.
    int FindState(int layer, int hash) const;
    int FindState(int layer, std::string_view pathOrName) const;
    // Any layer; the layer index goes to *layerOut.
    int FindStateAnyLayer(int hash, int* layerOut) const;
};

}  // namespace Engine
