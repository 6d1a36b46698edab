#pragma once
// Plays a pooled effect each time it comes into play: in its first frame (when whoever took it from the
// pool has placed it) its particle systems burst `burstCount` particles, its sound plays once, and its
// "Flash" child grows to `flashScale` and is hidden after `flashTime`.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace Content::Weapons {

class EffectBurst : public Engine::Component {
public:
    void OnEnable() override;
    void OnFrame() override;

    int burstCount = 20;
    float flashTime = 0.06f;  // s the flash shows
    float flashScale = 1.0f;  // size the flash grows to over flashTime
    Engine::AudioClipPtr sound;

private:
    bool pending = false;
    float shownFor = 0.0f;
};

}  // namespace Content::Weapons
