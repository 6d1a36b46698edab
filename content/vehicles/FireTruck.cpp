// The fire truck, with its light bar.
#include "content/vehicles/VehicleTemplates.h"

#include "content/vehicles/VehicleDef.h"

#include "engine/core/Templates.h"

namespace Content::Vehicles {

void RegisterFireTruck(Engine::TemplateRegistry& templates) {
    // The light bar's right half takes the blue roofColor, while its left half is fixed red in
    // BuildCar, so the two fade between red and blue.
    static const VehicleDef def{.path = "Vehicles/FireTruck",
                                .tid = "firetruck",
                                .kind = VehicleBodyKind::Car,
                                .size = {2.5f, 3.0f, 8.0f},
                                .mass = 9000.0f,
                                .maxHealth = 2000.0f,
                                .color = {0.8f, 0.08f, 0.06f, 1.0f},
                                .roofColor = {0.2f, 0.3f, 0.95f, 1.0f},
                                .lightBar = true};
    // BuildVehicle scales the forces by mass when the template is built: 9000 kg gives a brake
    // torque of 36000 and a handbrake torque of 180000.
    templates.Register(def.path, [](Engine::GameObject& root) { BuildVehicle(root, def); });
}

}  // namespace Content::Vehicles
