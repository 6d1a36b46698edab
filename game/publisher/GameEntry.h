#pragma once
// Root object of the entry scene. At creation it finds its named children and stores their components in
// the class-wide references below (handles: they read as none once their objects are gone). When first
// run it reads the platform info, starts the remote switch fetch and opens the consent window by sending
// "OnShow" to the "Canvas" child (the consent window answers that message; without one nothing happens).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

#include <string_view>

namespace Kovra {

class CommonSDKComponent;
class OPPOSDKComponent;
class VIVOSDKComponent;
class HUAWEISDKComponent;
class OhayooSDKComponent;
class XiaoMiSDKComponent;
class SceneComponent;

class GameEntry : public Engine::Component {
public:
    // Switch-file bodies larger than this fail the fetch.
    static constexpr size_t MaxSwitchFileBytes = 64 * 1024;

    static inline Engine::Handle<Engine::GameObject> UI;  // "Canvas": receives "OnShow"
    static inline Engine::Handle<CommonSDKComponent> CommonSDK;
    static inline Engine::Handle<VIVOSDKComponent> VIVOSDK;
    static inline Engine::Handle<OPPOSDKComponent> OPPOSDK;
    static inline Engine::Handle<HUAWEISDKComponent> HUAWEISDK;
    static inline Engine::Handle<OhayooSDKComponent> OhayooSDK;
    static inline Engine::Handle<XiaoMiSDKComponent> XiaoMiSDK;
    static inline Engine::Handle<SceneComponent> Scene;

    void OnCreate() override;
    void OnStart() override;

    // Builds the entry object with its named children and components under `parent` (or at the root).
    static GameEntry& Build(Engine::World& world, Engine::GameObject* parent = nullptr);

    // True while the switch fetch waits for its answer.
    static inline bool switchFetchPending = false;

private:
    Engine::Routine FetchSwitchFile();
};

}  // namespace Kovra
