/*
 * Builds clips whose samples are cleaned once, at construction, and shares them by name through a
 * map guarded by a mutex.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace Engine {

AudioClip::AudioClip(std::string n, int rate, std::vector<float> s)
    : name(std::move(n)), sampleRate(rate > 0 ? rate : 44100), samples(std::move(s)) {
    if (rate <= 0) Log::Warning("Audio clip '{}': sample rate {} replaced by 44100.", name, rate);
    // Finiteness is tested first because clamp would let NaN through.
    for (float& x : samples) x = std::isfinite(x) ? std::clamp(x, -1.0f, 1.0f) : 0.0f;
}

float AudioClip::Length() const { return static_cast<float>(samples.size()) / static_cast<float>(sampleRate); }

namespace {
std::mutex& LibraryMutex() {
    static std::mutex m;
    return m;
}
std::map<std::string, AudioClipPtr>& Library() {
    static std::map<std::string, AudioClipPtr> clips;
    return clips;
}
}  // namespace

void AudioClipLibrary::Register(AudioClipPtr clip) {
    if (!clip) return;
    std::lock_guard lock(LibraryMutex());
    // std::move is only a cast here; the assignment empties the pointer after Name() has been read
    // for the key.
    Library()[clip->Name()] = std::move(clip);
}

// The returned pointer shares ownership, so a clip in use survives its entry being replaced.
AudioClipPtr AudioClipLibrary::Find(const std::string& name) {
    std::lock_guard lock(LibraryMutex());
    auto it = Library().find(name);
    return it == Library().end() ? nullptr : it->second;
}

std::vector<std::string> AudioClipLibrary::Names() {
    std::lock_guard lock(LibraryMutex());
    std::vector<std::string> out;
    for (auto& [n, c] : Library()) out.push_back(n);
    return out;
}

}  // namespace Engine
