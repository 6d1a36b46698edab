/*
 * Ties a blood object to a Health's death: the OnDie handler shows it, starts the timer and
 * enables the component, whose OnFrame waits for the end, then hides the blood and disables
 * itself. ResetStates ends the show early.
 */
#include "game/core/DeathBloodManager.h"

#include "engine/core/GameObject.h"
#include "game/core/CustomExtensions.h"
#include "game/core/Health.h"

namespace App::Util {

void DeathBloodManager::ShowBlood(bool show) {
    if (Engine::GameObject* blood = bloodObject.Get()) blood->SetActive(show);
}

void DeathBloodManager::OnCreate() {
    if (!health) health.Set(CustomExtensions::GetComponentSafe<Health>(*this));
    if (Health* h = health.Get())
        onDie = h->OnDie.Connect([this] {
            ShowBlood(true);
            hideBloodTimer.Run(ShowSeconds);
            SetEnabled(true);
        });
    ShowBlood(false);
    // Nothing to do per frame until the OnDie handler enables the component again.
    SetEnabled(false);
}

void DeathBloodManager::OnFrame() {
    if (hideBloodTimer.InProgress()) return;
    hideBloodTimer.Stop();
    ShowBlood(false);
    SetEnabled(false);
}

void DeathBloodManager::ResetStates() {
    hideBloodTimer.Stop();
    ShowBlood(false);
    SetEnabled(false);
}

}  // namespace App::Util
