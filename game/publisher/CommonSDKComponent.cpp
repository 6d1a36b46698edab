/*
 * Looks the bridge up through the current world on each call, so the two static calls need no
 * component instance and store no bridge pointer. Creation is where lasting state is set: it
 * reuses or makes the process-wide helper object, then points this instance's handles at it.
 */
#include "game/publisher/CommonSDKComponent.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/NativeBridge.h"
#include "game/publisher/CommonSDKHelper.h"

namespace Kovra {

namespace {

// Answers nullptr while no world is current; the callers treat that like a device without an
// activity.
Engine::NativeBridge* CurrentBridge() {
    Engine::World* world = Engine::World::Current();
    return world ? &Engine::NativeBridgeHost::Of(*world).Bridge() : nullptr;
}

}  // namespace

void CommonSDKComponent::OnCreate() {
    Engine::GameObject* helper = helperObject.Get();
    // The handle reads as none once its object is gone, so a later creation makes a new helper
    // instead of using a dead one.
    if (!helper) {
        // Hidden from finds by name, never saved, and kept for the rest of the process.
        Engine::GameObject& made = GetWorld().CreateObject(HelperObjectName);
        made.AddComponent<CommonSDKHelper>();
        GetWorld().DontDestroyOnLoad(made);
        helperObject = &made;
        helper = &made;
    }
    m_PlatformObject = helper;
    m_CommonSDKHelper = helper->GetComponent<CommonSDKHelper>();
    Engine::NativeBridge* bridge = CurrentBridge();
    m_GameHelperJavaClass = bridge && bridge->HasActivity();
    Engine::Log::Info("Platform Init com.qorvex.minigame.MessageMaster");
}

void CommonSDKComponent::SendGameMessageToPlatform(int32_t id, const std::optional<std::string>& json) {
    Engine::NativeBridge* bridge = CurrentBridge();
    if (!bridge || !bridge->HasActivity()) return;
    Engine::Log::Info("SendGameMessageToPlatform: {}", id);
    // Counted past the activity check, so skipped sends do not raise it.
    ++sent;
    bridge->SendMessage(id, json);
}

std::string CommonSDKComponent::GetPlatformInfo() {
    Engine::NativeBridge* bridge = CurrentBridge();
    if (!bridge || !bridge->HasActivity()) {
        Engine::Log::Info("不存在安卓对象");
        return {};
    }
    return bridge->GetInfo();
}

}  // namespace Kovra
