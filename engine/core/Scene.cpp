/*
 * Creates objects that the scene owns and lists those without a parent, scanning in creation
 * order.
 */
#include "engine/core/Scene.h"

#include "engine/core/World.h"

namespace Engine {

Scene::Scene(World& w, std::string n, int index) : world(&w), name(std::move(n)), buildIndex(index) {}

Scene::~Scene() = default;

GameObject& Scene::CreateObject(std::string objectName, GameObject* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(objectName));
    // Stays valid after the move, since only the owning pointer changes place.
    GameObject& o = *owned;
    objects.push_back(std::move(owned));
    world->ObjectCreated(o);
    // Runs last, once the scene owns the object and the world knows it.
    if (parent) o.SetParent(parent, false);
    return o;
}

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects)
        if (!o->Parent()) out.push_back(o.get());
    return out;
}

}  // namespace Engine
