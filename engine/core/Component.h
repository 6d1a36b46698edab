#pragma once
// Behaviour components. An object owns its components; components never delete one another.
//
// Lifecycle (see docs/frame-order.md): OnCreate once, when the object is first active in the hierarchy
// after its builder finished; OnEnable / OnDisable whenever the component becomes live or stops being
// live (live = enabled and its object active in the hierarchy); OnStart once, before the first physics
// step or frame call after it became live; OnPhysicsStep every fixed step; OnFrame every frame; OnLate
// after the animation phase; OnDestroy once when the object (or the component) is destroyed, if OnCreate
// ran. Contact calls reach disabled components of active objects.
#include "engine/core/Message.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class GameObject;
class Transform;
class Scene;
class World;
class Time;
class Random;
class StateHasher;
class Collider;   // physics layer
struct Collision; // physics layer

using RoutineId = uint64_t;  // 0 = none

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& Owner() const { return *owner; }
    Transform& GetTransform() const;
    World& GetWorld() const;
    Scene& GetScene() const;
    const Time& GetTime() const;
    Random& GetRandom() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    // Enabled, its object active in the hierarchy, and OnEnable has run.
    bool IsActiveAndEnabled() const { return live; }
    bool Created() const { return created; }
    bool Started() const { return started; }
    uint64_t Serial() const { return serial; }

    // Lookups on the owning object (see GameObject).
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Starts a routine owned by this component; it runs at once up to its first wait. Returns 0 (and
    // logs a warning) when the object is inactive, or when the routine finished at once.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Short type name for messages ("PlayerController").
    std::string TypeName() const;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnPhysicsStep() {}
    virtual void OnFrame() {}
    virtual void OnLate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}

    // A message broadcast by name to the object (GameObject::SendMessage), and animation events.
    virtual void OnMessage(std::string_view /*name*/, const MessageValue& /*value*/) {}

    // Adds whatever state matters for replays to the world's state hash.
    virtual void HashState(StateHasher&) const {}

private:
    friend class GameObject;
    friend class World;
    GameObject* owner = nullptr;
    uint64_t serial = 0;
    bool enabled = true;
    bool created = false;
    bool live = false;
    bool started = false;
    bool inTickList = false;
    bool destroyPending = false;
};

}  // namespace Engine
