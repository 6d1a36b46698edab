#pragma once
// The crosshair on its own canvas (a cross of four bars, anchored a little above the middle) and the
// object tagged "VirtualTarget" that follows the world point under it.
namespace Engine {
class Scene;
}

namespace Content::Scenes {

void PlaceCrossHair(Engine::Scene& scene);

}  // namespace Content::Scenes
