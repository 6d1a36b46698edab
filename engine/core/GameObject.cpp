/*
 * Keeps the object tree consistent and tells the world when a change affects activity, scene or
 * components. Parent pointers and child lists mirror each other, and SetParent is where both are
 * changed together. Whether an object is active is not cached but worked out by walking up the
 * parents, so code that alters a flag or a link first records the old answer and passes it to
 * World::ActivationChanged. Lookups and messages walk down the same child lists, in sibling order.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <algorithm>

namespace Engine {

GameObject::GameObject(Scene& s, std::string n) : scene(&s), name(std::move(n)) {}

GameObject::~GameObject() = default;

World& GameObject::GetWorld() const { return scene->GetWorld(); }

// An undefined name leaves the current tag in place.
bool GameObject::SetTag(std::string_view tagName) {
    auto t = Tag::Find(tagName);
    if (!t) {
        Log::Error("Tag: {} is not defined.", tagName);
        return false;
    }
    tag = *t;
    return true;
}

// An undefined name simply compares as false, without the log entry that SetTag makes.
bool GameObject::CompareTag(std::string_view tagName) const {
    auto t = Tag::Find(tagName);
    return t && *t == tag;
}

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent)
        if (!o->activeSelf) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (activeSelf == value) return;
    // Must be read before the flag changes, because the world needs the earlier state to tell
    // whether anything really switched. Under an inactive parent it is false before and after.
    bool was = ActiveInHierarchy();
    activeSelf = value;
    GetWorld().ActivationChanged(*this, was);
}

GameObject& GameObject::Root() {
    GameObject* o = this;
    while (o->parent) o = o->parent;
    return *o;
}

// An object counts as a child of itself here, which is how SetParent also refuses to make an
// object its own parent.
bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* o = this; o; o = o->parent)
        if (o == &ancestor) return true;
    return false;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent) return;
    if (newParent && newParent->IsChildOf(*this)) {
        Log::Error("Cannot parent '{}' under its own descendant '{}'.", name, newParent->name);
        return;
    }
    bool was = ActiveInHierarchy();
    // The world pose is read while the old parent is still linked; after the switch the same local
    // values would give a different pose.
    Vec3 pos = transform.Position();
    Quat rot = transform.Rotation();
    if (parent) std::erase(parent->children, this);
    parent = newParent;
    if (parent) parent->children.push_back(this);
    // Passing null as the parent leaves the object in its present scene.
    if (parent && parent->scene != scene) GetWorld().MoveSubtree(*this, *parent->scene);
    // The cached world values still come from the old parent and have to be recomputed, even when
    // the local values are kept.
    transform.MarkDirty();
    if (worldPositionStays) transform.SetPositionAndRotation(pos, rot);
    GetWorld().ActivationChanged(*this, was);
}

size_t GameObject::SiblingIndex() const {
    if (!parent) return 0;
    const auto& kids = parent->children;
    return static_cast<size_t>(std::find(kids.begin(), kids.end(), this) - kids.begin());
}

// The index counts positions after the object has been taken out: with A, B, C, moving A to 1
// gives B, A, C. Larger values mean the end.
void GameObject::SetSiblingIndex(size_t index) {
    if (!parent) return;
    auto& kids = parent->children;
    std::erase(kids, this);
    if (index > kids.size()) index = kids.size();
    kids.insert(kids.begin() + static_cast<ptrdiff_t>(index), this);
}

void GameObject::SetAsLastSibling() {
    // The size is one too many once the object is removed, and the clamp in SetSiblingIndex brings
    // it down to the last place.
    if (parent) SetSiblingIndex(parent->children.size());
}

// Follows one name per level, as in "rig/arm/hand", and returns this object for an empty path. It
// takes the first child that matches and does not try a second one of the same name if the rest of
// the path fails there.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (GameObject* c : cur->children)
            if (c->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

// Searches depth first, so a match deep below the first child is found before the second child
// itself. This object's own name is not tested.
GameObject* GameObject::FindDescendant(std::string_view childName) const {
    for (GameObject* c : children) {
        if (c->name == childName) return c;
        if (GameObject* d = c->FindDescendant(childName)) return d;
    }
    return nullptr;
}

void GameObject::SendMessage(std::string_view messageName, const MessageValue& value) {
    if (!ActiveInHierarchy()) return;
    // Index loop: a receiver may add components.
    for (size_t i = 0; i < components.size(); ++i)
        if (components[i]->Handles(ComponentCall::Message)) components[i]->OnMessage(messageName, value);
}

void GameObject::BroadcastMessage(std::string_view messageName, const MessageValue& value) {
    if (!ActiveInHierarchy()) return;
    SendMessage(messageName, value);
    // Works on a copy because a receiver may reparent objects, which would change the list during
    // the loop. Inactive children drop the message themselves.
    std::vector<GameObject*> kids = children;
    for (GameObject* c : kids) c->BroadcastMessage(messageName, value);
}

void GameObject::Attach(Component* c) {
    // The owner is set first so that the component already knows its object when the world handles
    // the addition.
    c->owner = this;
    GetWorld().ComponentAdded(*this, *c);
}

}  // namespace Engine
