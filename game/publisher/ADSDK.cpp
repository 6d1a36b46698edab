/*
 * Gates every ad request and treasure chest, and passes allowed ads on to Admanager. OnCreate
 * loads the parameters through Configure, settles which object is the singleton, copies the limits
 * onto it and starts the region lookup; OnStart then fills the device flags and starts the two
 * repeating loops. The Show methods count a request first and then ask LimitCheck, which combines
 * the switches, the region answer, the clock and the release dates. The switches, the counters and
 * the region answer are class-wide, so the HTTP callback and the reward callback need no living
 * object.
 */
#include "game/publisher/ADSDK.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/DeploymentSettings.h"
#include "game/publisher/ADSDKFactory.h"
#include "game/publisher/Admanager.h"

#include <algorithm>
#include <utility>

namespace Kovra::ADParam {

namespace {

// Copied during static initialisation, right after the inline list in the header, so
// ResetClassState can restore the cities even if limitLocation has been changed since.
const std::vector<std::string> DefaultLimitLocation = ADSDK::limitLocation;

// Well-formed UTF-8 (no overlongs, no surrogates, nothing past U+10FFFF).
bool IsUtf8(std::string_view s) {
    // Decodes one code point per round. For the bytes E4 BA AC the lead gives n = 2 and cp = 4,
    // the next byte makes 0x13A and the last 0x4EAC, after which i moves on by 3.
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t n = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            n = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            n = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            n = 3;
            cp = c & 0x07;
        } else {
            // Reached by a continuation byte with no lead (80 to BF) and by leads from F8 up.
            return false;
        }
        for (size_t k = 1; k <= n; ++k) {
            // A sequence cut off by the end of the text is refused before its missing byte is
            // read.
            if (i + k >= s.size()) return false;
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Each length has a smallest value it may encode: C0 AF decodes to 0x2F, which fits in one
        // byte, so it is refused.
        if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000)) return false;
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += n + 1;
    }
    return true;
}

}  // namespace

// Touches class-wide state only; fields of living ADSDK objects keep their values. payCoins is
// cleared too, so the wiring has to set it again before RewardCoin can pay.
void ADSDK::ResetClassState() {
    Instance.Reset();
    platform = Platform::vivoApk;
    BlackWhiteOpen = true;
    HasTreasure = true;
    LimitLocationOpen = false;
    LimitWorkingTimeOpen = false;
    isMiniGame = true;
    isAdInit = false;
    LoopNativeTime = DefaultLoopTime;
    LoopBannerTime = DefaultLoopTime;
    limitLocation = DefaultLimitLocation;
    isLimitLocation = false;
    locationLookupPending = false;
    payCoins = nullptr;
    bannerRequests = nativeRequests = videoRequests = 0;
    lastBannerAt = lastNativeAt = -1.0f;
    coinsRewarded = 0;
    lastBlockReason.clear();
}

const std::string& ADSDK::IdAt(const std::vector<std::string>& ids, int32_t index) {
    // Static, because the function returns a reference and it must outlive the call. Otherwise the
    // reference points into ids and holds only while that list is unchanged.
    static const std::string none;
    if (index < 0 || static_cast<size_t>(index) >= ids.size()) return none;
    return ids[static_cast<size_t>(index)];
}

void ADSDK::OnCreate() {
    // Without parameters the object neither becomes the singleton nor starts a lookup, and OnStart
    // stops on the same condition.
    if (!Configure()) return;

    // Singleton: a second ADSDK goes away at the end of the frame; the steps below still run on it.
    ADSDK* instance = Instance.Get();
    if (instance && instance != this) {
        GetWorld().Destroy(&Owner());
    } else if (!instance) {
        // A null answer from the factory means there is no variant, and this component takes the
        // role itself.
        instance = ADSDKFactory::CreateADSDK(platform, Owner());
        if (!instance) instance = this;
        Instance = instance;
        GetWorld().DontDestroyOnLoad(Owner().Root());
    }

    Engine::Log::Info("设置参数");
    // For the singleton these are self-assignments. For a duplicate they hand its freshly read
    // limits and ids to the surviving instance, so the latest creation's values win.
    instance->appID = appID;
    instance->limitTime = limitTime;
    instance->limitTime_treasure = limitTime_treasure;
    instance->BannerIDS = BannerIDS;
    instance->NativeIDS = NativeIDS;
    instance->RewardVideoIDS = RewardVideoIDS;
    instance->limit_start = limit_start;
    instance->limit_end = limit_end;

    // Skipped once an answer has been accepted. A failed lookup leaves isAdInit false, so the next
    // ADSDK created asks again.
    if (!isAdInit && !isLimitLocation) StartLocationLookup(GetWorld());
}

