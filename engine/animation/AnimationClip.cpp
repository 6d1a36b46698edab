/*
 * Prepares animation clips and samples them. Finalize puts keys and events in order and builds
 * running sums of root motion at each key; Integral reads those sums, so it gives zero until
 * Finalize has run. The cycle and between-times methods are differences or whole-cycle values of
 * Integral, while the bone samplers interpolate their sorted keys directly. Key times are
 * fractions of the clip from 0 to 1, and length turns them into seconds.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
template <class K>
void SortKeys(std::vector<K>& keys) {
    // Non-finite times become 0 before the sort, because a NaN would break the ordering that the
    // comparison must give.
    for (K& k : keys) k.time = Clamp01(std::isfinite(k.time) ? k.time : 0.0f);
    // Stable, so keys with equal times keep their given order and can describe a sudden jump.
    std::stable_sort(keys.begin(), keys.end(), [](const K& a, const K& b) { return a.time < b.time; });
}

// Index i such that keys[i].time <= t < keys[i+1].time; keys has at least two elements.
template <class K>
size_t Segment(const std::vector<K>& keys, float t) {
    // Stopping at the last but one key keeps i + 1 valid. With times 0, 0.5 and 1, t = 0.7 gives i
    // = 1.
    size_t i = 0;
    while (i + 2 < keys.size() && keys[i + 1].time <= t) ++i;
    return i;
}
}  // namespace

void AnimationClip::Finalize() {
    // The negated test also catches NaN. The fallback is one frame at 30 frames per second.
    if (!(length > 0.0f) || !std::isfinite(length)) length = 1.0f / 30.0f;
    for (BoneTrack& t : tracks) {
        SortKeys(t.rotations);
        SortKeys(t.positions);
        for (RotationKey& k : t.rotations) k.rotation = glm::normalize(k.rotation);
    }
    SortKeys(rootMotion);
    for (AnimationEvent& e : events) e.time = Clamp01(std::isfinite(e.time) ? e.time : 0.0f);
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });

    // Entry i holds the motion from the clip's start up to key i, so Integral adds only the part
    // within one segment.
    displacementAt.assign(rootMotion.size(), Vec3(0.0f));
    turnAt.assign(rootMotion.size(), 0.0f);
    // Before the first key the curve holds the first key's value.
    if (!rootMotion.empty()) {
        displacementAt[0] = rootMotion[0].velocity * rootMotion[0].time * length;
        turnAt[0] = rootMotion[0].turn * rootMotion[0].time * length;
    }
    for (size_t i = 1; i < rootMotion.size(); ++i) {
        const float du = (rootMotion[i].time - rootMotion[i - 1].time) * length;
        // Velocity is linear between keys, so the mean of both ends times the seconds is exact.
        // With length 2 and velocities 0 and 4 at times 0 and 0.5, du is 1 s and the step is 2.
        displacementAt[i] = displacementAt[i - 1] + (rootMotion[i].velocity + rootMotion[i - 1].velocity) * 0.5f * du;
        turnAt[i] = turnAt[i - 1] + (rootMotion[i].turn + rootMotion[i - 1].turn) * 0.5f * du;
    }
    // After changing rootMotion or length, call Finalize again; the size check in Integral notices
    // only a changed number of keys.
    finalized = true;
}

Quat AnimationClip::SampleRotation(const BoneTrack& track, float t) {
    const auto& k = track.rotations;
    if (k.empty()) return QuatIdentity();
    // These two tests hold the end keys outside their range and leave Segment at least two keys
    // with t between them.
    if (k.size() == 1 || t <= k.front().time) return k.front().rotation;
    if (t >= k.back().time) return k.back().rotation;
    const size_t i = Segment(k, t);
    const float span = k[i + 1].time - k[i].time;
    const float f = span > 0.0f ? (t - k[i].time) / span : 1.0f;
    return glm::slerp(k[i].rotation, k[i + 1].rotation, f);
}

Vec3 AnimationClip::SamplePosition(const BoneTrack& track, float t) {
    const auto& k = track.positions;
    if (k.empty()) return Vec3(0.0f);
    if (k.size() == 1 || t <= k.front().time) return k.front().position;
    if (t >= k.back().time) return k.back().position;
    const size_t i = Segment(k, t);
    const float span = k[i + 1].time - k[i].time;
    const float f = span > 0.0f ? (t - k[i].time) / span : 1.0f;
    return glm::mix(k[i].position, k[i + 1].position, f);
}

// Motion from the clip's start to fraction u: d is the displacement and t the turn. The turn does
// not rotate the displacement; both are summed separately.
void AnimationClip::Integral(float u, Vec3& d, float& t) const {
    d = Vec3(0.0f);
    t = 0.0f;
    const size_t n = rootMotion.size();
    if (!finalized || n == 0 || displacementAt.size() != n) return;
    if (u <= rootMotion[0].time) {
        d = rootMotion[0].velocity * u * length;
        t = rootMotion[0].turn * u * length;
        return;
    }
    size_t i = 0;
    while (i + 1 < n && rootMotion[i + 1].time <= u) ++i;
    const RootMotionKey& a = rootMotion[i];
    const float du = u - a.time;
    if (i + 1 >= n) {  // after the last key the curve holds its value
        d = displacementAt[i] + a.velocity * du * length;
        t = turnAt[i] + a.turn * du * length;
        return;
    }
    const RootMotionKey& b = rootMotion[i + 1];
    const float span = b.time - a.time;
    const float f = span > 0.0f ? du / span : 0.0f;
    // Interpolates the velocity at u itself, then averages it with the segment's start. In the
    // example in Finalize, u = 0.25 gives velocity 2 and distance 0.5.
    const Vec3 vu = glm::mix(a.velocity, b.velocity, f);
    const float tu = a.turn + (b.turn - a.turn) * f;
    d = displacementAt[i] + (a.velocity + vu) * 0.5f * du * length;
    t = turnAt[i] + (a.turn + tu) * 0.5f * du * length;
}

Vec3 AnimationClip::CycleDisplacement() const {
    Vec3 d;
    float t;
    Integral(1.0f, d, t);
    return d;
}

float AnimationClip::CycleTurn() const {
    Vec3 d;
    float t;
    Integral(1.0f, d, t);
    return t;
}

// Takes times in cycles, which may go past 1 for a looping clip. Backwards playback swaps the ends
// and negates the result; equal or non-finite times give zero.
void AnimationClip::RootMotionBetween(float from, float to, Vec3& displacement, float& turnDegrees) const {
    displacement = Vec3(0.0f);
    turnDegrees = 0.0f;
    if (rootMotion.empty() || !(std::isfinite(from) && std::isfinite(to)) || from == to) return;
    float sign = 1.0f;
    if (to < from) {
        std::swap(from, to);
        sign = -1.0f;
    }
    // F(x): integral from 0 to cumulative time x.
    auto F = [&](float x, Vec3& d, float& t) {
        if (!loop) {
            // A clip that doesn't loop adds no motion before its start or after its end.
            Integral(Clamp01(x), d, t);
            return;
        }
        // floor also suits negative times: -0.25 becomes -1 cycle plus the part up to 0.75, and
        // 2.25 becomes 2 cycles plus 0.25.
        const float cycles = std::floor(x);
        Vec3 part;
        float turnPart;
        Integral(x - cycles, part, turnPart);
        Vec3 whole;
        float turnWhole;
        Integral(1.0f, whole, turnWhole);
        d = whole * cycles + part;
        t = turnWhole * cycles + turnPart;
    };
    Vec3 d0, d1;
    float t0, t1;
    F(from, d0, t0);
    F(to, d1, t1);
    displacement = (d1 - d0) * sign;
    turnDegrees = (t1 - t0) * sign;
}

}  // namespace Engine
