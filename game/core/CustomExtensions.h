#pragma once
// Safe component lookups used to wire a component to its neighbours at creation. A missing neighbour is
// a scene-authoring fault: it is logged with the object's name and answered with nullptr.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

class CustomExtensions {
public:
    template <class T>
    static T* GetComponentSafe(const Engine::GameObject& object) {
        T* found = object.GetComponent<T>();
        if (!found)
            Engine::Log::Error("Component '{}' not found on game object with name '{}'.", Engine::ShortTypeName<T>(),
                               object.Name());
        return found;
    }
    template <class T>
    static T* GetComponentSafe(const Engine::Component& from) {
        return GetComponentSafe<T>(from.Owner());
    }

    // The object itself, then its descendants depth first; inactive descendants only when asked.
    template <class T>
    static T* GetComponentInChildrenSafe(const Engine::GameObject& object, bool includeInactive = false) {
        T* found = object.GetComponentInChildren<T>(includeInactive);
        if (!found)
            Engine::Log::Error("Component '{}' not found in children of game object with name '{}'.",
                               Engine::ShortTypeName<T>(), object.Name());
        return found;
    }
    template <class T>
    static T* GetComponentInChildrenSafe(const Engine::Component& from, bool includeInactive = false) {
        return GetComponentInChildrenSafe<T>(from.Owner(), includeInactive);
    }

    // The object itself, then each ancestor up to the root; logs nothing.
    template <class T>
    static T* GetComponentInParents(const Engine::GameObject& object) {
        for (const Engine::GameObject* o = &object; o; o = o->Parent())
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    static T* GetComponentInParents(const Engine::Component& from) {
        return GetComponentInParents<T>(from.Owner());
    }

    template <class T>
    static T* GetComponentInParentsSafe(const Engine::GameObject& object) {
        T* found = GetComponentInParents<T>(object);
        if (!found)
            Engine::Log::Error("Component '{}' not found on parents of game object with name '{}'.",
                               Engine::ShortTypeName<T>(), object.Name());
        return found;
    }
    template <class T>
    static T* GetComponentInParentsSafe(const Engine::Component& from) {
        return GetComponentInParentsSafe<T>(from.Owner());
    }
};
