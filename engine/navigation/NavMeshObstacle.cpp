/*
 * Ties an obstacle's registration with the navigation system to its being enabled, and unregisters
 * on destruction too; Unregister clears nav, so whichever comes second does nothing.
 */
#include "engine/navigation/NavMeshObstacle.h"

#include "engine/core/StateHasher.h"
#include "engine/core/World.h"
#include "engine/navigation/NavigationWorld.h"

namespace Engine {

NavMeshObstacle::~NavMeshObstacle() {
    if (nav) nav->Unregister(*this);
}

void NavMeshObstacle::HashState(StateHasher& h) const {
    h.Add(carving);
    h.Add(IsCarved());
    h.Add(static_cast<int>(proxies.size()));
}

void NavMeshObstacle::OnEnable() { GetWorld().GetOrAddSystem<NavigationWorld>().Register(*this); }

void NavMeshObstacle::OnDisable() {
    if (nav) nav->Unregister(*this);
}

}  // namespace Engine
