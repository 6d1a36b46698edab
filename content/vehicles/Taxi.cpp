// The taxi, with its roof sign.
#include "content/vehicles/VehicleTemplates.h"

#include "content/vehicles/VehicleDef.h"

#include "engine/core/Templates.h"

namespace Content::Vehicles {

void RegisterTaxi(Engine::TemplateRegistry& templates) {
    // An opaque roofColor without lightBar makes BuildVehicle draw the sign: a box 0.9 wide at y =
    // 1.5 * 0.98 + 0.06 = 1.53, slightly behind the middle. With an alpha of 0 no sign would be
    // drawn.
    static const VehicleDef def{.path = "Vehicles/Taxi",
                                .tid = "taxi",
                                .kind = VehicleBodyKind::Car,
                                .size = {1.8f, 1.5f, 4.6f},
                                .mass = 1350.0f,
                                .maxHealth = 1000.0f,
                                .color = {0.95f, 0.8f, 0.1f, 1.0f},
                                .roofColor = {0.95f, 0.95f, 0.95f, 1.0f}};
    templates.Register(def.path, [](Engine::GameObject& root) { BuildVehicle(root, def); });
}

}  // namespace Content::Vehicles
