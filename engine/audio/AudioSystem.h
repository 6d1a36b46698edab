#pragma once
// The world's sound: a mixer, a device (null until OpenDevice), the master volume, the listener and the
// playing sources. Every frame at the end of phase 7 it hands each source's volume, pitch and position
// to the mixer; playback runs on real time, so sounds go on while the game is paused.
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/WorldSystem.h"

#include <memory>
#include <vector>

namespace Engine {

class AudioListener;
class AudioSource;
class World;

class AudioSystem : public WorldSystem {
public:
    static constexpr SystemOrder Order = SystemOrder::Audio;
    explicit AudioSystem(World& world);
    ~AudioSystem() override;
    // The world's audio system, added on first use (the placeholder clips are made then, once per
    // process).
    static AudioSystem& Of(World& world);

    // Opens the SDL output; false (logged) leaves the null device in place.
    bool OpenDevice();
    void CloseDevice();
    const AudioDevice& Device() const { return *device; }

    // 0..1; scales every source except those that ignore it.
    void SetMasterVolume(float volume);
    float MasterVolume() const { return masterVolume; }

    AudioMixer& Mixer() { return mixer; }
    const AudioListener* Listener() const;

    void EndOfFrame() override;

    // Sources and listeners register themselves while enabled.
    void Add(AudioSource& source);
    void Remove(AudioSource& source);
    void Add(AudioListener& listener);
    void Remove(AudioListener& listener);
    // Mixer settings for a source's sound now (its own voice or a one-shot scaled by volumeScale).
    VoiceParams ParamsFor(const AudioSource& source, float volumeScale, bool loop) const;

private:
    World* world;
    AudioMixer mixer;  // declared before the device: the device's thread pulls it until closed
    std::unique_ptr<AudioDevice> device;
    float masterVolume = 1.0f;
    std::vector<AudioSource*> sources;
    std::vector<AudioListener*> listeners;
    mutable bool warnedNoListener = false;
};

}  // namespace Engine
