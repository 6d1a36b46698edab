#pragma once
// Engine layers (physics, navigation, animation, audio, ...) plug into the frame loop as world systems.
// Each hook runs at a fixed point of the frame order (docs/frame-order.md). Within a hook, systems run in
// the written order below, whatever order they were added in; a system is called only for the hooks its
// type overrides. Every system type states its place:
//
//     class PhysicsWorld final : public WorldSystem {
//     public:
//         static constexpr SystemOrder Order = SystemOrder::Physics;
//
// Systems of one place run in the order they were added (the engine's systems that share a place share
// no hook). Systems are destroyed in the reverse of the written order.
#include <cstdint>
#include <type_traits>

namespace Engine {

class Scene;

enum class SystemOrder : int {
    Input = 100,          // touch-controls kit and on-screen controls: no hooks; the app feeds them before Tick
    Physics = 200,        // Simulate, DeliverContacts
    Navigation = 300,     // AfterFrame: crowds and obstacles move after the frame calls and routines
    SceneLoading = 400,   // AfterFrame: preparation steps of an asynchronous load, after the frame's simulation
    Animation = 500,      // Animate
    UserInterface = 600,  // no hooks
    Render = 700,         // RenderRegistry: no hooks; DrawPoses: EndOfFrame, SceneUnloading
    Audio = 800,          // EndOfFrame: the mixer takes the frame's sources
    Network = 900,        // EndOfFrame: finished HTTP requests reach their callbacks
    Bridge = 950,         // EndOfFrame: the native bridge pumps its messages to their receivers
    WallClock = 970,      // EndOfFrame: an injected wall clock (test runs) moves on with real time
    Preferences = 1000,   // EndOfFrame: after the callbacks above, so their writes commit this frame
    Diagnostics = 1100,   // MotionSampler (EndOfFrame: what objects really did), state-dump bookkeeping
};

class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    // Phase 2, once per fixed step, after every component's OnPhysicsStep.
    virtual void Simulate(float /*step*/) {}
    // Phase 2, once per fixed step, after Simulate of every system: deliver trigger and collision calls.
    virtual void DeliverContacts() {}
    // Phase 4b, after the routines: navigation crowds and other per-frame simulation.
    virtual void AfterFrame(float /*deltaTime*/) {}
    // Phase 5: state machines, events, root motion, IK.
    virtual void Animate(float /*deltaTime*/) {}
    // Phase 7, after the deferred destroys: commits, statistics.
    virtual void EndOfFrame() {}
    // Before a scene's objects are destroyed by an unload.
    virtual void SceneUnloading(Scene&) {}
    // After a new scene's objects have run their creation calls.
    virtual void SceneLoaded(Scene&) {}
};

namespace Detail {

enum SystemHook : uint32_t {
    HookSimulate,
    HookDeliverContacts,
    HookAfterFrame,
    HookAnimate,
    HookEndOfFrame,
    HookSceneUnloading,
    HookSceneLoaded,
    SystemHookCount,
};

template <class F>
using SystemMember = F WorldSystem::*;

// True when T does not redeclare the hook (see Detail::CallsOf for components).
#define SC_DETAIL_INHERITS_HOOK(T, Fn, Sig) \
    requires { requires std::is_same_v<decltype(&T::Fn), ::Engine::Detail::SystemMember<Sig>>; }

// The hooks a system type overrides, one bit per SystemHook.
template <class T>
constexpr uint32_t HooksOf() {
    uint32_t m = 0;
    if constexpr (!SC_DETAIL_INHERITS_HOOK(T, Simulate, void(float))) m |= 1u << HookSimulate;
    if constexpr (!SC_DETAIL_INHERITS_HOOK(T, DeliverContacts, void())) m |= 1u << HookDeliverContacts;
    if constexpr (!SC_DETAIL_INHERITS_HOOK(T, AfterFrame, void(float))) m |= 1u << HookAfterFrame;
    if constexpr (!SC_DETAIL_INHERITS_HOOK(T, Animate, void(float))) m |= 1u << HookAnimate;
    if constexpr (!SC_DETAIL_INHERITS_HOOK(T, EndOfFrame, void())) m |= 1u << HookEndOfFrame;
    if constexpr (!SC_DETAIL_INHERITS_HOOK(T, SceneUnloading, void(Scene&))) m |= 1u << HookSceneUnloading;
    if constexpr (!SC_DETAIL_INHERITS_HOOK(T, SceneLoaded, void(Scene&))) m |= 1u << HookSceneLoaded;
    return m;
}

#undef SC_DETAIL_INHERITS_HOOK

uint32_t NewSystemTypeId();

// Dense ids, one per system type, so a system lookup is an index.
template <class T>
uint32_t SystemTypeId() {
    static const uint32_t id = NewSystemTypeId();
    return id;
}

}  // namespace Detail

}  // namespace Engine
