/*
 * Plays a shot through the audio source found beside it at creation, and stays silent while that
 * source is inactive or disabled.
 */
#include "game/player/weapons/Gun.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

namespace App::Weapons {

void Gun::OnCreate() { source.Set(GetComponent<Engine::AudioSource>()); }

void Gun::Fire() {
    Engine::AudioSource* s = source.Get();
    if (fireClip && s && s->IsActiveAndEnabled()) s->PlayOneShot(fireClip);
}

}  // namespace App::Weapons
