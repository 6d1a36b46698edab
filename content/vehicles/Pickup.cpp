// A pick-up truck of the street traffic.
#include "content/vehicles/VehicleTemplates.h"

#include "content/vehicles/VehicleDef.h"

#include "engine/core/Templates.h"

namespace Content::Vehicles {

void RegisterPickup(Engine::TemplateRegistry& templates) {
    // Size also places the wheels: x = 1.9 / 2 - 0.125 = 0.825 to each side and z = 5.2 * 0.33 =
    // 1.716 to front and rear. Changing the width or length therefore moves the wheel colliders as
    // well as the body.
    static const VehicleDef def{.path = "Vehicles/Pickup",
                                .tid = "pickup",
                                .kind = VehicleBodyKind::Car,
                                .size = {1.9f, 1.75f, 5.2f},
                                .mass = 1900.0f,
                                .maxHealth = 1200.0f,
                                .color = {0.3f, 0.35f, 0.3f, 1.0f}};
    templates.Register(def.path, [](Engine::GameObject& root) { BuildVehicle(root, def); });
}

}  // namespace Content::Vehicles
