// The police car, with its light bar.
#include "content/vehicles/VehicleTemplates.h"

#include "content/vehicles/VehicleDef.h"

#include "engine/core/Templates.h"

namespace Content::Vehicles {

void RegisterPoliceCar(Engine::TemplateRegistry& templates) {
    // roofColor equals the fixed red of the bar's left half, so both halves show the same red and
    // only their fading tells them apart. Clearing lightBar would drop the siren controller too
    // and draw roofColor as a plain box on the roof.
    static const VehicleDef def{.path = "Vehicles/PoliceCar",
                                .tid = "policecar",
                                .kind = VehicleBodyKind::Car,
                                .size = {1.85f, 1.5f, 4.8f},
                                .mass = 1500.0f,
                                .maxHealth = 1200.0f,
                                .color = {0.1f, 0.12f, 0.3f, 1.0f},
                                .roofColor = {0.9f, 0.1f, 0.1f, 1.0f},
                                .lightBar = true};
    templates.Register(def.path, [](Engine::GameObject& root) { BuildVehicle(root, def); });
}

}  // namespace Content::Vehicles
