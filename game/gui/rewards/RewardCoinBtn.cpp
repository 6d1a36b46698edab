#include "game/gui/rewards/RewardCoinBtn.h"

#include "game/gui/rewards/PromptManager.h"
#include "game/publisher/ADSDK.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"

namespace Kovra {

void RewardCoinBtn::OnCreate() {
    button = GetComponent<Engine::Button>();
    if (Engine::Button* b = button.Get()) b->onClick.Add([this] { Clicked(); });
    else Engine::Log::Error("RewardCoinBtn on '{}' has no Button to listen to.", Owner().Name());
}

void RewardCoinBtn::Clicked() {
    PromptManager::SetPrompt(
        Title, Content, true, nullptr,
        [] {
            // The singleton lives on from the entry; a scene started alone may lack it.
            if (ADParam::ADSDK* ads = ADParam::ADSDK::Instance.Get()) ads->RewardCoin();
        },
        nullptr, true);
}

}  // namespace Kovra
