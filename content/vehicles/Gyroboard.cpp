// A gyroboard that pedestrians ride (no template id).
#include "content/vehicles/VehicleTemplates.h"

#include "content/vehicles/VehicleDef.h"

#include "engine/core/Templates.h"

namespace Content::Vehicles {

void RegisterGyroboard(Engine::TemplateRegistry& templates) {
    static const VehicleDef def{.path = "Vehicles/Gyroboard",
                                .tid = "",  // street vehicles have no id
                                .kind = VehicleBodyKind::Gyroboard,
                                .size = {0.65f, 0.25f, 0.3f},
                                .mass = 11.0f,
                                .maxHealth = 300.0f,
                                .color = {0.15f, 0.15f, 0.2f, 1.0f}};
    templates.Register(def.path, [](Engine::GameObject& root) { BuildVehicle(root, def); });
}

}  // namespace Content::Vehicles
