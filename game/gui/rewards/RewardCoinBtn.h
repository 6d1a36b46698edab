#pragma once
// A button that offers 1000 coins for a rewarded video: a tap opens the prompt "获得金币" with its
// buttons and the video badge; confirming it asks the ad singleton for the video (ADSDK::RewardCoin),
// which pays only when the video was watched to the end.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class Button;
}

namespace Kovra {

class RewardCoinBtn : public Engine::Component {
public:
    static constexpr const char* Title = "获得金币";
    static constexpr const char* Content = "是否观看广告获得1000金币";

    Engine::Handle<Engine::Button> button;

    void OnCreate() override;
    void Clicked();
};

}  // namespace Kovra
