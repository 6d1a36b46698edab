#pragma once
// Synthesised placeholder gun sounds: a shot per gun (noise burst with a low thump, pitched and timed
// per gun), the reload start and end clicks and the pick-up chime. Deterministic; registered once in the
// clip library under "gun/<name>/shot", "gun/reload", "gun/reloaded", "gun/pickup".
#include "engine/audio/AudioClip.h"

#include <string>

namespace Content::Weapons {

Engine::AudioClipPtr ShotSound(const std::string& gunName, float pitch, float length);
Engine::AudioClipPtr ReloadSound();
Engine::AudioClipPtr ReloadedSound();
Engine::AudioClipPtr PickUpSound();

}  // namespace Content::Weapons
