/*
 * Passes one registry to each per-template registrar in turn; a new vehicle's registrar has to be
 * declared in the header and called here to join the set.
 */
#include "content/vehicles/VehicleTemplates.h"

namespace Content::Vehicles {

void RegisterVehicleTemplates(Engine::TemplateRegistry& templates) {
    RegisterSedan(templates);
    RegisterHatchback(templates);
    RegisterPickup(templates);
    RegisterVan(templates);
    RegisterMotorbike(templates);
    RegisterSportsCar(templates);
    RegisterPoliceCar(templates);
    RegisterTaxi(templates);
    RegisterAmbulance(templates);
    RegisterFireTruck(templates);
    RegisterBicycle(templates);
    RegisterGyroboard(templates);
}

}  // namespace Content::Vehicles
