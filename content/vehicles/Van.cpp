// A delivery van of the street traffic.
#include "content/vehicles/VehicleTemplates.h"

#include "content/vehicles/VehicleDef.h"

#include "engine/core/Templates.h"

namespace Content::Vehicles {

void RegisterVan(Engine::TemplateRegistry& templates) {
    // Door handles follow the width: 2.0 / 2 + 0.45 puts them 1.45 from the centre line. The tid
    // is not empty, so the root also gets a VehicleTemplateId, which vehicles with an empty one go
    // without.
    static const VehicleDef def{.path = "Vehicles/Van",
                                .tid = "van",
                                .kind = VehicleBodyKind::Car,
                                .size = {2.0f, 2.2f, 5.0f},
                                .mass = 2200.0f,
                                .maxHealth = 1300.0f,
                                .color = {0.85f, 0.85f, 0.82f, 1.0f}};
    templates.Register(def.path, [](Engine::GameObject& root) { BuildVehicle(root, def); });
}

}  // namespace Content::Vehicles
