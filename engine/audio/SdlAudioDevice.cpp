/*
 * Opens the default SDL output as 32-bit float stereo and lets SDL's audio callback pull sound
 * straight from the mixer. The returned device owns both the SDL device and one hold on the audio
 * subsystem, and gives them back when destroyed. The mixer must outlive it.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

#include <SDL.h>

namespace Engine {

namespace {

class SdlAudioDevice : public AudioDevice {
public:
    SdlAudioDevice(SDL_AudioDeviceID device, int sampleRate, std::string driverName)
        : id(device), rate(sampleRate), driver(std::move(driverName)) {}
    // Closing comes first: once it returns, the callback no longer runs and the mixer is left
    // alone.
    ~SdlAudioDevice() override {
        SDL_CloseAudioDevice(id);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    bool IsNull() const override { return false; }
    int SampleRate() const override { return rate; }
    std::string Name() const override { return "sdl:" + driver; }

private:
    SDL_AudioDeviceID id;
    int rate;
    std::string driver;
};

void Pull(void* user, Uint8* stream, int bytes) {
    auto* mixer = static_cast<AudioMixer*>(user);
    // A stereo float frame takes 8 bytes, so 4096 bytes ask for 512 frames.
    mixer->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace

std::unique_ptr<AudioDevice> OpenSdlAudioDevice(AudioMixer& mixer) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("No sound: SDL audio cannot start ({}).", SDL_GetError());
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = mixer.SampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = &Pull;
    want.userdata = &mixer;
    SDL_AudioSpec have{};
    // Only the rate may differ; the mixer follows it. Format and channels are converted by SDL.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (id == 0) {
        Log::Warning("No sound: no audio device ({}).", SDL_GetError());
        // Balances the successful init above, which SDL counts.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL opens devices paused, so the mixer's rate is set before the first callback; unpausing
    // has to stay last.
    mixer.SetSampleRate(have.freq);
    const char* driver = SDL_GetCurrentAudioDriver();
    auto device = std::make_unique<SdlAudioDevice>(id, have.freq, driver ? driver : "?");
    SDL_PauseAudioDevice(id, 0);
    return device;
}

}  // namespace Engine