bool ADSDK::Configure() {
    // An object set before creation is used as it is; the asset is loaded only when there is none.
    if (!adParamScriptObject) {
        Engine::Log::Warning("广告参数为空，请检查ADSDK");
        adParamScriptObject = AdParamScriptObject::Load(AdParamScriptObject::DefaultName);
        if (!adParamScriptObject) {
            Engine::Log::Error("广告参数SO没找到");
            return false;
        }
    }
    const AdParamScriptObject& so = *adParamScriptObject;
    // Loaded assets always hold one set; one built by hand may not.
    const AdParam fallback;
    // Only the first set is used; any further ones in the asset are ignored.
    const AdParam& param = so.adParams.empty() ? fallback : so.adParams.front();
    Engine::Log::Info("获取广告参数，当前广告参数为：{}，当前平台为：{}", param.adName, PlatformName(param.platform));
    // These four switches and platform are class-wide and take effect at once, even when a
    // duplicate runs this. The limits and ids are per object, which is why OnCreate copies them.
    BlackWhiteOpen = so.BlackWhiteOpen;
    HasTreasure = so.HasTreasure;
    LimitLocationOpen = so.LimitLocationOpen;
    LimitWorkingTimeOpen = so.LimitWorkingTimeOpen;
    limitTime = so.limitTime.ToDateTime();
    limitTime_treasure = so.limitTime_treasure.ToDateTime();
    platform = param.platform;
    appID = param.appID;
    BannerIDS = param.BannerIDS;
    NativeIDS = param.NativeIDS;
    RewardVideoIDS = param.RewardVideoIDS;
    limit_start = so.limitStrategy.start;
    limit_end = so.limitStrategy.end;
    configured = true;
    return true;
}

void ADSDK::OnStart() {
    // Only the configured singleton runs: a duplicate (destroyed at the end of this frame) or an object
    // without parameters must not request anything.
    if (!configured || Instance.Get() != this) return;
    // Must come before the loop check below: isMiniGame starts as true and would keep both loops
    // from starting.
    GetDevices();
    adManager = GetComponent<Admanager>();
    if (!adManager) Engine::Log::Warning("ADSDK: no Admanager on its object; ads reach no vendor.");
    // On huaweiRpk nothing repeats, but direct calls to the Show methods still work.
    if (!isMiniGame && platform != Platform::huaweiRpk) {
        StartRoutine(LoopNative());
        StartRoutine(LoopBanner());
    }
}

// Sets the two flags that the Show methods and Reward branch on; a variant overrides this to
// describe another device.
void ADSDK::GetDevices() {
    isMiniGame = false;
    isNative = true;
    Engine::Log::Info("现在是ANDROID");
}

Engine::Routine ADSDK::LoopNative() {
    for (;;) {
        if (lastNativeIndex < 0 || static_cast<size_t>(lastNativeIndex) >= NativeIDS.size()) lastNativeIndex = 0;
        ShowNativeAd(NativeType::Other);
        // The first request goes out at once and the wait follows. The interval is read anew each
        // round, so a changed value counts from the next wait.
        co_await Engine::WaitSeconds{LoopNativeTime};
    }
}

Engine::Routine ADSDK::LoopBanner() {
    for (;;) {
        ShowBannerAd();
        co_await Engine::WaitSeconds{LoopBannerTime};
    }
}

// The request is counted and timed before the check, so refused ones are included. The id serves
// the log only: Admanager is called without it.
void ADSDK::ShowBannerAd() {
    ++bannerRequests;
    lastBannerAt = GetTime().GameTime();
    const std::string& id = IdAt(BannerIDS, 0);
    Engine::Log::Info("调用banner - 当前BannerID==={}", id);
    if (!LimitCheck(false)) {
        Engine::Log::Info("不显示banner - 被屏蔽 - 当前BannerID==={}", id);
        return;
    }
    Engine::Log::Info("显示banner - 当前BannerID==={}", id);
    if (!isMiniGame && isNative)
        if (Admanager* m = adManager.Get()) m->showBannerAD();
}

