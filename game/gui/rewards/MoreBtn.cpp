/*
 * Checks once, at the first run, whether its own object stays active. OnCreate adds the tap
 * listener before that choice is made, and a tap goes through Clicked to the OPPO component.
 */
#include "game/gui/rewards/MoreBtn.h"

#include "game/publisher/ADSDK.h"
#include "game/publisher/GameEntry.h"
#include "game/publisher/OPPOSDKComponent.h"
#include "game/publisher/PlatformMessage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"

namespace Kovra {

bool MoreBtn::Wanted() {
    return PlatformMessage::mChannel == PlatformMessage::PLATFORM_OPPO ||
           ADParam::ADSDK::platform == ADParam::Platform::oppoApk;
}

void MoreBtn::OnCreate() {
    if (Engine::Button* b = GetComponent<Engine::Button>()) b->onClick.Add([this] { Clicked(); });
}

// A channel or platform set after this first run no longer changes the button.
void MoreBtn::OnStart() { Owner().SetActive(Wanted()); }

void MoreBtn::Clicked() {
    if (OPPOSDKComponent* oppo = GameEntry::OPPOSDK.Get()) oppo->OPPOCommon(MoreGamesEvent);
    else Engine::Log::Warning("MoreBtn: no OPPOSDK component; the request is not sent.");
}

}  // namespace Kovra
