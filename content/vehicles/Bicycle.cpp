// A bicycle that pedestrians ride (no template id: the garage never stores one).
#include "content/vehicles/VehicleTemplates.h"

#include "content/vehicles/VehicleDef.h"

#include "engine/core/Templates.h"

namespace Content::Vehicles {

void RegisterBicycle(Engine::TemplateRegistry& templates) {
    static const VehicleDef def{.path = "Vehicles/Bicycle",
                                .tid = "",  // street vehicles have no id
                                .kind = VehicleBodyKind::Bicycle,
                                .size = {0.5f, 1.05f, 1.75f},
                                .mass = 15.0f,
                                .maxHealth = 300.0f,
                                .color = {0.2f, 0.6f, 0.3f, 1.0f}};
    templates.Register(def.path, [](Engine::GameObject& root) { BuildVehicle(root, def); });
}

}  // namespace Content::Vehicles
