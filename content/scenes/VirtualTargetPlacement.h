#pragma once
// The object tagged "VirtualTarget" that follows the world point under the crosshair (the shared GUI's
// element tagged "CrossHair"); guns turn to it before each shot.
namespace Engine {
class Scene;
}

namespace Content::Scenes {

void PlaceVirtualTarget(Engine::Scene& scene);

}  // namespace Content::Scenes
