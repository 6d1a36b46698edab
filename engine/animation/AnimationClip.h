#pragma once
// A clip: key poses of named bones over normalised time, a root-motion curve and key-frame events.
//
// Times inside a clip are normalised: 0 is the start, 1 the end; `length` converts them to seconds.
// Keys are linearly interpolated (rotations by shortest-arc slerp) and held constant before the first
// and after the last key. Root motion is authored as a velocity in the character's own frame (m/s at
// playback speed 1: +Z forward, +X right) and a turn rate about the vertical axis (degrees per second,
// positive turns +Z towards +X), both piecewise linear over normalised time; the displacement of any
// span is their exact integral, so it does not depend on how a span is cut into frames.
#include "engine/core/MathUtil.h"
#include "engine/core/Message.h"

#include <string>
#include <vector>

namespace Engine {

struct RotationKey {
    float time = 0.0f;                      // normalised, [0, 1]
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // the bone's local rotation
};

struct PositionKey {
    float time = 0.0f;    // normalised, [0, 1]
    Vec3 position{0.0f};  // the bone's local position, metres
};

struct BoneTrack {
    std::string bone;  // name of the bone object below the animator ("LeftUpperLeg")
    std::vector<RotationKey> rotations;
    std::vector<PositionKey> positions;  // usually empty: the bind position stays
};

struct RootMotionKey {
    float time = 0.0f;    // normalised, [0, 1]
    Vec3 velocity{0.0f};  // m/s in the character's frame
    float turn = 0.0f;    // degrees per second about +Y
};

struct AnimationEvent {
    std::string functionName;  // the message sent to the components of the animator's object
    MessageValue value;        // optional value travelling with it
    float time = 0.0f;         // normalised, [0, 1]
};

class AnimationClip {
public:
    std::string name;
    float length = 1.0f;  // seconds, > 0
    bool loop = false;
    std::vector<BoneTrack> tracks;
    std::vector<RootMotionKey> rootMotion;
    std::vector<AnimationEvent> events;

    // Sorts keys and events, clamps times into [0, 1] and a non-positive length to 1/30 s, and builds
    // the root-motion integrals. Call once after filling the clip; sampling an unfinished clip is valid
    // but its root motion reads as none.
    void Finalize();

    static Quat SampleRotation(const BoneTrack& track, float normalizedTime);
    static Vec3 SamplePosition(const BoneTrack& track, float normalizedTime);

    // Displacement (metres, character frame) and turn (degrees) while the clip's cumulative normalised
    // time runs from `from` to `to` (to < from runs backwards and gives the negated motion). A looping
    // clip repeats its curve every unit of time; a clip that does not loop has no motion outside [0, 1].
    void RootMotionBetween(float from, float to, Vec3& displacement, float& turnDegrees) const;
    // Displacement and turn of one whole pass over the clip.
    Vec3 CycleDisplacement() const;
    float CycleTurn() const;
    bool HasRootMotion() const { return !rootMotion.empty(); }

private:
    // Integral of velocity (metres) and turn (degrees) from 0 up to each root-motion key.
    std::vector<Vec3> displacementAt;
    std::vector<float> turnAt;
    bool finalized = false;
    void Integral(float u, Vec3& d, float& t) const;  // u in [0, 1]
};

}  // namespace Engine
