#pragma once
// The revive button of the death and arrest screens: a tap asks for a rewarded video; when it was
// watched to the end the game runs again (time scale 1, the pause service's Resume) and the respawner
// brings the hero back 3 s later. A video that is refused, skipped or never answered changes nothing:
// the screen stays, time stays stopped, and the screen's other button leads to the menu.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstdint>

namespace Engine {
class Button;
}

namespace App::Util {
class Pauser;
}

namespace Kovra {

class ReviveBtn : public Engine::Component {
public:
    Engine::Handle<App::Util::Pauser> pauser;
    Engine::Handle<Engine::Button> button;

    // Since start, for the state dump: taps that asked for a video, and videos that revived.
    static inline uint64_t asked = 0;
    static inline uint64_t revived = 0;

    void OnCreate() override;
    void Clicked();
    // The video's reward: the game runs again.
    void Revive();
};

}  // namespace Kovra
