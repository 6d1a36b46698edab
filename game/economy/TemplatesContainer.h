#pragma once
// Scene service holding the gun and vehicle catalogues. A scene builder sets the asset paths (or the
// assets themselves); the assets load at creation, or at the first request if that comes earlier.
#include "engine/core/Component.h"
#include "game/economy/GunTemplatesAsset.h"
#include "game/economy/VehicleTemplatesAsset.h"

#include <memory>
#include <string>

namespace App {

class TemplatesContainer : public Engine::Component {
public:
    void OnCreate() override;

    // nullptr (logged) when the asset is not set or failed to load.
    const GunTemplatesAsset* GunTemplates();
    const VehicleTemplatesAsset* VehicleTemplates();

    std::string gunTemplatesPath = "catalogues/gun_templates.json";
    std::string vehicleTemplatesPath = "catalogues/vehicle_templates.json";
    std::shared_ptr<const GunTemplatesAsset> gunTemplates;
    std::shared_ptr<const VehicleTemplatesAsset> vehicleTemplates;

private:
    bool gunTried = false, vehicleTried = false;
};

}  // namespace App
