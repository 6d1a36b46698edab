#pragma once
// Ordered lists of kinds; the first kind that matches wins. Built once from a WhoIsEntities.
#include "game/core/WhoIsEntities.h"

#include <initializer_list>

namespace App {

struct WhoIsMasks {
    explicit WhoIsMasks(const WhoIsEntities& e);

    // Concatenates masks in list order.
    static WhoIsMask MergeMasks(std::initializer_list<const WhoIsMask*> masks);

    WhoIsMask AllVehicles;            // Vehicle, Bicycle, Gyroboard
    WhoIsMask AllHumans;              // Player, Enemy (collider on the root)
    WhoIsMask AllRagdollableHumans;   // RagdollablePlayer, RagdollableEnemy (root or a ragdoll bone)
    WhoIsMask AllStreetVehicles;      // Bicycle, Gyroboard
    WhoIsMask BulletImpactResolving;  // AllHumans + AllVehicles + RagdollPart, Lamp
    WhoIsMask FiretruckWater;         // AllHumans + AllVehicles + RagdollPart
    WhoIsMask MolotovExplosion;       // AllRagdollableHumans + AllVehicles
    WhoIsMask Flamethrower;           // AllRagdollableHumans + AllVehicles
    WhoIsMask GarageInterior;         // Vehicle, Player
    WhoIsMask AIScanner;              // AllVehicles + Player
};

}  // namespace App
