/*
 * Builds the kind lists by joining smaller ones; the lists hold pointers only, so the
 * WhoIsEntities passed in must outlive them.
 */
#include "game/core/WhoIsMasks.h"

namespace App {

// Order is kept and duplicates are not removed.
WhoIsMask WhoIsMasks::MergeMasks(std::initializer_list<const WhoIsMask*> masks) {
    size_t n = 0;
    for (const WhoIsMask* m : masks) n += m->size();
    WhoIsMask out;
    out.reserve(n);
    for (const WhoIsMask* m : masks) out.insert(out.end(), m->begin(), m->end());
    return out;
}

WhoIsMasks::WhoIsMasks(const WhoIsEntities& e)
    : AllVehicles{&e.Vehicle, &e.Bicycle, &e.Gyroboard},
      AllHumans{&e.Player, &e.Enemy},
      AllRagdollableHumans{&e.RagdollablePlayer, &e.RagdollableEnemy},
      AllStreetVehicles{&e.Bicycle, &e.Gyroboard},
      GarageInterior{&e.Vehicle, &e.Player} {
    const WhoIsMask ragdollAndLamp{&e.RagdollPart, &e.Lamp};
    const WhoIsMask ragdoll{&e.RagdollPart};
    const WhoIsMask player{&e.Player};
    // Gives 2 + 3 + 2 = 7 kinds, tried from Player to Lamp. The local masks may go out of scope
    // afterwards, as their pointers are copied.
    BulletImpactResolving = MergeMasks({&AllHumans, &AllVehicles, &ragdollAndLamp});
    FiretruckWater = MergeMasks({&AllHumans, &AllVehicles, &ragdoll});
    MolotovExplosion = MergeMasks({&AllRagdollableHumans, &AllVehicles});
    Flamethrower = MergeMasks({&AllRagdollableHumans, &AllVehicles});
    AIScanner = MergeMasks({&AllVehicles, &player});
}

}  // namespace App
