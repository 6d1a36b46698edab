#pragma once
// Turns ad requests into vendor messages for the store channel of this build (PlatformMessage::mChannel):
//   channel   banner           native            video
//   1 OPPO    common 3 (*)     common 4 (*)      OPPO video play      (*) only while `top` is unset
//   2 vivo    common 3         common 10         vivo video play
//   3 Huawei  common 3         common 4          Huawei video play
//   5 Xiaomi  common 3         common 4          Xiaomi video play
//   other     nothing          nothing           nothing
// A rewarded video calls its callback only for result code 1, at most once per request.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <functional>

namespace Kovra::ADParam {

class Admanager : public Engine::Component {
public:
    Engine::Handle<Engine::GameObject> top;      // when set, OPPO banners and native ads are not requested
    Engine::Handle<Engine::GameObject> moreBtn;  // more-games button, shown on OPPO only

    void OnStart() override;

    void showBannerAD();
    void showNativeAD();
    void WatchVideo(std::function<void()> callback);
    void moregame();
};

}  // namespace Kovra::ADParam
