#pragma once
// Every scene object and component is an Object with a generation-checked id, so a Handle to it reads as
// none once it has been deleted (destroyed at the end of a frame, or its scene unloaded). Handles are the
// only references kept across frames.
#include <cstdint>
#include <type_traits>

namespace Engine {

struct ObjectId {
    uint32_t index = 0;  // 0 = none
    uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return objectId; }

    // The live object with this id, or nullptr.
    static Object* Resolve(ObjectId id);
    static uint32_t LiveCount();

private:
    ObjectId objectId;  // not "id": every component method may name a local id
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* p) { Set(p); }
    Handle(T& p) { Set(&p); }

    void Set(T* p) {
        if (!p) {
            id = {};
            return;
        }
        id = static_cast<const Object*>(p)->Id();
    }
    void Reset() { id = {}; }

    // nullptr once the object is gone.
    T* Get() const {
        Object* o = Object::Resolve(id);
        if (!o) return nullptr;
        if constexpr (std::is_base_of_v<Object, T>) return static_cast<T*>(o);
        else return dynamic_cast<T*>(o);
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }  // only on a live handle
    explicit operator bool() const { return Get() != nullptr; }
    bool IsSet() const { return id.index != 0; }  // set at some point, alive or not
    ObjectId Id() const { return id; }
    bool operator==(const Handle& o) const { return id == o.id; }
    bool operator==(const T* p) const { return Get() == p; }

private:
    ObjectId id;
};

}  // namespace Engine
