#pragma once
// Store-specific ADSDK variants. No build has one, so the component in the scene becomes the singleton.
#include "game/publisher/Platform.h"

namespace Engine {
class GameObject;
}

namespace Kovra::ADParam {

class ADSDK;

class ADSDKFactory {
public:
    // The variant for a platform, added to `owner`; nullptr when the platform has none (every platform).
    static ADSDK* CreateADSDK(Platform platform, Engine::GameObject& owner);
};

}  // namespace Kovra::ADParam
