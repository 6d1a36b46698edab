/*
 * Holds plain pointers to the registered sources and listeners and works out the gains, pitch and
 * loop flag of a mixer voice from a source's settings and its place relative to the listener. At
 * the end of a frame each source refreshes itself. An open device pulls the mixer on its own,
 * while the null device pulls nothing, so there the frame's time moves the mixer on.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/PlaceholderClips.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace Engine {

AudioSystem::AudioSystem(World& w) : world(&w), device(std::make_unique<NullAudioDevice>()) {
    static std::once_flag once;
    std::call_once(once, [] { RegisterPlaceholderClips(); });
}

// The device closes first so that nothing pulls the mixer during teardown. Sources that outlive
// the system then lose their pointer to it instead of keeping a dangling one.
AudioSystem::~AudioSystem() {
    CloseDevice();
    for (AudioSource* s : sources) s->audio = nullptr;
}

AudioSystem& AudioSystem::Of(World& w) { return w.GetOrAddSystem<AudioSystem>(w); }

bool AudioSystem::OpenDevice() {
    if (!device->IsNull()) return true;
    std::unique_ptr<AudioDevice> sdl = OpenSdlAudioDevice(mixer);
    if (!sdl) return false;
    device = std::move(sdl);
    Log::Info("Sound on {} at {} Hz.", device->Name(), device->SampleRate());
    return true;
}

void AudioSystem::CloseDevice() {
    if (device->IsNull()) return;
    // Replacing the pointer destroys the open device, and the null one takes over the mixer's
    // present rate, which opening may have changed.
    device = std::make_unique<NullAudioDevice>(mixer.SampleRate());
}

// std::clamp would let NaN through, so non-finite values become full volume.
void AudioSystem::SetMasterVolume(float v) { masterVolume = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f; }

const AudioListener* AudioSystem::Listener() const { return listeners.empty() ? nullptr : listeners.front(); }

void AudioSystem::Add(AudioSource& s) {
    if (std::find(sources.begin(), sources.end(), &s) == sources.end()) sources.push_back(&s);
}
void AudioSystem::Remove(AudioSource& s) { std::erase(sources, &s); }
void AudioSystem::Add(AudioListener& l) {
    if (std::find(listeners.begin(), listeners.end(), &l) == listeners.end()) listeners.push_back(&l);
}
void AudioSystem::Remove(AudioListener& l) { std::erase(listeners, &l); }

VoiceParams AudioSystem::ParamsFor(const AudioSource& s, float volumeScale, bool loop) const {
    auto unit = [](float v, float fallback) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : fallback; };
    // The scale has no upper limit: volume 0.5 with scale 3 gives 1.5.
    float gain = unit(s.volume, 1.0f) * std::max(0.0f, std::isfinite(volumeScale) ? volumeScale : 1.0f);
    if (!s.ignoreListenerVolume) gain *= masterVolume;
    if (s.mute) gain = 0.0f;
    float pan = 0.0f;
    const float blend = unit(s.spatialBlend, 0.0f);
    if (blend > 0.0f) {
        if (const AudioListener* l = Listener()) {
            const Vec3 offset = s.GetTransform().Position() - l->GetTransform().Position();
            const float d = glm::length(offset);
            const float att = DistanceGain(d, s.minDistance, s.maxDistance, s.rolloff);
            // Blends between full gain and the distance gain: att 0.2 with blend 0.5 gives 0.6.
            gain *= 1.0f + (att - 1.0f) * blend;
            // Almost on top of the listener there is no usable direction, so the sound stays
            // centred.
            if (d > 1e-4f) pan = blend * glm::dot(offset / d, l->GetTransform().Right());
        } else if (!warnedNoListener) {
            warnedNoListener = true;
            Log::Warning("No audio listener in the scene; 3D sounds are heard without distance.");
        }
    }
    VoiceParams p;
    // Panning only lowers the far side: pan 0.5 gives left 0.5 and right 1.
    p.gainLeft = gain * std::min(1.0f, 1.0f - pan);
    p.gainRight = gain * std::min(1.0f, 1.0f + pan);
    p.pitch = s.pitch;
    p.loop = loop;
    return p;
}

void AudioSystem::EndOfFrame() {
    for (AudioSource* s : sources) s->Refresh();
    if (device->IsNull()) {
        // A 1/60 s frame at 44100 Hz advances 735 sample frames.
        const double frames = static_cast<double>(world->GetTime().UnscaledDeltaTime()) * mixer.SampleRate();
        mixer.Advance(static_cast<int>(std::lround(frames)));
    }
}

}  // namespace Engine
