// A small hatchback of the street traffic.
#include "content/vehicles/VehicleTemplates.h"

#include "content/vehicles/VehicleDef.h"

#include "engine/core/Templates.h"

namespace Content::Vehicles {

void RegisterHatchback(Engine::TemplateRegistry& templates) {
    // The camera distance is 1.2 times the length but at least 5: here 3.9 * 1.2 = 4.68, so the
    // floor of 5 applies.
    static const VehicleDef def{.path = "Vehicles/Hatchback",
                                .tid = "hatchback",
                                .kind = VehicleBodyKind::Car,
                                .size = {1.7f, 1.5f, 3.9f},
                                .mass = 1100.0f,
                                .maxHealth = 900.0f,
                                .color = {0.2f, 0.45f, 0.75f, 1.0f}};
    // The lambda can name def without a capture only because def is static; a plain local would
    // not compile here.
    templates.Register(def.path, [](Engine::GameObject& root) { BuildVehicle(root, def); });
}

}  // namespace Content::Vehicles
