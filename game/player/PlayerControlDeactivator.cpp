/*
 * Each frame it compares health with exactly 0 and, if either steering component is still enabled,
 * disables both; one switched on again while health is 0 goes off at the next check.
 */
#include "game/player/PlayerControlDeactivator.h"

#include "game/core/Health.h"
#include "game/player/TiltController.h"

#include "engine/core/GameObject.h"

namespace App::Player {

void PlayerControlDeactivator::OnCreate() {
    tiltController = Owner().GetComponentInChildren<TiltController>(true);
    health = Owner().GetComponentInChildren<Util::Health>(true);
}

void PlayerControlDeactivator::OnFrame() {
    Util::Health* h = health.Get();
    if (!h || h->GetCurrentHealth() != 0.0f) return;
    Engine::Component* c = controller.Get();
    TiltController* t = tiltController.Get();
    if ((c && c->Enabled()) || (t && t->Enabled())) {
        if (c) c->SetEnabled(false);
        if (t) t->SetEnabled(false);
    }
}

}  // namespace App::Player
