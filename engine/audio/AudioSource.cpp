/*
 * Connects sound components to the world's audio system. Enabling a source registers it, and
 * playing hands a clip to the mixer and keeps the returned voice id. Refresh then pushes changed
 * settings to those voices and forgets the ids of finished ones. Disabling stops the voices and
 * unregisters the source.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace Engine {

void AudioSource::OnEnable() {
    audio = &AudioSystem::Of(GetWorld());
    audio->Add(*this);
    // Comes last because Play refuses to run until the audio pointer is set.
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    if (!audio) return;
    audio->Mixer().Stop(voice);
    for (const OneShot& o : oneShots) audio->Mixer().Stop(o.id);
    voice = 0;
    oneShots.clear();
    audio->Remove(*this);
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled() || !audio) {
        Log::Warning("Cannot play a disabled audio source on '{}'.", Owner().Name());
        return;
    }
    // Harmless when nothing plays: the id is then 0, which the mixer gives to no voice.
    audio->Mixer().Stop(voice);
    voice = 0;
    if (!clip) return;
    voice = audio->Mixer().Play(clip, audio->ParamsFor(*this, 1.0f, loop));
}

void AudioSource::Stop() {
    if (audio) audio->Mixer().Stop(voice);
    voice = 0;
}

void AudioSource::PlayOneShot(AudioClipPtr oneShot, float volumeScale) {
    if (!IsActiveAndEnabled() || !audio) {
        Log::Warning("Cannot play a disabled audio source on '{}'.", Owner().Name());
        return;
    }
    if (!oneShot) {
        Log::Warning("PlayOneShot on '{}' was called with no clip.", Owner().Name());
        return;
    }
    // Passes false for looping whatever the source's own setting, so that the shot ends by itself.
    VoiceId shot = audio->Mixer().Play(std::move(oneShot), audio->ParamsFor(*this, volumeScale, false));
    if (shot) oneShots.push_back({shot, volumeScale});
}

bool AudioSource::IsPlaying() const { return audio && voice && audio->Mixer().IsPlaying(voice); }

float AudioSource::PlaybackTime() const {
    if (!IsPlaying() || !clip) return 0.0f;
    // The position counts clip frames, so 22050 frames of a 44100 Hz clip are 0.5 seconds,
    // whatever the pitch.
    return static_cast<float>(audio->Mixer().State(voice).position / clip->SampleRate());
}

// Uses the audio pointer unchecked, so the source must have been enabled before.
void AudioSource::Refresh() {
    AudioMixer& m = audio->Mixer();
    if (voice) {
        if (m.IsPlaying(voice)) m.Update(voice, audio->ParamsFor(*this, 1.0f, loop));
        else voice = 0;
    }
    std::erase_if(oneShots, [&](const OneShot& o) { return !m.IsPlaying(o.id); });
    // Each shot's stored scale is applied again, because the parameters are rebuilt from the
    // source's current settings.
    for (const OneShot& o : oneShots) m.Update(o.id, audio->ParamsFor(*this, o.scale, false));
}

void AudioListener::OnEnable() {
    audio = &AudioSystem::Of(GetWorld());
    audio->Add(*this);
}

void AudioListener::OnDisable() {
    if (audio) audio->Remove(*this);
}

}  // namespace Engine
