#pragma once
// Mixes playing voices into interleaved stereo float frames. The device's thread pulls Mix(); the main
// thread starts, updates and stops voices; one lock guards both sides (held briefly). Without a device
// the audio system calls Advance() once a frame so that playback still ends on time.
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace Engine {

using VoiceId = uint32_t;  // 0: none

struct VoiceParams {
    float gainLeft = 1.0f;  // >= 0, after volume, master volume and distance
    float gainRight = 1.0f;
    float pitch = 1.0f;  // playback rate, 0..3 (0 holds the voice still)
    bool loop = false;
};

struct VoiceState {
    bool playing = false;
    double position = 0.0;  // in clip frames
    VoiceParams params;
};

class AudioMixer {
public:
    explicit AudioMixer(int sampleRate = 44100);

    int SampleRate() const { return sampleRate; }
    void SetSampleRate(int rate);  // when a device opens at another rate

    VoiceId Play(AudioClipPtr clip, const VoiceParams& params, double startFrame = 0.0);
    void Update(VoiceId id, const VoiceParams& params);  // no effect on a finished voice
    void Stop(VoiceId id);
    void StopAll();
    bool IsPlaying(VoiceId id) const;
    VoiceState State(VoiceId id) const;  // playing false once finished or unknown
    int ActiveVoices() const;

    // Adds every voice into `out` (frames x 2 floats, overwritten), then clamps to [-1, 1].
    void Mix(float* out, int frames);
    // Moves every voice on by `frames` output frames without producing sound.
    void Advance(int frames);

private:
    struct Voice {
        VoiceId id;
        AudioClipPtr clip;
        double position;
        VoiceParams params;
    };
    void Run(float* out, int frames);  // lock held; out may be null
    static VoiceParams Clean(const VoiceParams& p);

    mutable std::mutex mutex;
    std::vector<Voice> voices;
    int sampleRate;
    VoiceId nextId = 1;
};

}  // namespace Engine
