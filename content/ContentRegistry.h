#pragma once
// Everything the content provides, registered in one place at start-up: the templates into the world's
// registry, the scenes into the scene list, the state-dump contributors and the animation behaviours.
// Call once per world before loading a scene; calling again re-registers the same builders.
namespace Engine {
class World;
}

namespace Content {

void RegisterAllContent(Engine::World& world);

}  // namespace Content
