/*
 * Keeps a single music player alive across scene loads and loops its first clip. The static
 * Instance decides which one plays: the first to be created claims it, later ones destroy their
 * own object, and the holder releases it when destroyed. A separate static method synthesises a
 * short track in memory.
 */
#include "game/gui/MusicPlayer.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <cmath>
#include <numbers>

void MusicPlayer::OnCreate() {
    if (MusicPlayer* existing = Instance.Get(); existing && existing != this) {
        GetWorld().Destroy(&Owner());
        return;
    }
    Instance = this;
    GetWorld().DontDestroyOnLoad(Owner().Root());
}

void MusicPlayer::OnStart() {
    // A duplicate that gave way in OnCreate stays silent even if its start is still called.
    if (Instance.Get() != this) return;
    Engine::AudioSource* source = Source();
    if (!source || Clips.empty() || !Clips.front()) return;
    source->clip = Clips.front();
    source->loop = true;
    source->Play();
}

void MusicPlayer::OnDestroy() {
    // Only the holder clears the handle; otherwise the end of a duplicate would drop the player
    // that is still running.
    if (Instance.Get() == this) Instance.Reset();
}

Engine::AudioSource* MusicPlayer::Source() const { return GetComponent<Engine::AudioSource>(); }

Engine::AudioClipPtr MusicPlayer::PlaceholderTrack() {
    // A function-local static, so the samples are computed on the first call and the same clip is
    // shared afterwards.
    static const Engine::AudioClipPtr track = [] {
        constexpr int rate = 22050;
        constexpr float beat = 0.5f;  // seconds
        // Four bars of two beats over a slow I-vi-IV-V: root, third and fifth as soft sine pads.
        constexpr float chords[4][3] = {{261.63f, 329.63f, 392.00f},
                                        {220.00f, 261.63f, 329.63f},
                                        {174.61f, 220.00f, 261.63f},
                                        {196.00f, 246.94f, 293.66f}};
        // 22050 * 0.5 * 4 = 44100 samples, so each chord lasts 2 seconds and the whole loop 8.
        const int perChord = static_cast<int>(rate * beat * 4.0f);
        std::vector<float> s(static_cast<size_t>(perChord) * 4);
        for (int c = 0; c < 4; ++c)
            for (int i = 0; i < perChord; ++i) {
                const float t = static_cast<float>(i) / rate;
                const float len = static_cast<float>(perChord) / rate;
                // Soft attack and release so that the loop has no clicks.
                const float env = std::min({1.0f, t / 0.15f, (len - t) / 0.15f});
                float v = 0.0f;
                for (float f : chords[c]) v += std::sin(2.0f * std::numbers::pi_v<float> * f * t);
                // Three sines add up to at most 3 in magnitude, so the factor 0.12 keeps samples
                // within 0.36, well inside full scale.
                s[static_cast<size_t>(c * perChord + i)] = 0.12f * env * v;
            }
        return std::make_shared<const Engine::AudioClip>("music-placeholder", rate, std::move(s));
    }();
    return track;
}
