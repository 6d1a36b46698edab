#include "game/gui/Pauser.h"

#include "game/gui/PanelsManager.h"
#include "game/gui/SharedGui.h"

#include "game/core/ServiceLocator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/TouchControls.h"

namespace App::Util {

void Pauser::OnCreate() {
    if (!panelsManager.Get()) panelsManager = ServiceLocator::Get<GUI::PanelsManager>(false);
}

bool Pauser::Paused() const {
    const GUI::PanelsManager* pm = panelsManager.Get();
    return pm && pm->CompareActivePanel(GUI::PanelType::Pause);
}

void Pauser::Pause() {
    if (endGame) return;
    GUI::PanelsManager* pm = panelsManager.Get();
    // The death and arrest screens hold the game at 0 until a watched video resumes it; a pause there
    // and the resume after it would run the game again for free.
    if (pm && (pm->CompareActivePanel(GUI::PanelType::Dead) || pm->CompareActivePanel(GUI::PanelType::Busted))) return;
    if (pm) {
        // Pausing twice keeps the panel of the first pause to come back to.
        if (!pm->CompareActivePanel(GUI::PanelType::Pause)) previousPanel = pm->ActivePanelType();
        pm->ShowPanel(GUI::PanelType::Pause);
    }
    // After the switch: hiding the map would otherwise put the time scale back to 1 under the pause menu.
    GetWorld().GetTime().SetTimeScale(PauseTimeScale);
    if (Engine::GameObject* shared = SharedPanel.Get()) shared->SetActive(false);
}

void Pauser::Resume() {
    GetWorld().GetTime().SetTimeScale(1.0f);
    if (previousPanel != GUI::PanelType::Unknown) {
        const GUI::PanelType back = previousPanel;
        previousPanel = GUI::PanelType::Unknown;  // shown once; a later revive must not bring it back
        if (GUI::PanelsManager* pm = panelsManager.Get()) pm->ShowPanel(back);
    }
    if (Engine::GameObject* shared = SharedPanel.Get()) shared->SetActive(true);
}

void Pauser::OnFrame() {
    if (GetScene().Name() == GUI::MenuSceneName) return;
    if (!Engine::TouchControls::Of(GetWorld()).GetKeyDown(Engine::Key::Escape)) return;
    if (Paused()) Resume();
    else Pause();
}

}  // namespace App::Util
