/*
 * Parses the three template lists of the gun catalogue and offers each as a map keyed by gun type.
 * FromJson validates entries through ReadGroup, and the getters build their maps from the finished
 * lists on first use. Load shares one instance per path, so those maps are shared by all its
 * users.
 */
#include "game/economy/GunTemplatesAsset.h"

#include "game/economy/AssetCache.h"

#include <set>

namespace App {
namespace {

// Leaves out untouched on failure. Unknown is refused even if the name parses to it, so it cannot
// become a key of the maps.
bool ReadGunType(const Engine::JsonValue& v, GunType& out) {
    std::string name;
    if (!v.Read(name)) return false;
    auto t = ParseGunType(name);
    if (!t || *t == GunType::Unknown) {
        v.ReportError("unknown gun type '" + name + "'");
        return false;
    }
    out = *t;
    return true;
}

// Reads one list; extra checks and fills what is specific to the entry type, and its false result
// rejects the entry.
template <class Entry, class Extra>
void ReadGroup(const Engine::JsonValue& root, const char* name, std::vector<Entry>& out, Extra&& extra) {
    std::set<GunType> seen;
    Engine::ReadRecords(root[name], out, [&](const Engine::JsonValue& e, Entry& entry) {
        // The template is read only after the gun type is accepted, so a bad type does not add a
        // second error for the same entry.
        if (!ReadGunType(e["gunType"], entry.gunType) || !e["template"].Read(entry.templateRef.path)) return false;
        if (!extra(e, entry)) return false;
        // Runs after the other checks, so a rejected entry does not claim its type. A duplicate is
        // reported but still accepted into the list; Sorted drops it later.
        if (!seen.insert(entry.gunType).second)
            e["gunType"].ReportError("a second entry for gun type '" + std::string(GunTypeName(entry.gunType)) + "'");
        return true;
    });
}

// The map is a snapshot: changes to the list after the first call do not reach it. Two Grenade
// entries with templates A and B stay in the list, but the map holds only A, because emplace
// ignores an existing key.
template <class Map, class Entries, class Value>
const Map& Sorted(std::optional<Map>& cache, const Entries& entries, Value&& value) {
    if (!cache) {
        cache.emplace();
        for (const auto& e : entries) cache->emplace(e.gunType, value(e));  // keeps the first of a type
    }
    return *cache;
}

}  // namespace

std::shared_ptr<const GunTemplatesAsset> GunTemplatesAsset::FromJson(const Engine::JsonValue& root) {
    auto a = std::make_shared<GunTemplatesAsset>();
    if (!root.IsObject()) {
        root.ReportError("expected an object");
        return a;
    }
    auto none = [](const Engine::JsonValue&, GunTemplateEntry&) { return true; };
    ReadGroup(root, "weaponLauncherTemplates", a->weaponLauncherTemplates, none);
    ReadGroup(root, "collectableGunLoadTemplates", a->collectableGunLoadTemplates, none);
    // Only grenade kinds are accepted here, and the icon is read once the kind is known to fit.
    ReadGroup(root, "grenadeTemplates", a->grenadeTemplates, [](const Engine::JsonValue& e, GrenadeTemplateEntry& g) {
        if (!IsGrenadeKind(g.gunType)) {
            e["gunType"].ReportError("expected Grenade or Molotov");
            return false;
        }
        g.icon = e["icon"].String();
        return true;
    });
    return a;
}

std::shared_ptr<const GunTemplatesAsset> GunTemplatesAsset::Load(std::string_view relativePath) {
    return AssetCache<GunTemplatesAsset>::Load(relativePath);
}

const GunTemplatesAsset::TemplateMap& GunTemplatesAsset::GetSortedWeaponLauncherTemplates() const {
    return Sorted(sortedLaunchers, weaponLauncherTemplates, [](const GunTemplateEntry& e) { return e.templateRef; });
}

const GunTemplatesAsset::TemplateMap& GunTemplatesAsset::GetSortedCollectableGunLoadTemplates() const {
    return Sorted(sortedPickups, collectableGunLoadTemplates, [](const GunTemplateEntry& e) { return e.templateRef; });
}

const GunTemplatesAsset::GrenadeMap& GunTemplatesAsset::GetSortedGrenadeTemplates() const {
    return Sorted(sortedGrenades, grenadeTemplates, [](const GrenadeTemplateEntry& e) { return e; });
}

}  // namespace App
