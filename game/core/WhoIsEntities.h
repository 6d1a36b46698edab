#pragma once
// The nine entity kinds. "Enemy" is the tag of every non-player person, hostile or not.
#include "game/core/WhoIsItemDefinition.h"

namespace App {

struct WhoIsEntities {
    WhoIsItemDefinition Player{"Player", "", true};
    WhoIsItemDefinition Enemy{"Enemy", "", true};
    WhoIsItemDefinition RagdollablePlayer{"Player", "RagdollPart", true};
    WhoIsItemDefinition RagdollableEnemy{"Enemy", "RagdollPart", true};
    WhoIsItemDefinition RagdollPart{"RagdollPart", "", true};
    WhoIsItemDefinition Vehicle{"Vehicle", "VehicleCollider", true};
    WhoIsItemDefinition Gyroboard{"Gyroboard", "GyroboardCollider", false};
    WhoIsItemDefinition Bicycle{"Bicycle", "BicycleCollider", false};
    WhoIsItemDefinition Lamp{"Lamp", "", true};
};

}  // namespace App
