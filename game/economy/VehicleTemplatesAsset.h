#pragma once
// The vehicle catalogue (assets/catalogues/vehicle_templates.json). The first seven groups hold vehicle
// templates with an identity ("tid", the value of the template's VehicleTemplateId); bicycles and
// gyroboards are plain templates.
#include "engine/core/Json.h"
#include "engine/core/Templates.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace App {

struct VehicleTemplateEntry {
    Engine::TemplateRef templateRef;
    std::string tid;
};

class VehicleTemplatesAsset {
public:
    static std::shared_ptr<const VehicleTemplatesAsset> FromJson(const Engine::JsonValue& root);
    static std::shared_ptr<const VehicleTemplatesAsset> Load(std::string_view relativePath);

    // The first entry whose tid equals `tid` (ordinal), searching templates, superSportTemplates,
    // policeTemplates, bikeTemplates, taxiTemplates, ambulanceTemplates, firetruckTemplates in that order;
    // nullptr when none has it. Bicycles and gyroboards are never searched.
    const VehicleTemplateEntry* Find(std::string_view tid) const;

    std::vector<VehicleTemplateEntry> templates;            // ordinary cars
    std::vector<VehicleTemplateEntry> bikeTemplates;        // motorbikes
    std::vector<VehicleTemplateEntry> superSportTemplates;  // sports cars
    std::vector<VehicleTemplateEntry> policeTemplates;
    std::vector<VehicleTemplateEntry> taxiTemplates;
    std::vector<VehicleTemplateEntry> ambulanceTemplates;
    std::vector<VehicleTemplateEntry> firetruckTemplates;
    std::vector<Engine::TemplateRef> bicycles;
    std::vector<Engine::TemplateRef> gyroboards;
};

}  // namespace App
