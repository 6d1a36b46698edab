#pragma once
// Engine layers (physics, navigation, animation, audio, ...) plug into the frame loop as world systems.
// Each hook runs at a fixed point of the frame order (docs/frame-order.md); systems run in the order
// they were added.
namespace Engine {

class Scene;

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

}  // namespace Engine
