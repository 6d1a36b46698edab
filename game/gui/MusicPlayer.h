#pragma once
// The background music: one instance for the whole run (a second one, brought by the next scene, is
// destroyed at creation); it survives scene loads and plays the first of its clips in a loop.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace Engine {
class AudioSource;
}

class MusicPlayer : public Engine::Component {
public:
    static inline Engine::Handle<MusicPlayer> Instance;
    std::vector<Engine::AudioClipPtr> Clips;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    Engine::AudioSource* Source() const;

    // A quiet synthesised loop (a few bars of soft chords) that stands in until real music is added.
    static Engine::AudioClipPtr PlaceholderTrack();
};
