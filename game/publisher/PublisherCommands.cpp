/*
 * Registers the console commands that drive the ads, the store peer and the local clock by hand.
 * The handlers capture nothing and look up the ad singleton or the bridge when a command runs, so
 * registration needs neither of them to exist. Sdk and Whole report a failure through the call
 * themselves, and the handler then just returns false. The ad commands read the request counters
 * after the call, so the printed number includes what that call did.
 */
#include "game/publisher/PublisherCommands.h"

#include "engine/core/Console.h"
#include "engine/core/World.h"
#include "engine/platform/NativeBridge.h"
#include "game/publisher/ADSDK.h"
#include "game/publisher/DesktopStorePeer.h"
#include "game/publisher/LocalClock.h"
#include "game/publisher/Platform.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdint>

namespace Kovra {

namespace {

using ADParam::ADSDK;

// Null when no ADSDK is running; the failure is already reported then, so the caller has to return
// without using the result.
ADSDK* Sdk(Engine::ConsoleCall& c) {
    ADSDK* sdk = ADSDK::Instance.Get();
    if (!sdk) c.Fail("no ADSDK is running");
    return sdk;
}

bool Whole(Engine::ConsoleCall& c, size_t i, std::string_view what, int64_t& out) {
    const std::string& s = c.Arg(i);
    auto [end, err] = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars stops at the first character that does not fit, so "12x" gives 12 without an
    // error; comparing end with the end of the text refuses it.
    if (err != std::errc() || end != s.data() + s.size() || s.empty())
        return c.Fail(fmt::format("bad whole number '{}' for {}", s, what));
    return true;
}

}  // namespace

void RegisterPublisherCommands() {
    Engine::Console::Register(
        {"ad banner", "", "asks the ad singleton for a banner (limits apply)", [](Engine::ConsoleCall& c) {
             ADSDK* sdk = Sdk(c);
             if (!sdk) return false;
             sdk->ShowBannerAd();
             c.Print(fmt::format("banner asked ({} so far)", ADSDK::bannerRequests));
             return true;
         }});
    Engine::Console::Register({"ad native", "KIND", "asks for a native ad: Other (limits apply), Pause or Result",
                               [](Engine::ConsoleCall& c) {
                                   // The kind is checked before the singleton, so a misspelt one
                                   // is named even when no ADSDK is running.
                                   std::optional<ADParam::NativeType> kind = ADParam::ParseNativeType(c.Arg(0));
                                   if (!kind)
                                       return c.Fail(
                                           fmt::format("unknown kind '{}'; one of Other, Pause, Result", c.Arg(0)));
                                   ADSDK* sdk = Sdk(c);
                                   if (!sdk) return false;
                                   sdk->ShowNativeAd(*kind);
                                   c.Print(fmt::format("native {} asked ({} so far)", c.Arg(0), ADSDK::nativeRequests));
                                   return true;
                               }});
    Engine::Console::Register(
        {"ad reward", "", "asks for a rewarded video that pays 1000 when watched", [](Engine::ConsoleCall& c) {
             ADSDK* sdk = Sdk(c);
             if (!sdk) return false;
             sdk->RewardCoin();
             c.Print(fmt::format("rewarded video asked ({} so far)", ADSDK::videoRequests));
             return true;
         }});
    Engine::Console::Register(
        {"peer send", "ID CODE", "the store peer sends {\"iMsgId\": ID, \"iPararm1\": CODE} at the end of this frame",
         [](Engine::ConsoleCall& c) {
             int64_t id = 0, code = 0;
             // A bad ID ends the test before CODE is read, so one failure is reported, not two.
             if (!Whole(c, 0, "ID", id) || !Whole(c, 1, "CODE", code)) return false;
             // The cast gives null when another kind of bridge is installed, and the command then
             // fails instead of sending.
             auto* peer = dynamic_cast<DesktopStorePeer*>(&Engine::NativeBridgeHost::Of(c.world).Bridge());
             if (!peer) return c.Fail("the bridge is not the desktop store peer");
             peer->Inject(id, code);
             c.Print(fmt::format("sends {{\"iMsgId\": {}, \"iPararm1\": {}}}", id, code));
             return true;
         }});
    Engine::Console::Register({"clock", "[TIME]",
                               "shows the local clock; YYYY-MM-DDTHH:MM[:SS] sets it, system goes back to the system's",
                               [](Engine::ConsoleCall& c) {
                                   if (c.Has(0)) {
                                       // Parse runs before Inject so that a bad time fails the
                                       // command and leaves the clock as it was.
                                       if (c.Arg(0) == "system") LocalClock::UseSystemClock();
                                       else if (!LocalClock::Parse(c.Arg(0)))
                                           return c.Fail(fmt::format("bad time '{}'; as 2026-12-23T06:59", c.Arg(0)));
                                       else LocalClock::Inject(c.world, c.Arg(0));
                                   }
                                   c.Print(LocalClock::Describe());
                                   return true;
                               }});
}

}  // namespace Kovra
