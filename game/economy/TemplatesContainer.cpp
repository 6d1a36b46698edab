/*
 * Loads each catalogue through its getter, whether OnCreate or an earlier request calls it first.
 * The returned pointers are owned by the container's shared pointers.
 */
#include "game/economy/TemplatesContainer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace App {

void TemplatesContainer::OnCreate() {
    GunTemplates();
    VehicleTemplates();
}

const GunTemplatesAsset* TemplatesContainer::GunTemplates() {
    if (!gunTemplates && !gunTried) {
        // Set before loading, so a failed load is tried and logged once; later calls just return
        // nullptr. An asset assigned beforehand skips the load altogether.
        gunTried = true;
        if (!gunTemplatesPath.empty()) gunTemplates = GunTemplatesAsset::Load(gunTemplatesPath);
        if (!gunTemplates) Engine::Log::Error("TemplatesContainer on '{}' has no gun templates.", Owner().Name());
    }
    return gunTemplates.get();
}

const VehicleTemplatesAsset* TemplatesContainer::VehicleTemplates() {
    if (!vehicleTemplates && !vehicleTried) {
        vehicleTried = true;
        if (!vehicleTemplatesPath.empty()) vehicleTemplates = VehicleTemplatesAsset::Load(vehicleTemplatesPath);
        if (!vehicleTemplates)
            Engine::Log::Error("TemplatesContainer on '{}' has no vehicle templates.", Owner().Name());
    }
    return vehicleTemplates.get();
}

}  // namespace App
