#pragma once
// The car's sound sources, set by its template; any may be missing.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class AudioSource;
}

namespace App::Vehicles::Car {

class CarSounds : public Engine::Component {
public:
    Engine::Handle<Engine::AudioSource> idleEngine;
    Engine::Handle<Engine::AudioSource> crash;
    Engine::Handle<Engine::AudioSource> horn;
    Engine::Handle<Engine::AudioSource> openDoor;
    Engine::Handle<Engine::AudioSource> closeDoor;
};

}  // namespace App::Vehicles::Car
