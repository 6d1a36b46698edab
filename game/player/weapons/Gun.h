#pragma once
// A gun's type and its one shot sound.
#include "game/core/GunType.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class AudioSource;
}

namespace App::Weapons {

class Gun : public Engine::Component {
public:
    void OnCreate() override;
    // Plays fireClip once; nothing without a clip or a source.
    void Fire();

    GunType gunType = GunType::Unknown;
    Engine::AudioClipPtr fireClip;

private:
    Engine::Handle<Engine::AudioSource> source;
};

}  // namespace App::Weapons
