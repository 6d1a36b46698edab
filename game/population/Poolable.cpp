/*
 * The copy's side of pooling: Register ties it to a pooler, a stack key and a holder, the frame
 * call watches the return timer, and Push hands the copy back or, with the pooler gone, switches
 * it off where it stands.
 */
#include "game/population/Poolable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/Resetor.h"
#include "game/population/SmartPooler.h"

namespace App::Spawn::Pooling {

void Poolable::Register(SmartPooler& pooler, std::string key, Engine::GameObject& holder) {
    poolables.Set(&pooler);
    templateKey = std::move(key);
    inactiveParent.Set(&holder);
}

void Poolable::OnEnable() {
    if (autoPushTime > 0.0f) autoPushTimer.Run(autoPushTime);
}

void Poolable::OnFrame() {
    if (autoPushTimer.Done()) {
        autoPushTimer.Stop();
        Push();
    }
}

void Poolable::Push() {
    // Stopped here as well, so a copy pushed by hand early does not carry a running timer into its
    // next use.
    autoPushTimer.Stop();
    if (SmartPooler* pooler = poolables.Get()) {
        pooler->PushCopy(*this);
        return;
    }
    // The pool is gone (its scene ended, or the copy was never registered): take it out of play anyway.
    if (!inPool) Engine::Log::Warning("Poolable '{}' has no pool to return to.", Owner().Name());
    inPool = true;
    Owner().SetActive(false);
}

App::Spawn::Resetor* Poolable::GetResetor() {
    // The flag also remembers a search that found nothing, so a copy without a Resetor is searched
    // once.
    if (!resetorSearched) {
        resetorSearched = true;
        resetor.Set(GetComponent<App::Spawn::Resetor>());
    }
    return resetor.Get();
}

}  // namespace App::Spawn::Pooling
