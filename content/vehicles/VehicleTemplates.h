/*
 * Declares one registrar per vehicle template and the function that runs them all on the same
 * registry. TemplateRegistry is only forward-declared, which is enough for reference parameters,
 * so a file that calls the registry's own methods has to include its full header.
 */
#pragma once
// The vehicle templates, one file each; RegisterVehicleTemplates registers them all.
namespace Engine {
class TemplateRegistry;
}

namespace Content::Vehicles {

void RegisterVehicleTemplates(Engine::TemplateRegistry& templates);

void RegisterSedan(Engine::TemplateRegistry& templates);
void RegisterHatchback(Engine::TemplateRegistry& templates);
void RegisterPickup(Engine::TemplateRegistry& templates);
void RegisterVan(Engine::TemplateRegistry& templates);
void RegisterMotorbike(Engine::TemplateRegistry& templates);
void RegisterSportsCar(Engine::TemplateRegistry& templates);
void RegisterPoliceCar(Engine::TemplateRegistry& templates);
void RegisterTaxi(Engine::TemplateRegistry& templates);
void RegisterAmbulance(Engine::TemplateRegistry& templates);
void RegisterFireTruck(Engine::TemplateRegistry& templates);
void RegisterBicycle(Engine::TemplateRegistry& templates);
void RegisterGyroboard(Engine::TemplateRegistry& templates);

}  // namespace Content::Vehicles
