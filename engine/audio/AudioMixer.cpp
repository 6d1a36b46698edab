/*
 * Holds the list of playing voices and turns it into sound. Play adds a voice with cleaned
 * parameters and returns its id, by which the other calls find it again. Mix and Advance both go
 * through Run, which moves the voices on and drops those that have ended, so an id stops being
 * found once its sound is over.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace Engine {

AudioMixer::AudioMixer(int rate) : sampleRate(rate > 0 ? rate : 44100) {}

void AudioMixer::SetSampleRate(int rate) {
    std::lock_guard lock(mutex);
    if (rate > 0) sampleRate = rate;
}

VoiceParams AudioMixer::Clean(const VoiceParams& p) {
    VoiceParams c = p;
    // Clamp passes NaN through, so bad values are replaced first: gains by silence, pitch by
    // normal speed.
    auto finite = [](float v, float fallback) { return std::isfinite(v) ? v : fallback; };
    c.gainLeft = std::clamp(finite(p.gainLeft, 0.0f), 0.0f, 4.0f);
    c.gainRight = std::clamp(finite(p.gainRight, 0.0f), 0.0f, 4.0f);
    c.pitch = std::clamp(finite(p.pitch, 1.0f), 0.0f, 3.0f);
    return c;
}

VoiceId AudioMixer::Play(AudioClipPtr clip, const VoiceParams& params, double startFrame) {
    if (!clip || clip->Frames() == 0) return 0;
    std::lock_guard lock(mutex);
    VoiceId id = nextId++;
    // Skips 0 when the counter wraps, since 0 means no voice.
    if (nextId == 0) nextId = 1;
    const double start = std::clamp(startFrame, 0.0, static_cast<double>(clip->Frames()));
    voices.push_back({id, std::move(clip), start, Clean(params)});
    return id;
}

void AudioMixer::Update(VoiceId id, const VoiceParams& params) {
    std::lock_guard lock(mutex);
    for (Voice& v : voices)
        if (v.id == id) v.params = Clean(params);
}

void AudioMixer::Stop(VoiceId id) {
    std::lock_guard lock(mutex);
    std::erase_if(voices, [id](const Voice& v) { return v.id == id; });
}

void AudioMixer::StopAll() {
    std::lock_guard lock(mutex);
    voices.clear();
}

bool AudioMixer::IsPlaying(VoiceId id) const {
    std::lock_guard lock(mutex);
    return std::any_of(voices.begin(), voices.end(), [id](const Voice& v) { return v.id == id; });
}

VoiceState AudioMixer::State(VoiceId id) const {
    std::lock_guard lock(mutex);
    for (const Voice& v : voices)
        if (v.id == id) return {true, v.position, v.params};
    return {};
}

int AudioMixer::ActiveVoices() const {
    std::lock_guard lock(mutex);
    return static_cast<int>(voices.size());
}

void AudioMixer::Mix(float* out, int frames) {
    if (frames <= 0) return;
    // Voices add to the buffer, so it must start silent.
    std::fill(out, out + 2 * static_cast<size_t>(frames), 0.0f);
    std::lock_guard lock(mutex);
    Run(out, frames);
    // Clamps the finished sum, not each voice: two voices at 0.8 add up to 1.6 and come out as 1.
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioMixer::Advance(int frames) {
    if (frames <= 0) return;
    std::lock_guard lock(mutex);
    Run(nullptr, frames);
}

// The mutex is not recursive, so nothing called from here may use the public methods that lock it.
void AudioMixer::Run(float* out, int frames) {
    for (Voice& v : voices) {
        const std::vector<float>& s = v.clip->Samples();
        const double length = static_cast<double>(s.size());
        // Clip frames per output frame: a 22050 Hz clip at pitch 1 on a 44100 Hz output moves 0.5
        // a frame.
        const double step = static_cast<double>(v.params.pitch) * v.clip->SampleRate() / sampleRate;
        if (!out) {
            // Without a buffer the whole block is one step; fmod then brings a looping voice back
            // into the clip, however many rounds it made.
            v.position += step * frames;
            if (v.params.loop && length > 0) v.position = std::fmod(v.position, length);
            continue;
        }
        for (int f = 0; f < frames; ++f) {
            if (v.position >= length) {
                if (!v.params.loop) break;
                // Keeps the overshoot so that the loop does not drift: position 100.5 in a clip of
                // 100 frames goes on at 0.5.
                v.position = std::fmod(v.position, length);
            }
            // Linear interpolation; a looping voice reads its first sample after its last.
            const size_t i = static_cast<size_t>(v.position);
            const double frac = v.position - static_cast<double>(i);
            // At the last sample a voice that does not loop blends with itself, which avoids
            // reading past the end.
            const size_t next = i + 1 < s.size() ? i + 1 : (v.params.loop ? 0 : i);
            const float x = static_cast<float>(s[i] + (s[next] - s[i]) * frac);
            out[2 * f] += x * v.params.gainLeft;
            out[2 * f + 1] += x * v.params.gainRight;
            v.position += step;
        }
    }
    // Erasing waits until the loop is done, as it would invalidate the loop's iterators. Looping
    // voices stay until stopped.
    std::erase_if(voices,
                  [](const Voice& v) { return !v.params.loop && v.position >= static_cast<double>(v.clip->Frames()); });
}

}  // namespace Engine
