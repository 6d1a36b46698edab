#include "engine/navigation/NavMeshObstacle.h"

#include "engine/core/World.h"
#include "engine/navigation/NavigationWorld.h"

namespace Engine {

NavMeshObstacle::~NavMeshObstacle() {
    if (nav) nav->Unregister(*this);
}

void NavMeshObstacle::OnEnable() { GetWorld().GetOrAddSystem<NavigationWorld>().Register(*this); }

void NavMeshObstacle::OnDisable() {
    if (nav) nav->Unregister(*this);
}

}  // namespace Engine
