#pragma once
// The one place through which the game asks for advertising: banners, native ads and rewarded videos.
// A singleton (ADSDK::Instance) that survives scene loads; it reads the ad-parameter asset at creation,
// repeats native and banner ads every 30 s of game time (frozen while the game is paused), and checks
// every banner, looping native ad and treasure chest against the white-package switch, the region
// block, weekday working hours and the release date (LimitCheck). Requests become vendor messages
// through the Admanager on the same object.
//
// Class-wide state (one copy per process, main thread only) includes the region lookup's answer, so a
// lookup started by a duplicate that has since been destroyed still lands.
//
// Callbacks given to Reward must not hold raw pointers to scene objects; capture an Engine::Handle.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/platform/Clock.h"
#include "engine/platform/HttpClient.h"
#include "game/publisher/AdParamScriptObject.h"
#include "game/publisher/Platform.h"
#include "game/publisher/SerializableDateTime.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kovra::ADParam {

class Admanager;

class ADSDK : public Engine::Component {
public:
    static constexpr int32_t RewardCoinAmount = 1000;
    // Key of the location service's host in the deployment settings, and the path asked there.
    static constexpr std::string_view LocationServiceSetting = "locationService";
    static constexpr std::string_view LocationPath = "/getIp";
    static constexpr size_t MaxLocationBodyBytes = 4096;
    static constexpr float MaxLocationSeconds = 10.0f;  // whole lookup, at most

    // ---- class-wide state ----
    static inline Engine::Handle<ADSDK> Instance;
    static inline Platform platform = Platform::vivoApk;
    static inline bool BlackWhiteOpen = true;
    static inline bool HasTreasure = true;
    static inline bool LimitLocationOpen = false;
    static inline bool LimitWorkingTimeOpen = false;
    static inline bool isMiniGame = true;  // until the singleton's first run: no ad is requested
    static inline bool isAdInit = false;   // the location lookup has answered
    static constexpr float DefaultLoopTime = 30.0f;
    static inline float LoopNativeTime = DefaultLoopTime;  // seconds of game time between looping native ads
    static inline float LoopBannerTime = DefaultLoopTime;  // seconds of game time between banner requests
    static inline std::vector<std::string> limitLocation = {"北京市", "东莞市", "深圳市", "上海市", "厦门市",
                                                            "广州市", "长沙市", "武汉市", "杭州市", "南京市"};
    static inline bool isLimitLocation = false;
    static inline bool locationLookupPending = false;

    // Pays the reward of RewardCoin: adds the coins to the player's money and saves; false when there is
    // nothing to pay into. Set by the game's wiring (the publisher layer knows no save entities).
    static inline std::function<bool(int32_t coins)> payCoins;

    // Counters since start for the state dump: asks (calls of ShowBannerAd, ShowNativeAd, Reward), the
    // game time of the last ask of each, coins rewarded by watched videos (handed to payCoins), and the
    // log text of the last refusal ("" if none).
    static inline uint64_t bannerRequests = 0;
    static inline uint64_t nativeRequests = 0;
    static inline uint64_t videoRequests = 0;
    static inline float lastBannerAt = -1.0f;
    static inline float lastNativeAt = -1.0f;
    static inline int64_t coinsRewarded = 0;
    static inline std::string lastBlockReason;

    // Everything class-wide back to its initial value (tests, a new session).
    static void ResetClassState();

    // ---- instance fields ----
    Engine::LocalDateTime limitTime = Engine::Clock::Now();
    Engine::LocalDateTime limitTime_treasure = Engine::Clock::Now();
    bool isNative = false;
    time_h_m limit_start;
    time_h_m limit_end;
    std::optional<AdParamScriptObject> adParamScriptObject;  // set before creation, else loaded by name
    Engine::Handle<Admanager> adManager;
    std::string appID;
    std::vector<std::string> BannerIDS{std::string()};
    std::vector<std::string> NativeIDS{std::string()};
    std::vector<std::string> RewardVideoIDS{std::string()};
    int32_t lastNativeIndex = -1;

    void OnCreate() override;
    void OnStart() override;

    // ---- operations a store-specific variant may replace ----
    virtual void GetDevices();
    virtual void Login() {}
    virtual void CreateVideoAD() {}
    virtual void RewardCoin();
    virtual void Reward(std::function<void()> callback);
    virtual void ShowBannerAd();
    virtual void ShowNativeAd(NativeType type);
    virtual bool CanOpenTreasure();

    // ---- limits ----
    static bool IsLimitLocation();
    static bool IsWorkingDay();
    bool IsWorkingHour() const;
    bool IsWorkingHourNoSwitch() const;
    bool IsLimitOver() const;
    bool IsLimitOver_treasure() const;
    // Whether ads may be shown now; the first matching rule decides and logs its reason.
    bool LimitCheck(bool isTreasure);

    // ---- region lookup ----
    // Starts the lookup unless one is in flight; the answer goes to the class-wide state.
    static void StartLocationLookup(Engine::World& world);
    // What the lookup does with an answer (public for tests): an error or a body that is not UTF-8 leaves
    // isAdInit false (so the region block, when on, refuses); otherwise isAdInit is set and
    // isLimitLocation tells whether the text names a blocked city.
    static void OnLocationAnswer(const Engine::HttpResponse& response);

    // The id at an index of a list, "" when the list has none there.
    static const std::string& IdAt(const std::vector<std::string>& ids, int32_t index);

private:
    bool Configure();
    Engine::Routine LoopNative();
    Engine::Routine LoopBanner();
    static void Blocked(std::string_view reason);
    bool configured = false;
};

}  // namespace Kovra::ADParam
