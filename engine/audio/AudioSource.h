#pragma once
// A sound emitter on an object: one clip of its own (Play, Stop, IsPlaying, loop) and any number of
// one-shots over it. Settings are read every frame, so a car's engine loop follows its revs by writing
// `pitch` each frame. Disabling the source stops its sounds.
#include "engine/audio/Attenuation.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

#include <vector>

namespace Engine {

class AudioSystem;

class AudioSource : public Component {
public:
    AudioClipPtr clip;
    bool loop = false;
    bool playOnAwake = false;  // plays when enabled
    bool mute = false;
    float volume = 1.0f;                // 0..1
    float pitch = 1.0f;                 // playback rate, 0..3
    bool ignoreListenerVolume = false;  // not scaled by the master volume (music, UI)
    float spatialBlend = 0.0f;          // 0: heard the same everywhere; 1: fully placed in the world
    float minDistance = 1.0f;           // metres, full volume inside
    float maxDistance = 500.0f;         // metres
    AudioRolloff rolloff = AudioRolloff::Logarithmic;

    // Starts `clip` from its beginning (restarts it when playing). Logged and ignored while disabled.
    void Play();
    void Stop();  // the clip of its own; one-shots play out
    // Plays a clip once over whatever plays, at volume x volumeScale.
    void PlayOneShot(AudioClipPtr oneShot, float volumeScale = 1.0f);
    bool IsPlaying() const;      // the clip of its own
    float PlaybackTime() const;  // seconds into the clip of its own; 0 when stopped
    VoiceId Voice() const { return voice; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    void Refresh();  // pushes the current settings to the mixer (end of every frame)

    AudioSystem* audio = nullptr;
    VoiceId voice = 0;
    struct OneShot {
        VoiceId id;
        float scale;
    };
    std::vector<OneShot> oneShots;
};

// The ears of the scene, usually on the camera. The first enabled one is used.
class AudioListener : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    AudioSystem* audio = nullptr;
};

}  // namespace Engine
