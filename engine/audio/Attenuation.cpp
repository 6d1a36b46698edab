/*
 * Turns a distance into a gain, first repairing non-finite or reversed limits.
 */
#include "engine/audio/Attenuation.h"

#include <algorithm>
#include <cmath>

namespace Engine {

float DistanceGain(float distance, float minDistance, float maxDistance, AudioRolloff rolloff) {
    const float mn = std::isfinite(minDistance) ? std::max(minDistance, 0.01f) : 1.0f;
    const float mx = std::isfinite(maxDistance) ? std::max(maxDistance, mn) : mn;
    const float d = std::isfinite(distance) ? std::max(distance, 0.0f) : mx;
    if (d <= mn) return 1.0f;
    if (rolloff == AudioRolloff::Linear) {
        if (mx <= mn) return 0.0f;
        return std::clamp(1.0f - (d - mn) / (mx - mn), 0.0f, 1.0f);
    }
    // With limits 1 and 500, distance 4 gives 0.25, and anything beyond 500 stays at 0.002.
    return mn / std::min(d, mx);
}

}  // namespace Engine
