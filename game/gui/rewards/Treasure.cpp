/*
 * Keeps the fill level in the handle's own width rather than in a field: Tap raises it, OnFrame
 * drains it, and both write through SetWidth, which clamps it. OnStart decides on visibility, sets
 * the threshold and adds the tap listener.
 */
#include "game/gui/rewards/Treasure.h"

#include "game/publisher/ADSDK.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"

#include <algorithm>

namespace Kovra {

void Treasure::OnStart() {
    if (!treasureGO.Get()) treasureGO = GetWorld().FindByName(ChestName);
    Engine::GameObject* chest = treasureGO.Get();
    if (!chest) {
        Engine::Log::Warning("没有宝箱");
        return;
    }
    ADParam::ADSDK* ads = ADParam::ADSDK::Instance.Get();
    if (ads && ads->CanOpenTreasure()) {
        chest->SetActive(true);
        Engine::Log::Info("宝箱显示成功");
    } else {
        chest->SetActive(false);
        Engine::Log::Info("宝箱显示失败");
    }
    const Engine::UiRect* bar = slider.Get();
    // A bar 300 units wide gives 210. A tap at 200 then leads to 240..259, and the next tap opens
    // the chest if the drain has left at least 210.
    maxWidth = FillToOpen * (bar ? bar->Width() : 0.0f);
    SetWidth(0.0f);
    if (Engine::Button* b = open_.Get()) b->onClick.Add([this] { Tap(); });
}

void Treasure::Tap() {
    if (opened) return;
    if (Width() >= maxWidth) {
        Engine::Log::Info("激励视频");
        opened = true;
        if (ADParam::ADSDK* ads = ADParam::ADSDK::Instance.Get()) ads->RewardCoin();
        SetWidth(0.0f);
        Owner().SetActive(false);
        return;
    }
    // The upper bound of Range is exclusive, hence the + 1.
    SetWidth(Width() + static_cast<float>(GetRandom().Range(MinTapGain, MaxTapGain + 1)));
}

void Treasure::OnFrame() {
    const float w = Width();
    if (w > 0.0f) SetWidth(std::max(0.0f, w - DrainPerFrame));
}

float Treasure::Width() const {
    const Engine::UiRect* h = hander.Get();
    return h ? h->Width() : 0.0f;
}

void Treasure::SetWidth(float width) {
    Engine::UiRect* h = hander.Get();
    if (!h) return;
    // The bar bounds what is drawn; the threshold lies below it.
    const Engine::UiRect* bar = slider.Get();
    // Without a bar only negative widths are cut. The inner max keeps the upper limit at 0 or
    // more, as std::clamp requires.
    const float most = bar ? bar->Width() : width;
    h->SetWidth(std::clamp(width, 0.0f, std::max(0.0f, most)));
}

}  // namespace Kovra
