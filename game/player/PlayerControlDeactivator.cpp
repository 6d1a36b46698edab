#include "game/player/PlayerControlDeactivator.h"

#if __has_include("game/core/Health.h")
#include "game/core/Health.h"
#define SC_HAVE_HEALTH 1
#endif
#include "game/player/TiltController.h"

#include "engine/core/GameObject.h"

namespace App::Player {

void PlayerControlDeactivator::OnCreate() {
#ifdef SC_HAVE_HEALTH
    tiltController = Owner().GetComponentInChildren<TiltController>(true);
    health = Owner().GetComponentInChildren<Util::Health>(true);
#else
    tiltController = Owner().GetComponentInChildren<TiltController>(true);
#endif
}

void PlayerControlDeactivator::OnFrame() {
#ifdef SC_HAVE_HEALTH
    const Util::Health* h = health.Get();
    if (!h || h->currentHealth != 0.0f) return;
    Engine::Component* c = controller.Get();
    TiltController* t = tiltController.Get();
    if ((c && c->Enabled()) || (t && t->Enabled())) {
        if (c) c->SetEnabled(false);
        if (t) t->SetEnabled(false);
    }
#endif
}

}  // namespace App::Player
