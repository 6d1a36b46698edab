#pragma once
// The publisher layer's part of the headless state dump:
//   ads/{channel, isNative, isMiniGame, lastBlockReason, bannerRequests, nativeRequests, videoRequests,
//        lastBannerAt, lastNativeAt, coinsRewarded}
//   bridge/{sent, received, dropped}
namespace Kovra {

void RegisterPublisherStateDump();

}  // namespace Kovra
