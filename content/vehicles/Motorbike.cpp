// A motorbike of the traffic.
#include "content/vehicles/VehicleTemplates.h"

#include "content/vehicles/VehicleDef.h"

#include "engine/core/Templates.h"

namespace Content::Vehicles {

void RegisterMotorbike(Engine::TemplateRegistry& templates) {
    // This kind never reaches BuildCar, so it gets a body, health and a root collider but no wheel
    // colliders or VehicleController. Its two wheels are only drawn, 0.62 across, at z = 1.05 -
    // 0.31 = 0.74 and at -0.74.
    static const VehicleDef def{.path = "Vehicles/Motorbike",
                                .tid = "motorbike",
                                .kind = VehicleBodyKind::Motorbike,
                                .size = {0.7f, 1.1f, 2.1f},
                                .mass = 220.0f,
                                .maxHealth = 500.0f,
                                .color = {0.1f, 0.1f, 0.12f, 1.0f}};
    templates.Register(def.path, [](Engine::GameObject& root) { BuildVehicle(root, def); });
}

}  // namespace Content::Vehicles
