/*
 * Synthesises the gun sounds and shares them through the clip library. Each public function first
 * looks its name up with Cached; on a miss it computes the samples and hands them to Normalised,
 * which levels, registers and returns the clip.
 */
#include "content/weapons/GunSounds.h"

#include "engine/audio/PlaceholderClips.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Content::Weapons {

namespace {

constexpr float Pi = 3.14159265f;

using Noise = Engine::PlaceholderNoise;

Engine::AudioClipPtr Normalised(const std::string& name, std::vector<float> samples) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    // Scales the loudest sample to 0.9: a peak of 1.8 halves everything. An all-zero buffer is
    // left alone, which avoids dividing by zero.
    if (peak > 0.0f)
        for (float& s : samples) s *= 0.9f / peak;
    auto clip = std::make_shared<Engine::AudioClip>(name, Engine::PlaceholderSampleRate, std::move(samples));
    // Registering under the same name is what lets the next Cached call find the clip.
    Engine::AudioClipLibrary::Register(clip);
    return clip;
}

Engine::AudioClipPtr Cached(const std::string& name) { return Engine::AudioClipLibrary::Find(name); }

// Two short clicks `gap` seconds apart.
std::vector<float> Clicks(float gap, float tone) {
    const int rate = Engine::PlaceholderSampleRate;
    // Leaves 0.08 s after the second click starts: a gap of 0.18 gives 0.26 s. Each click lasts
    // 1/40 s.
    std::vector<float> out(static_cast<size_t>(rate * (gap + 0.08f)), 0.0f);
    Noise n;
    for (float at : {0.0f, gap})
        for (int i = 0; i < rate / 40; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(rate);
            const size_t k = static_cast<size_t>(at * static_cast<float>(rate)) + static_cast<size_t>(i);
            // The bounds check covers rounding at the buffer's end, and adding lets clicks
            // overlap.
            if (k < out.size()) out[k] += std::exp(-t * 180.0f) * (0.6f * n.Next() + std::sin(2.0f * Pi * tone * t));
        }
    return out;
}

}  // namespace

Engine::AudioClipPtr ShotSound(const std::string& gunName, float pitch, float length) {
    // The key holds the gun's name but neither pitch nor length, so a later call with other values
    // gets the first clip.
    const std::string name = "gun/" + gunName + "/shot";
    if (auto c = Cached(name)) return c;
    const int rate = Engine::PlaceholderSampleRate;
    const size_t count = static_cast<size_t>(static_cast<float>(rate) * std::max(0.05f, length));
    std::vector<float> out(count);
    Noise n;
    float low = 0.0f;
    // The filter's step per sample: pitch 1.3 gives 0.325, so sharper shots keep more high noise.
    const float cutoff = std::clamp(0.25f * pitch, 0.02f, 0.9f);
    for (size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        low += cutoff * (n.Next() - low);  // one-pole low-pass: heavier guns sound darker
        const float crack = std::exp(-t * 60.0f * pitch) * n.Next();
        // For lengths from 0.2 s up the exponent reaches -9 at the end, so the body has faded out
        // before the clip stops.
        const float body = std::exp(-t * 9.0f / std::max(0.2f, length)) * low * 2.0f;
        const float thump = std::exp(-t * 25.0f) * std::sin(2.0f * Pi * 70.0f / pitch * t);
        out[i] = crack * 0.5f + body + thump * 0.6f;
    }
    return Normalised(name, std::move(out));
}

Engine::AudioClipPtr ReloadSound() {
    if (auto c = Cached("gun/reload")) return c;
    return Normalised("gun/reload", Clicks(0.18f, 900.0f));
}

Engine::AudioClipPtr ReloadedSound() {
    if (auto c = Cached("gun/reloaded")) return c;
    return Normalised("gun/reloaded", Clicks(0.09f, 1400.0f));
}

Engine::AudioClipPtr PickUpSound() {
    if (auto c = Cached("gun/pickup")) return c;
    const int rate = Engine::PlaceholderSampleRate;
    std::vector<float> out(static_cast<size_t>(rate * 0.3f));
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        const float f = t < 0.1f ? 880.0f : 1320.0f;
        // The envelope restarts every 0.1 s, making three plucked notes: one at 880 Hz, then two
        // at 1320 Hz.
        out[i] = std::exp(-std::fmod(t, 0.1f) * 20.0f) * std::sin(2.0f * Pi * f * t);
    }
    return Normalised("gun/pickup", std::move(out));
}

}  // namespace Content::Weapons
