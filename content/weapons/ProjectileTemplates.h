#pragma once
// Builders of what guns fire and leave behind, shared by the gun templates.
#include <string>

namespace Engine {
class GameObject;
}

namespace Content::Weapons {

// A hit-scan bullet (RayShoot) named `name` dealing `damage`, with the impact scheme and a tracer.
void BuildBullet(Engine::GameObject& root, const std::string& name, int damage);

}  // namespace Content::Weapons