void ADSDK::ShowNativeAd(NativeType type) {
    ++nativeRequests;
    lastNativeAt = GetTime().GameTime();
    // Moves on to the next id and wraps: with three ids, 2 becomes 3 and then 0. With an empty
    // list the index ends at 0 and IdAt gives "".
    ++lastNativeIndex;
    if (lastNativeIndex < 0 || static_cast<size_t>(lastNativeIndex) >= NativeIDS.size()) lastNativeIndex = 0;
    const std::string& id = IdAt(NativeIDS, lastNativeIndex);
    Engine::Log::Info("调用原生{}调用原生 - 当前NativeID==={}", NativeTypeName(type), id);
    switch (type) {
        // Pause and result ads skip LimitCheck; only the looping kind below is subject to the
        // limits.
        case NativeType::Pause:
        case NativeType::Result:
            if (isMiniGame) return;
            break;
        case NativeType::Other:
            if (!LimitCheck(false)) {
                Engine::Log::Info("不显示原生 - 被屏蔽 - 当前NativeID==={}", id);
                return;
            }
            Engine::Log::Info("显示原生Other调用原生 - 当前NativeID==={}", id);
            break;
        default: return;
    }
    if (isNative)
        if (Admanager* m = adManager.Get()) m->showNativeAD();
}

// The flags decide the callback's fate: on a mini game it is dropped, on a native device it is
// handed to Admanager (dropped if there is none), and with neither flag set it runs immediately.
void ADSDK::Reward(std::function<void()> callback) {
    ++videoRequests;
    if (isMiniGame) return;
    if (isNative) {
        if (Admanager* m = adManager.Get()) m->WatchVideo(std::move(callback));
        return;
    }
    if (callback) callback();
}

// The lambda captures nothing and uses class-wide members only, so it can run after this object
// has been destroyed.
void ADSDK::RewardCoin() {
    // Reaches the money through the wiring's payer, looked up when the video has been watched.
    Reward([] {
        coinsRewarded += RewardCoinAmount;
        if (!payCoins) Engine::Log::Error("RewardCoin: nothing pays the {} coins.", RewardCoinAmount);
        else payCoins(RewardCoinAmount);  // logs why when there is no save to pay into
    });
}

// When HasTreasure is off, LimitCheck does not run and lastBlockReason keeps its earlier text.
bool ADSDK::CanOpenTreasure() {
    if (!HasTreasure || !LimitCheck(true)) return false;
    Engine::Log::Info("打开宝箱");
    return true;
}

// ---- limits ----

bool ADSDK::IsLimitLocation() {
    // With the switch on, a region that is not yet known counts as blocked. Ads are therefore
    // refused while the lookup is running and after it has failed.
    if (!LimitLocationOpen) return false;
    if (isAdInit) return isLimitLocation;
    Engine::Log::Info("当前地区被屏蔽原因 ： 广告初始化失败");
    return true;
}

// Looks at the weekday alone, so a public holiday on a Tuesday is a working day.
bool ADSDK::IsWorkingDay() {
    const Engine::Weekday d = Engine::Clock::Now().weekday;
    return d != Engine::Weekday::Saturday && d != Engine::Weekday::Sunday;
}

bool ADSDK::IsWorkingHour() const {
    if (!LimitWorkingTimeOpen) return false;
    return IsWorkingHourNoSwitch();
}

// Both ends belong to the span. With 7:00 to 19:00, 6:59 is outside, 19:00 is still inside and
// 19:01 is outside. The start hour must not be later than the end hour: the span lies within one
// day.
bool ADSDK::IsWorkingHourNoSwitch() const {
    const Engine::LocalDateTime now = Engine::Clock::Now();
    if (now.hour < limit_start.hour) return false;  // the start minute is not consulted
    if (now.hour >= limit_end.hour) {
        if (!(now.hour == limit_end.hour && now.minute <= limit_end.minute)) return false;
    }
    return IsWorkingDay();
}

