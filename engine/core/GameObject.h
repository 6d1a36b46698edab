#pragma once
// Scene objects: a name, a tag, a layer, an active flag, a transform, children and components.
// Create them through Scene::CreateObject or World::Instantiate; destroy them through World::Destroy.
#include "engine/core/Component.h"
#include "engine/core/Tag.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

class Scene;
class World;

class GameObject : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& Name() const { return name; }
    void SetName(std::string n) { name = std::move(n); }

    Tag GetTag() const { return tag; }
    void SetTag(Tag t) { tag = t; }
    // Logs an error and keeps the old tag when the name is not a defined tag.
    bool SetTag(std::string_view tagName);
    bool CompareTag(Tag t) const { return tag == t; }
    bool CompareTag(std::string_view tagName) const;

    int Layer() const { return layer; }
    void SetLayer(int l) { layer = l < 0 ? 0 : (l > 31 ? 31 : l); }

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool value);

    Transform& GetTransform() { return transform; }
    const Transform& GetTransform() const { return transform; }

    GameObject* Parent() const { return parent; }
    const std::vector<GameObject*>& Children() const { return children; }
    GameObject& Root();
    // Keeps the world pose by default; a parent in another scene moves the object to that scene.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    bool IsChildOf(const GameObject& ancestor) const;  // true for itself
    // Place among the parent's children (the user interface draws later siblings in front). Root objects
    // report 0 and ignore moves.
    size_t SiblingIndex() const;
    void SetSiblingIndex(size_t index);  // clamped to the last place
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // A descendant by a '/'-separated path of child names ("Hips/Spine/Chest"), or nullptr.
    GameObject* FindChild(std::string_view path) const;
    // The first descendant (depth first) with that name, or nullptr.
    GameObject* FindDescendant(std::string_view childName) const;

    template <class T, class... A>
    T& AddComponent(A&&... args);

    // Lookups by type match the component's own type, its base classes and its interfaces
    // (ComponentAs: a table read, not a dynamic_cast, after the first lookup of a pair of types).
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components)
            if (T* t = ComponentAs<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components)
            if (T* t = ComponentAs<T>(c.get())) out.push_back(t);
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    // Self first, then descendants depth first; inactive descendants only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (GameObject* c : children) {
            if (!includeInactive && !c->activeSelf) continue;
            if (T* t = c->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        GetComponents(out);
        for (GameObject* c : children) {
            if (!includeInactive && !c->activeSelf) continue;
            c->GetComponentsInChildren(out, includeInactive);
        }
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    // Self, then each ancestor up to the root.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // Calls OnMessage(name, value) on every component of this object; no receiver is required.
    // Nothing happens for an inactive object.
    void SendMessage(std::string_view messageName, const MessageValue& value = {});
    // The same on this object and all its active descendants.
    void BroadcastMessage(std::string_view messageName, const MessageValue& value = {});

    // The template this object was instantiated from ("Characters/Hero"); empty for other objects.
    const std::string& TemplatePath() const { return templatePath; }

    Scene& GetScene() const { return *scene; }
    World& GetWorld() const;
    uint64_t Serial() const { return serial; }
    bool IsDestroyPending() const { return destroyPending; }

private:
    friend class Scene;
    friend class World;
    friend class Transform;
    void Attach(Component* c);

    Scene* scene;
    std::string name;
    std::string templatePath;
    Tag tag;
    int layer = 0;
    bool activeSelf = true;
    bool created = false;  // the creation pass has run for this object
    bool creationQueued = false;
    bool destroyPending = false;
    uint64_t serial = 0;
    GameObject* parent = nullptr;
    std::vector<GameObject*> children;
    std::vector<std::unique_ptr<Component>> components;
    Transform transform{*this};
};

template <class T, class... A>
T& GameObject::AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Engine::Component");
    auto owned = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *owned;
    Component& base = ref;
    base.calls = Detail::CallsOf<T>();
    base.typeId = Detail::ComponentTypeId<T>();
    components.push_back(std::move(owned));
    Attach(&ref);
    return ref;
}

template <class T>
T* Component::GetComponent() const {
    return owner->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return owner->GetComponentInParent<T>();
}

}  // namespace Engine
