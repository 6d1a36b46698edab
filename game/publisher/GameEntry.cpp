/*
 * Builds the entry object's tree, resolves its children by name into static handles, and starts
 * the platform setup. The names used in Build and in OnCreate must match, since a lookup by name
 * is the only link between them. The handles are shared by the whole class, so other code such as
 * the message routing reaches the vendor components without an instance, and a second entry object
 * replaces them. The switch fetch runs as a routine and reports into static state.
 */
#include "game/publisher/GameEntry.h"

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"
#include "engine/platform/DeploymentSettings.h"
#include "engine/platform/HttpClient.h"
#include "game/publisher/CommonSDKComponent.h"
#include "game/publisher/HUAWEISDKComponent.h"
#include "game/publisher/OPPOSDKComponent.h"
#include "game/publisher/OhayooSDKComponent.h"
#include "game/publisher/PlatformMessage.h"
#include "game/publisher/SceneComponent.h"
#include "game/publisher/VIVOSDKComponent.h"
#include "game/publisher/XiaoMiSDKComponent.h"

#include <memory>
#include <string>

namespace Kovra {

namespace {

// A missing child or component is logged and gives an empty handle, so one gap does not stop the
// remaining lookups.
template <class T>
Engine::Handle<T> ChildComponent(Engine::GameObject& root, std::string_view name) {
    Engine::GameObject* child = root.FindChild(name);
    if (!child) {
        Engine::Log::Error("GameEntry: no child \"{}\".", name);
        return {};
    }
    T* c = child->GetComponent<T>();
    if (!c) Engine::Log::Error("GameEntry: child \"{}\" has no {}.", name, Engine::ShortTypeName<T>());
    return Engine::Handle<T>(c);
}

}  // namespace

GameEntry& GameEntry::Build(Engine::World& world, Engine::GameObject* parent) {
    Engine::GameObject& root = world.CreateObject("GameEntry", parent);
    world.CreateObject("Canvas", &root);
    world.CreateObject("CommonSDK", &root).AddComponent<CommonSDKComponent>();
    world.CreateObject("VIVOSDK", &root).AddComponent<VIVOSDKComponent>();
    world.CreateObject("OPPOSDK", &root).AddComponent<OPPOSDKComponent>();
    world.CreateObject("HUAWEISDK", &root).AddComponent<HUAWEISDKComponent>();
    world.CreateObject("OhayooSDK", &root).AddComponent<OhayooSDKComponent>();
    world.CreateObject("XiaoMiSDK", &root).AddComponent<XiaoMiSDKComponent>();
    world.CreateObject("SceneMgr", &root).AddComponent<SceneComponent>();
    // Added last so that the children and their components already exist when OnCreate looks for
    // them.
    return root.AddComponent<GameEntry>();
}

void GameEntry::OnCreate() {
    Engine::GameObject& root = Owner();
    UI = root.FindChild("Canvas");
    if (!UI) Engine::Log::Error("GameEntry: no child \"Canvas\".");
    CommonSDK = ChildComponent<CommonSDKComponent>(root, "CommonSDK");
    VIVOSDK = ChildComponent<VIVOSDKComponent>(root, "VIVOSDK");
    OPPOSDK = ChildComponent<OPPOSDKComponent>(root, "OPPOSDK");
    HUAWEISDK = ChildComponent<HUAWEISDKComponent>(root, "HUAWEISDK");
    OhayooSDK = ChildComponent<OhayooSDKComponent>(root, "OhayooSDK");
    XiaoMiSDK = ChildComponent<XiaoMiSDKComponent>(root, "XiaoMiSDK");
    Scene = ChildComponent<SceneComponent>(root, "SceneMgr");
}

void GameEntry::OnStart() {
    // Without a device activity the text passed on is empty.
    PlatformMessage::ParseInfo(CommonSDKComponent::GetPlatformInfo());
    StartRoutine(FetchSwitchFile());
    if (Engine::GameObject* ui = UI.Get()) ui->SendMessage("OnShow");
}

Engine::Routine GameEntry::FetchSwitchFile() {
    // Cleared first, so an unusable address or a failed request leaves the switch off instead of
    // keeping an earlier value.
    PlatformMessage::mNetSwitch = false;
    Engine::DeploymentSettings& settings = Engine::DeploymentSettings::Instance();
    const std::string address =
        settings.HasUrl(PlatformMessage::url) ? settings.Url(PlatformMessage::url) : std::string();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It is case-sensitive, and an empty address fails it too.
    if (address.rfind("https://", 0) != 0) {
        // Not a network failure: this deployment names no usable address. The switch stays off.
        Engine::Log::Warning("Switch file not fetched: {}.", address.empty()
                                                                 ? "no switchFile address in the deployment settings"
                                                                 : "the switchFile address is not https");
        co_return;
    }
    Engine::HttpRequestOptions options = settings.HttpOptions();
    // Only ever lowers the configured limit: 1 MB becomes 64 KB, while 16 KB stays.
    if (options.maxBodyBytes > MaxSwitchFileBytes) options.maxBodyBytes = MaxSwitchFileBytes;
    // The answer goes to process-level state, so it lands even if this object is gone by then.
    switchFetchPending = true;
    // The pending flag is raised before the request is made, so it still ends up false if the
    // callback runs during this call.
    std::shared_ptr<Engine::HttpRequest> request =
        Engine::HttpClient::Of(GetWorld()).Get(address, options, [](const Engine::HttpResponse& response) {
            // Cleared before the outcome is tested, so a failed request ends the pending state as
            // well.
            switchFetchPending = false;
            if (response.outcome != Engine::HttpOutcome::Success) {
                Engine::Log::Warning("Error While Sending: {}", response.error);
                return;
            }
            PlatformMessage::ParseSwitchFile(response.body);
        });
    // The condition holds its own shared pointer, which keeps the request alive for as long as the
    // routine waits on it.
    Engine::WaitUntil done{[request] { return request->IsDone(); }};
    co_await std::move(done);
}

}  // namespace Kovra