// The limit is a local time, converted to Unix seconds for the comparison; the exact second of the
// limit already counts as over.
bool ADSDK::IsLimitOver() const { return Engine::Clock::UnixSeconds() >= Engine::Clock::LocalToUnix(limitTime); }

bool ADSDK::IsLimitOver_treasure() const {
    return Engine::Clock::UnixSeconds() >= Engine::Clock::LocalToUnix(limitTime_treasure);
}

// The stored reason stays until the next refusal or ResetClassState; a passed check does not clear
// it.
void ADSDK::Blocked(std::string_view reason) {
    Engine::Log::Info("{}", reason);
    lastBlockReason = std::string(reason);
}

// True means allowed. The order decides which reason is recorded: if both the region and the
// working hours apply, only the region is reported.
bool ADSDK::LimitCheck(bool isTreasure) {
    if (!BlackWhiteOpen) {
        Blocked("屏蔽原因 : 当前为白包");
        return false;
    }
    if (IsLimitLocation()) {
        Blocked("屏蔽原因 : 当前地区被屏蔽");
        return false;
    }
    if (IsWorkingHour()) {
        Blocked("屏蔽原因 : 当前工作时间被屏蔽");
        return false;
    }
    // Treasure chests have their own date; this branch returns either way, so limitTime plays no
    // part for them.
    if (isTreasure) {
        if (IsLimitOver_treasure()) return true;
        Blocked("宝箱屏蔽原因 : 当前时间未到");
        return false;
    }
    if (IsLimitOver()) return true;
    Blocked("屏蔽原因 : 当前时间未到");
    return false;
}

// ---- region lookup ----

void ADSDK::StartLocationLookup(Engine::World& world) {
    // OnLocationAnswer clears this flag whatever the outcome.
    if (locationLookupPending) return;
    Engine::DeploymentSettings& settings = Engine::DeploymentSettings::Instance();
    std::string host = settings.HasUrl(LocationServiceSetting) ? settings.Url(LocationServiceSetting) : std::string();
    if (host.rfind("https://", 0) != 0) {
        // Not a network error: the deployment names no usable service. The region stays not looked up.
        Engine::Log::Warning("Location lookup not started: {}.",
                             host.empty() ? "no locationService address in the deployment settings"
                                          : "the locationService address is not https");
        return;
    }
    while (!host.empty() && host.back() == '/') host.pop_back();
    // Trailing slashes are gone by now because LocationPath brings its own. The minimums below can
    // only tighten the deployment's limits, never loosen them.
    Engine::HttpRequestOptions options = settings.HttpOptions();
    options.maxBodyBytes = std::min(options.maxBodyBytes, MaxLocationBodyBytes);
    options.timeoutSeconds = std::min(options.timeoutSeconds, MaxLocationSeconds);
    options.connectTimeoutSeconds = std::min(options.connectTimeoutSeconds, MaxLocationSeconds);
    // Set before the request, so that even an answer delivered during the call finds the flag set
    // and clears it for good.
    locationLookupPending = true;
    // The callback touches class-wide state only: it may run after the object that asked is gone.
    Engine::HttpClient::Of(world).Get(host + std::string(LocationPath), options,
                                      [](const Engine::HttpResponse& response) { OnLocationAnswer(response); });
}

void ADSDK::OnLocationAnswer(const Engine::HttpResponse& response) {
    // Cleared ahead of the early returns; otherwise one failed lookup would block all later ones.
    locationLookupPending = false;
    if (response.outcome != Engine::HttpOutcome::Success) {
        Engine::Log::Error(
            "{}", response.error.empty() ? std::string(Engine::HttpOutcomeName(response.outcome)) : response.error);
        return;
    }
    // The length is tested first, so the UTF-8 scan never runs over an oversized body.
    if (response.body.size() > MaxLocationBodyBytes || !IsUtf8(response.body)) {
        Engine::Log::Error("Location answer refused: {}.",
                           response.body.size() > MaxLocationBodyBytes ? "too long" : "not UTF-8 text");
        return;
    }
    isAdInit = true;
    for (const std::string& city : limitLocation) {
        // An empty name is skipped because find would report it in any text and block every
        // region.
        if (!city.empty() && response.body.find(city) != std::string::npos) {
            isLimitLocation = true;
            break;
        }
    }
}

}  // namespace Kovra::ADParam
