#pragma once
// The registry of scene services: any component of which the scene holds exactly one active instance.
// Nothing registers itself; the first request for a type asks the world for an active instance of it
// (or a subtype) and caches the answer, a none included, until the scene is replaced. The cache belongs
// to the scene that holds the marker object "ServiceLocatorHelper"; once the marker is gone (its scene
// unloaded, or another world made current) the next call rebuilds the cache and the player model.
// Main thread only.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <memory>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace App {

namespace Player {
class PlayerModel;
}

class ServiceLocator {
public:
    template <class T>
    static T* Get(bool showError = true) {
        static_assert(std::is_base_of_v<Engine::Component, T>, "services are components");
        return Engine::ComponentAs<T>(Lookup(typeid(T), showError, &FindTyped<T>));
    }
    // The untyped form matches an instance of exactly `type` (not a subtype).
    static Engine::Component* Get(const std::type_info& type, bool showError = true);

    // One active object with the tag, or nullptr; an undefined tag counts as not found. Not cached.
    static Engine::GameObject* GetSceneObject(std::string_view tag, bool showError = true);
    // Every active object with the tag; empty when none or the tag is undefined. Not cached.
    static std::vector<Engine::GameObject*> GetSceneObjects(std::string_view tag);

    // The root player model of the current scene, built from the object tagged "Player". The pointer
    // stays valid for as long as a caller keeps it, also after a scene change replaced it.
    static std::shared_ptr<Player::PlayerModel> GetPlayerModel();

    static void Init();

    // Number of types cached for the current scene (for tests and dumps).
    static size_t CachedCount();

private:
    using Finder = Engine::Component* (*)(const Engine::World&);
    template <class T>
    static Engine::Component* FindTyped(const Engine::World& world) {
        return world.FindObjectOfType<T>();
    }
    static Engine::Component* Lookup(const std::type_info& type, bool showError, Finder find);
    static void EnsureInitialized();
};

}  // namespace App
