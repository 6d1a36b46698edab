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

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

class GameObject;
class Transform;
class Scene;
class World;
class Time;
class Random;
class StateHasher;
class Collider;    // physics layer
struct Collision;  // physics layer

using RoutineId = uint64_t;  // 0 = none

// The calls a component type overrides, found once per type when a component is added
// (GameObject::AddComponent). The world enlists a component only for the phases whose call its type
// overrides, so a component that handles nothing costs nothing per frame; contact and message delivery
// skip the components whose type does not handle the call.
enum class ComponentCall : uint32_t {
    Start = 1u << 0,
    PhysicsStep = 1u << 1,
    Frame = 1u << 2,
    Late = 1u << 3,
    TriggerEnter = 1u << 4,
    TriggerStay = 1u << 5,
    TriggerExit = 1u << 6,
    CollisionEnter = 1u << 7,
    CollisionStay = 1u << 8,
    CollisionExit = 1u << 9,
    Message = 1u << 10,
};
using ComponentCalls = uint32_t;  // a set of ComponentCall bits
inline constexpr ComponentCalls AllComponentCalls = (1u << 11) - 1u;
constexpr ComponentCalls Bit(ComponentCall call) { return static_cast<ComponentCalls>(call); }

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
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Starts a routine owned by this component; it runs at once up to its first wait. Returns 0 (and
    // logs a warning) when the object is inactive, or when the routine finished at once.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Short type name for messages ("PlayerController").
    std::string TypeName() const;
    // Whether this component's type overrides the call.
    bool Handles(ComponentCall call) const { return (calls & Bit(call)) != 0; }
    // A small number naming the component's own (most derived) type; 0 before it is added to an object.
    uint32_t TypeId() const { return typeId; }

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
    ComponentCalls calls = AllComponentCalls;
    uint32_t typeId = 0;
    uint8_t enlisted = 0;  // the world's call lists this component is in (World::CallList bits)
    bool enabled = true;
    bool created = false;
    bool live = false;
    bool started = false;
    bool destroyPending = false;
};

namespace Detail {

template <class F>
using ComponentMember = F Component::*;

// True when T does not redeclare the call, so &T::Fn still names Component's own. A redeclaration, even a
// private one (then &T::Fn is not accessible here), counts as an override.
#define SC_DETAIL_INHERITS_CALL(T, Fn, Sig) \
    requires { requires std::is_same_v<decltype(&T::Fn), ::Engine::Detail::ComponentMember<Sig>>; }

template <class T>
constexpr ComponentCalls CallsOf() {
    ComponentCalls m = 0;
    if constexpr (!SC_DETAIL_INHERITS_CALL(T, OnStart, void())) m |= Bit(ComponentCall::Start);
    if constexpr (!SC_DETAIL_INHERITS_CALL(T, OnPhysicsStep, void())) m |= Bit(ComponentCall::PhysicsStep);
    if constexpr (!SC_DETAIL_INHERITS_CALL(T, OnFrame, void())) m |= Bit(ComponentCall::Frame);
    if constexpr (!SC_DETAIL_INHERITS_CALL(T, OnLate, void())) m |= Bit(ComponentCall::Late);
    if constexpr (!SC_DETAIL_INHERITS_CALL(T, OnTriggerEnter, void(Collider&))) m |= Bit(ComponentCall::TriggerEnter);
    if constexpr (!SC_DETAIL_INHERITS_CALL(T, OnTriggerStay, void(Collider&))) m |= Bit(ComponentCall::TriggerStay);
    if constexpr (!SC_DETAIL_INHERITS_CALL(T, OnTriggerExit, void(Collider&))) m |= Bit(ComponentCall::TriggerExit);
    if constexpr (!SC_DETAIL_INHERITS_CALL(T, OnCollisionEnter, void(const Collision&)))
        m |= Bit(ComponentCall::CollisionEnter);
    if constexpr (!SC_DETAIL_INHERITS_CALL(T, OnCollisionStay, void(const Collision&)))
        m |= Bit(ComponentCall::CollisionStay);
    if constexpr (!SC_DETAIL_INHERITS_CALL(T, OnCollisionExit, void(const Collision&)))
        m |= Bit(ComponentCall::CollisionExit);
    if constexpr (!SC_DETAIL_INHERITS_CALL(T, OnMessage, void(std::string_view, const MessageValue&)))
        m |= Bit(ComponentCall::Message);
    return m;
}

#undef SC_DETAIL_INHERITS_CALL

uint32_t NewComponentTypeId();

// Dense ids, one per component type, handed out the first time a type is added.
template <class T>
uint32_t ComponentTypeId() {
    static const uint32_t id = NewComponentTypeId();
    return id;
}

inline constexpr std::ptrdiff_t CastUnknown = PTRDIFF_MAX;
inline constexpr std::ptrdiff_t CastNone = PTRDIFF_MIN;

// Per target type, indexed by component type id: the offset from the Component part to the T part, or
// CastNone when the component is not a T, or CastUnknown before the first lookup.
template <class T>
std::vector<std::ptrdiff_t>& CastOffsets() {
    static std::vector<std::ptrdiff_t> offsets;
    return offsets;
}

}  // namespace Detail

// The component as a T (its own type, a base class or an interface it implements), or nullptr. The
// answer for each pair of types is worked out once with dynamic_cast and then read from a table, so
// per-frame lookups cost an index and an add. Main thread only.
template <class T>
T* ComponentAs(Component* c) {
    using U = std::remove_cv_t<T>;
    if (!c) return nullptr;
    if constexpr (std::is_same_v<U, Component>) {
        return c;
    } else {
        const uint32_t id = c->TypeId();
        if (id == 0) return dynamic_cast<U*>(c);
        std::vector<std::ptrdiff_t>& offsets = Detail::CastOffsets<U>();
        if (id >= offsets.size()) offsets.resize(id + 1, Detail::CastUnknown);
        std::ptrdiff_t offset = offsets[id];
        if (offset == Detail::CastUnknown) {
            U* t = dynamic_cast<U*>(c);
            offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : Detail::CastNone;
            offsets[id] = offset;
        }
        if (offset == Detail::CastNone) return nullptr;
        return reinterpret_cast<U*>(reinterpret_cast<char*>(c) + offset);
    }
}
template <class T>
const T* ComponentAs(const Component* c) {
    return ComponentAs<const T>(const_cast<Component*>(c));
}

}  // namespace Engine
