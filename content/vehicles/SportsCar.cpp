// The fast sports car, rare in the traffic.
#include "content/vehicles/VehicleTemplates.h"

#include "content/vehicles/VehicleDef.h"

#include "engine/core/Templates.h"

namespace Content::Vehicles {

void RegisterSportsCar(Engine::TemplateRegistry& templates) {
    // This body is low enough to lower the nose probe: half of 1.2 is 0.6, below the usual cap of
    // 0.7. A still lower height would bring the rays nearer the kerbs they are meant to pass over.
    static const VehicleDef def{.path = "Vehicles/SportsCar",
                                .tid = "sportscar",
                                .kind = VehicleBodyKind::Car,
                                .size = {1.95f, 1.2f, 4.5f},
                                .mass = 1400.0f,
                                .maxHealth = 1000.0f,
                                .color = {0.95f, 0.75f, 0.05f, 1.0f}};
    templates.Register(def.path, [](Engine::GameObject& root) { BuildVehicle(root, def); });
}

}  // namespace Content::Vehicles
