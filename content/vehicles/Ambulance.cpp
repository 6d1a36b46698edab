// The ambulance, with its light bar.
#include "content/vehicles/VehicleTemplates.h"

#include "content/vehicles/VehicleDef.h"

#include "engine/core/Templates.h"

namespace Content::Vehicles {

void RegisterAmbulance(Engine::TemplateRegistry& templates) {
    // It is static because the template's lambda uses def by name without capturing it. With
    // lightBar set, roofColor paints no roof box: BuildCar gives it to the bar's right half, and
    // as the left is fixed red, both halves are red here.
    static const VehicleDef def{.path = "Vehicles/Ambulance",
                                .tid = "ambulance",
                                .kind = VehicleBodyKind::Car,
                                .size = {2.1f, 2.5f, 5.6f},
                                .mass = 2800.0f,
                                .maxHealth = 1400.0f,
                                .color = {0.95f, 0.95f, 0.95f, 1.0f},
                                .roofColor = {0.9f, 0.1f, 0.1f, 1.0f},
                                .lightBar = true};
    templates.Register(def.path, [](Engine::GameObject& root) { BuildVehicle(root, def); });
}

}  // namespace Content::Vehicles
