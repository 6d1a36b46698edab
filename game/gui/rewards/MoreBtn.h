#pragma once
// The more-games button of OPPO builds: shown at its first run only when the store channel is OPPO or
// the ad parameters are those of the OPPO apk, hidden otherwise; a tap on its Button sends OPPO common
// event 12.
#include "engine/core/Component.h"

namespace Kovra {

class MoreBtn : public Engine::Component {
public:
    static constexpr int MoreGamesEvent = 12;

    // Whether the build shows the button.
    static bool Wanted();

    void OnCreate() override;
    void OnStart() override;
    void Clicked();
};

}  // namespace Kovra
