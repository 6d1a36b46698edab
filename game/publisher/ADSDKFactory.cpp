/*
 * Offers no variant, so ADSDK::OnCreate falls back to its own component.
 */
#include "game/publisher/ADSDKFactory.h"

namespace Kovra::ADParam {

ADSDK* ADSDKFactory::CreateADSDK(Platform, Engine::GameObject&) { return nullptr; }

}  // namespace Kovra::ADParam
