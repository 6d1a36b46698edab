// A saloon car, the commonest car of the street traffic.
#include "content/vehicles/VehicleTemplates.h"

#include "content/vehicles/VehicleDef.h"

#include "engine/core/Templates.h"

namespace Content::Vehicles {

void RegisterSedan(Engine::TemplateRegistry& templates) {
    // The nose probe sits at the smaller of 0.7 and half the height: 1.45 / 2 = 0.725, so 0.7 is
    // used, at z = 2.25 - 0.3 = 1.95, just inside the front of the collider.
    static const VehicleDef def{.path = "Vehicles/Sedan",
                                .tid = "sedan",
                                .kind = VehicleBodyKind::Car,
                                .size = {1.8f, 1.45f, 4.5f},
                                .mass = 1300.0f,
                                .maxHealth = 1000.0f,
                                .color = {0.65f, 0.1f, 0.12f, 1.0f}};
    templates.Register(def.path, [](Engine::GameObject& root) { BuildVehicle(root, def); });
}

}  // namespace Content::Vehicles
