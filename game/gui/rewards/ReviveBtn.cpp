/*
 * Links a tap to a rewarded video and the video's reward to the resumed game. Clicked passes the
 * ad singleton a callback that holds only a handle to this button, and that callback leads to
 * Revive.
 */
#include "game/gui/rewards/ReviveBtn.h"

#include "game/gui/Pauser.h"
#include "game/publisher/ADSDK.h"

#include "game/core/ServiceLocator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"

namespace Kovra {

void ReviveBtn::OnCreate() {
    // A pauser assigned beforehand is kept; the service locator is only the fallback.
    if (!pauser.Get()) pauser = App::ServiceLocator::Get<App::Util::Pauser>();
    button = GetComponent<Engine::Button>();
    if (Engine::Button* b = button.Get()) b->onClick.Add([this] { Clicked(); });
    else Engine::Log::Error("ReviveBtn on '{}' has no Button to listen to.", Owner().Name());
}

void ReviveBtn::Clicked() {
    // Counted before the singleton check, so a tap without ads counts too.
    ++asked;
    ADParam::ADSDK* ads = ADParam::ADSDK::Instance.Get();
    if (!ads) {
        Engine::Log::Warning("ReviveBtn: no ad singleton in this game; the video cannot be asked for.");
        return;
    }
    // The answer may come after a scene change: only a button that still exists revives.
    ads->Reward([self = Engine::Handle<ReviveBtn>(this)] {
        if (ReviveBtn* b = self.Get()) b->Revive();
    });
}

void ReviveBtn::Revive() {
    ++revived;
    // Set directly, so time runs again even when there is no pauser.
    GetWorld().GetTime().SetTimeScale(1.0f);
    if (App::Util::Pauser* p = pauser.Get()) p->Resume();
}

}  // namespace Kovra
