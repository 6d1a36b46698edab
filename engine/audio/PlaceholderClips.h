#pragma once
// The game ships no recorded sounds: these are synthesised at start-up so that it is not silent. Each is
// deterministic, peaks at 0.9, and the loops ("engine", "siren", "rotor", "water") join end to start
// without a click.
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Engine {

namespace PlaceholderClip {
inline constexpr const char* Footstep = "footstep";    // 0.12 s
inline constexpr const char* Punch = "punch";          // 0.25 s
inline constexpr const char* Gunshot = "gunshot";      // 0.6 s
inline constexpr const char* Explosion = "explosion";  // 2.5 s
inline constexpr const char* Engine = "engine";        // 1 s loop; follow the revs with EngineLoopPitch
inline constexpr const char* Siren = "siren";          // 2 s loop
inline constexpr const char* Rotor = "rotor";          // 1 s loop
inline constexpr const char* Water = "water";          // 2 s loop
inline constexpr const char* Glass = "glass";          // 0.8 s
inline constexpr const char* Click = "click";          // 0.03 s
}  // namespace PlaceholderClip

constexpr int PlaceholderSampleRate = 44100;

// Every placeholder clip, in the order above.
std::vector<AudioClipPtr> SynthesizePlaceholderClips(int sampleRate = PlaceholderSampleRate);
// Synthesises them and registers them in the AudioClipLibrary under their names.
void RegisterPlaceholderClips();

// A small deterministic noise source (xorshift) for synthesised clips: Next() answers -1..1.
struct PlaceholderNoise {
    uint32_t state = 0x9e3779b9u;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// The library's clip of this name; when there is none, the samples `make` synthesises at
// PlaceholderSampleRate, registered under the name.
AudioClipPtr FindOrRegisterClip(const std::string& name, const std::function<std::vector<float>()>& make);

// Pitch of the engine loop for revs 0 (idle) .. 1 (red line): 0.6 .. 2.2.
float EngineLoopPitch(float revs);

}  // namespace Engine
