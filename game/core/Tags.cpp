/*
 * Registers the game's tag names with the engine in one pass.
 */
#include "game/core/Tags.h"

#include "engine/core/Tag.h"

namespace App {

void Tags::DefineAll() {
    // The list is kept by hand, so a tag constant added to the header must be added here too. The
    // constants' values are registered, not their identifiers: Coin defines "coin" and GUI defines
    // "gui". Some names, such as "Vehicle", are also defined by the WhoIs kinds, so Define has to
    // accept a name it already knows.
    for (const char* name : {Player,
                             Enemy,
                             Skeleton,
                             MainCamera,
                             CrossHair,
                             VirtualTarget,
                             GunLoad,
                             Vehicle,
                             VehicleCollider,
                             Bicycle,
                             BicycleCollider,
                             Gyroboard,
                             GyroboardCollider,
                             HandleTrigger,
                             HeliGroundCollider,
                             Money,
                             HealBox,
                             Armor,
                             Coin,
                             HospitalSpawnPosition,
                             PoliceSpawnPosition,
                             PlayerInitPosition,
                             GUI,
                             MusicPlayer,
                             PromptParent,
                             RagdollPart,
                             Lamp,
                             NotClimb})
        Engine::Tag::Define(name);
}

}  // namespace App
