#pragma once
// On a result screen (death, arrest): every time it is shown, a native ad of kind Result.
#include "engine/core/Component.h"

namespace Kovra {

class PauseAndShowNativeResult : public Engine::Component {
public:
    void OnEnable() override;
};

}  // namespace Kovra
