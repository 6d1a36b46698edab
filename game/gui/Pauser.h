#pragma once
// The pause service: stops the game (time scale 0.0001, so that timers barely move and nothing divides by
// zero) around the pause panel and brings back the panel that was active. A service. It does not pause
// over the death and arrest screens: they hold the game stopped until the revive's video resumes it.
#include "game/core/IPanels.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class GameObject;
}

namespace App::GUI {
class PanelsManager;
}

namespace App::Util {

class Pauser : public Engine::Component {
public:
    static constexpr float PauseTimeScale = 0.0001f;

    Engine::Handle<GUI::PanelsManager> panelsManager;
    GUI::PanelType previousPanel = GUI::PanelType::Unknown;  // what was shown when paused; Unknown: none
    bool endGame = false;                                    // the game is finished: Pause does nothing
    Engine::Handle<Engine::GameObject> SharedPanel;          // hidden while paused; optional

    void Pause();
    void Resume();
    bool Paused() const;

    void OnCreate() override;
    // Escape (the back key) pauses the city and resumes it again.
    void OnFrame() override;
};

}  // namespace App::Util
