#pragma once
// The gun catalogue (assets/catalogues/gun_templates.json): one launcher template and one gun-load pick-up
// template per gun type, and one throwable template per grenade kind. The gun type of each entry is the
// one its template's IWeapon / CollectableGunLoad / WeaponInfo reports.
#include "engine/core/Json.h"
#include "engine/core/Templates.h"
#include "game/core/GunType.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace App {

struct GunTemplateEntry {
    GunType gunType = GunType::Unknown;
    Engine::TemplateRef templateRef;
};

// A throwable of the catalogue, as its template's WeaponInfo describes it.
struct GrenadeTemplateEntry {
    GunType gunType = GunType::Grenade;
    Engine::TemplateRef templateRef;
    std::string icon;  // image asset path for the HUD's grenade bar
};

class GunTemplatesAsset {
public:
    using TemplateMap = std::map<GunType, Engine::TemplateRef>;
    using GrenadeMap = std::map<GunType, GrenadeTemplateEntry>;

    static std::shared_ptr<const GunTemplatesAsset> FromJson(const Engine::JsonValue& root);
    static std::shared_ptr<const GunTemplatesAsset> Load(std::string_view relativePath);

    // Dictionaries keyed by gun type, built on the first call and then returned as the same object. A
    // second entry of one gun type is an authoring error: it is reported when the asset loads and the
    // dictionary keeps the first.
    const TemplateMap& GetSortedWeaponLauncherTemplates() const;
    const TemplateMap& GetSortedCollectableGunLoadTemplates() const;
    const GrenadeMap& GetSortedGrenadeTemplates() const;

    std::vector<GunTemplateEntry> weaponLauncherTemplates;
    std::vector<GunTemplateEntry> collectableGunLoadTemplates;
    std::vector<GrenadeTemplateEntry> grenadeTemplates;

private:
    mutable std::optional<TemplateMap> sortedLaunchers;
    mutable std::optional<TemplateMap> sortedPickups;
    mutable std::optional<GrenadeMap> sortedGrenades;
};

}  // namespace App
