#pragma once
// The scene services of the playable city, created before anything that looks them up: the WhoIs
// initialiser (first, so the entity kinds exist before any classification), the game configuration and
// the template catalogues, the save entities loaded from the preference store, the template pool and the
// three character pools (empty until people are placed under them), and the crime manager with the
// city's star thresholds.
namespace Engine {
class Scene;
}

namespace Content::Scenes {

void BuildCityServices(Engine::Scene& scene);

}  // namespace Content::Scenes
