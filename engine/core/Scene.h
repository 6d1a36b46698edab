#pragma once
// A scene owns its objects (in creation order). The world holds the active scene and a persistent scene
// for objects that survive scene loads.
#include "engine/core/GameObject.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class World;

class Scene {
public:
    Scene(World& world, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name; }
    int BuildIndex() const { return buildIndex; }  // -1 when not from the scene list
    World& GetWorld() const { return *world; }

    // The new object's creation calls run at the next creation pass (the end of the builder that is
    // running, or the start of the next frame).
    GameObject& CreateObject(std::string objectName, GameObject* parent = nullptr);

    std::vector<GameObject*> RootObjects() const;
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects; }
    size_t ObjectCount() const { return objects.size(); }

private:
    friend class World;
    friend class GameObject;
    World* world;
    std::string name;
    int buildIndex;
    std::vector<std::unique_ptr<GameObject>> objects;
};

}  // namespace Engine
