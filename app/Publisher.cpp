#include "app/Publisher.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/DeploymentSettings.h"
#include "engine/platform/NativeBridge.h"
#include "game/core/ServiceLocator.h"
#include "game/economy/SaveEntities.h"
#include "game/publisher/ADSDK.h"
#include "game/publisher/Admanager.h"
#include "game/publisher/CommonSDKComponent.h"
#include "game/publisher/DesktopStorePeer.h"
#include "game/publisher/GameEntry.h"
#include "game/publisher/Platform.h"
#include "game/publisher/PublisherStateDump.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace App::Main {

namespace {

// Moves an injected clock on with the world's real time, in whole seconds.
class InjectedClockDriver : public Engine::WorldSystem {
public:
    explicit InjectedClockDriver(Engine::World& w) : world(&w) {}
    void Restart() { last = world->GetTime().RealTime(); }
    void EndOfFrame() override {
        if (!Engine::Clock::Injected()) return;
        const double now = world->GetTime().RealTime();
        const double whole = std::floor(now - last);
        if (whole >= 1.0) {
            Engine::Clock::Advance(static_cast<int64_t>(whole));
            last += whole;
        }
    }

private:
    Engine::World* world;
    double last = 0.0;
};

bool ParseInt(std::string_view s, int64_t& out) {
    auto [end, err] = std::from_chars(s.data(), s.data() + s.size(), out);
    return err == std::errc() && end == s.data() + s.size();
}

// YYYY-MM-DDTHH:MM[:SS] with every field in range.
std::optional<Engine::LocalDateTime> ParseLocal(std::string_view text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char tail = 0;
    const std::string t(text);
    const int n = std::sscanf(t.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail);
    const bool shape = (n == 5 && t.size() == 16) || (n == 6 && t.size() == 19);
    if (!shape || y < 1970 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59 || h < 0 ||
        mi < 0 || s < 0)
        return std::nullopt;
    Engine::LocalDateTime l;
    l.year = y;
    l.month = mo;
    l.day = d;
    l.hour = h;
    l.minute = mi;
    l.second = s;
    return l;
}

bool PayIntoPlayerSave(int32_t coins) {
    auto* saves = App::ServiceLocator::Get<App::SaveSystem::SaveEntities>(false);
    if (!saves) {
        Engine::Log::Warning("RewardCoin: no SaveEntities in this scene; {} coins are not paid.", coins);
        return false;
    }
    App::SaveSystem::PlayerSaveEntity& player = saves->PlayerSave();
    player.score += coins;
    player.Save(false);
    return true;
}

}  // namespace

bool InstallStorePeer(Engine::World& world, const std::string& peerFile) {
    Kovra::DesktopStorePeer::Scenario scenario = Kovra::DesktopStorePeer::DefaultScenario();
    if (!peerFile.empty()) {
        std::optional<Kovra::DesktopStorePeer::Scenario> loaded = Kovra::DesktopStorePeer::LoadScenario(peerFile);
        if (!loaded) {
            Engine::Log::Error("Store peer file '{}' cannot be used.", peerFile);
            return false;
        }
        scenario = std::move(*loaded);
    }
    Engine::NativeBridgeHost::Of(world).Install(std::make_unique<Kovra::DesktopStorePeer>(std::move(scenario)));
    return true;
}

void StartPublisher(Engine::World& world) {
    if (Kovra::GameEntry::CommonSDK) return;
    Kovra::RegisterPublisherStateDump();
    Kovra::ADParam::ADSDK::payCoins = PayIntoPlayerSave;
    Engine::GameObject& entry = Kovra::GameEntry::Build(world).Owner();
    world.DontDestroyOnLoad(entry);
    Engine::GameObject& ads = world.CreateObject("ADSDK");
    // The shipped "广告参数SO"; when it cannot be read the component reports that itself and stays idle.
    ads.AddComponent<Kovra::ADParam::ADSDK>().adParamScriptObject = Kovra::ADParam::AdParamScriptObject::Load();
    ads.AddComponent<Kovra::ADParam::Admanager>();
    world.FlushCreations();
}

bool InjectLocalClock(Engine::World& world, std::string_view text) {
    std::optional<Engine::LocalDateTime> local = ParseLocal(text);
    if (!local) {
        Engine::Log::Error("Clock '{}' is not a local time of the form 2026-12-23T06:59.", text);
        return false;
    }
    Engine::Clock::Inject(0, 0);
    const int64_t seconds = Engine::Clock::LocalToUnix(*local);
    Engine::Clock::Inject(seconds, 0);
    world.GetOrAddSystem<InjectedClockDriver>(world).Restart();
    return true;
}

bool AdCommand(Engine::World&, const std::vector<std::string>& words, std::string& reply) {
    using Kovra::ADParam::ADSDK;
    ADSDK* sdk = ADSDK::Instance.Get();
    if (!sdk) {
        reply = "no ADSDK is running";
        return false;
    }
    const std::string what = words.empty() ? std::string() : words[0];
    if (what == "banner" && words.size() == 1) {
        sdk->ShowBannerAd();
        reply = fmt::format("banner asked ({} so far)", ADSDK::bannerRequests);
        return true;
    }
    if (what == "native" && words.size() == 2) {
        std::optional<Kovra::ADParam::NativeType> kind = Kovra::ADParam::ParseNativeType(words[1]);
        if (!kind) {
            reply = fmt::format("unknown native kind '{}': Other, Pause or Result", words[1]);
            return false;
        }
        sdk->ShowNativeAd(*kind);
        reply = fmt::format("native {} asked ({} so far)", words[1], ADSDK::nativeRequests);
        return true;
    }
    if (what == "reward" && words.size() == 1) {
        sdk->RewardCoin();
        reply = fmt::format("rewarded video asked ({} so far)", ADSDK::videoRequests);
        return true;
    }
    reply = "usage: ad banner | ad native Other|Pause|Result | ad reward";
    return false;
}

bool PeerCommand(Engine::World& world, const std::vector<std::string>& words, std::string& reply) {
    int64_t id = 0, code = 0;
    if (words.size() != 3 || words[0] != "send" || !ParseInt(words[1], id) || !ParseInt(words[2], code)) {
        reply = "usage: peer send ID CODE (whole numbers)";
        return false;
    }
    auto* peer = dynamic_cast<Kovra::DesktopStorePeer*>(&Engine::NativeBridgeHost::Of(world).Bridge());
    if (!peer) {
        reply = "the bridge is not the desktop store peer";
        return false;
    }
    peer->Inject(id, code);
    reply = fmt::format("sent {{\"iMsgId\": {}, \"iPararm1\": {}}}", id, code);
    return true;
}

bool ClockCommand(Engine::World& world, const std::vector<std::string>& words, std::string& reply) {
    if (words.size() == 1 && words[0] == "system") {
        Engine::Clock::Reset();
    } else if (words.size() == 1) {
        if (!InjectLocalClock(world, words[0])) {
            reply = "usage: clock [YYYY-MM-DDTHH:MM[:SS] | system]";
            return false;
        }
    } else if (!words.empty()) {
        reply = "usage: clock [YYYY-MM-DDTHH:MM[:SS] | system]";
        return false;
    }
    const Engine::LocalDateTime now = Engine::Clock::Now();
    static constexpr const char* Days[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    reply = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02} {}{}", now.year, now.month, now.day, now.hour, now.minute,
                        now.second, Days[static_cast<int>(now.weekday) % 7],
                        Engine::Clock::Injected() ? " (injected)" : "");
    return true;
}

}  // namespace App::Main
