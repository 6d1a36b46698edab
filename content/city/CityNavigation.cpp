/*
 * Takes the navmesh out of the world's NavigationWorld on destruction, if the world has that
 * system.
 */
#include "content/city/CityNavigation.h"

#include "engine/core/World.h"
#include "engine/navigation/NavigationWorld.h"

namespace Content::City {

void CityNavigation::OnDestroy() {
    if (auto* nav = GetWorld().GetSystem<Engine::NavigationWorld>()) nav->SetNavMesh(nullptr);
}

}  // namespace Content::City
