/*
 * Asks the ad singleton for the ad on enabling; without a singleton nothing happens.
 */
#include "game/gui/rewards/PauseAndShowNativeResult.h"

#include "game/publisher/ADSDK.h"

namespace Kovra {

void PauseAndShowNativeResult::OnEnable() {
    if (ADParam::ADSDK* ads = ADParam::ADSDK::Instance.Get()) ads->ShowNativeAd(ADParam::NativeType::Result);
}

}  // namespace Kovra
