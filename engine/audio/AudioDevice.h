#pragma once
// Where mixed sound goes. The SDL device pulls the mixer from its own thread; the null device plays
// nothing (headless runs, tests, machines without sound).
#include <memory>
#include <string>

namespace Engine {

class AudioMixer;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual bool IsNull() const = 0;
    virtual int SampleRate() const = 0;
    virtual std::string Name() const = 0;
};

class NullAudioDevice : public AudioDevice {
public:
    explicit NullAudioDevice(int sampleRate = 44100) : rate(sampleRate) {}
    bool IsNull() const override { return true; }
    int SampleRate() const override { return rate; }
    std::string Name() const override { return "null"; }

private:
    int rate;
};

// Opens the default output through SDL2 (honours SDL_AUDIODRIVER) and starts pulling `mixer`, which
// must outlive the device. nullptr (logged as a warning) when no device can be opened.
std::unique_ptr<AudioDevice> OpenSdlAudioDevice(AudioMixer& mixer);

}  // namespace Engine
