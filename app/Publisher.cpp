/*
 * Prepares the publisher layer of a world. InstallStorePeer puts a desktop peer with its scenario
 * behind the native bridge; StartPublisher then builds the entry and ad objects and sets
 * PayIntoPlayerSave as the payer of coins. The payer looks for the save at each payment, so it
 * works with the scene that is loaded at that moment.
 */
#include "app/Publisher.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/NativeBridge.h"
#include "game/economy/SaveEntities.h"
#include "game/publisher/ADSDK.h"
#include "game/publisher/Admanager.h"
#include "game/publisher/CommonSDKComponent.h"
#include "game/publisher/DesktopStorePeer.h"
#include "game/publisher/GameEntry.h"
#include "game/publisher/LocalClock.h"
#include "game/publisher/PublisherStateDump.h"

namespace App::Main {

namespace {

bool PayIntoPlayerSave(int32_t coins) {
    // The scene's one SaveEntities, found as the registry would, without building the registry's hero
    // cache as a side effect.
    auto* saves = Engine::World::Current() ? Engine::World::Current()->FindObjectOfType<App::SaveSystem::SaveEntities>()
                                           : nullptr;
    // Null without a current world as well as without a SaveEntities in it. The coins are not kept
    // for later; false tells the caller.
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
        // A named file that fails to load ends the call with no peer installed, rather than
        // running quietly with the default scenario.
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
    // A set CommonSDK means the entry already exists, so a repeated call builds nothing twice.
    if (Kovra::GameEntry::CommonSDK) return;
    Kovra::RegisterPublisherStateDump();
    // Set before the ADSDK component is created, so the component finds the payer in place.
    Kovra::ADParam::ADSDK::payCoins = PayIntoPlayerSave;
    Engine::GameObject& entry = Kovra::GameEntry::Build(world).Owner();
    world.DontDestroyOnLoad(entry);
    Engine::GameObject& ads = world.CreateObject("ADSDK");
    // The shipped "广告参数SO"; when it cannot be read the component reports that itself and stays idle.
    ads.AddComponent<Kovra::ADParam::ADSDK>().adParamScriptObject = Kovra::ADParam::AdParamScriptObject::Load();
    ads.AddComponent<Kovra::ADParam::Admanager>();
    world.FlushCreations();
}

bool InjectLocalClock(Engine::World& world, std::string_view text) { return Kovra::LocalClock::Inject(world, text); }

}  // namespace App::Main
