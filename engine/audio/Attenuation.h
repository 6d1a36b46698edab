#pragma once
// How a 3D sound fades with distance from the listener.
namespace Engine {

enum class AudioRolloff {
    Logarithmic,  // full inside minDistance, then minDistance / distance, held from maxDistance on
    Linear,       // full inside minDistance, falling in a straight line to silence at maxDistance
};

// Gain 0..1 for a distance in metres; minDistance > 0 and maxDistance >= minDistance (clamped).
float DistanceGain(float distance, float minDistance, float maxDistance, AudioRolloff rolloff);

}  // namespace Engine
