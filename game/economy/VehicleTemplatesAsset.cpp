/*
 * Builds the vehicle catalogue from JSON and looks up its entries by tid. FromJson fills seven
 * groups through ReadIdGroup, which checks path and tid, and two through ReadPlainGroup, which
 * needs only a path. Load goes through the shared asset cache, and Find scans the groups that have
 * a tid.
 */
#include "game/economy/VehicleTemplatesAsset.h"

#include "game/economy/AssetCache.h"
#include "game/economy/StringArrayCodec.h"

namespace App {
namespace {

void ReadIdGroup(const Engine::JsonValue& root, const char* name, std::vector<VehicleTemplateEntry>& out) {
    Engine::ReadRecords(root[name], out, [](const Engine::JsonValue& e, VehicleTemplateEntry& entry) {
        // The tid is read only after the path was read. Returning false refuses the record.
        if (!e["template"].Read(entry.templateRef.path) || !e["tid"].Read(entry.tid)) return false;
        if (entry.templateRef.path.empty()) {
            e["template"].ReportError("expected a template path");
            return false;
        }
        if (entry.tid.empty()) {
            e["tid"].ReportError("expected a non-empty tid");
            return false;
        }
        // Bought vehicles are saved by tid in a string array: refuse one the save could not hold, here,
        // rather than when the garage saves after the money was spent.
        if (!SaveSystem::StringArrayCodec::IsStorableEntry(entry.tid)) {
            e["tid"].ReportError("tid is not valid UTF-8 of at most 255 UTF-16 units");
            return false;
        }
        return true;
    });
}

void ReadPlainGroup(const Engine::JsonValue& root, const char* name, std::vector<Engine::TemplateRef>& out) {
    Engine::ReadRecords(root[name], out, [](const Engine::JsonValue& e, Engine::TemplateRef& ref) {
        if (e.Read(ref.path) && !ref.path.empty()) return true;
        // Reports only an empty string; a value of another type is refused without this message.
        if (ref.path.empty() && e.IsString()) e.ReportError("expected a template path");
        return false;
    });
}

}  // namespace

std::shared_ptr<const VehicleTemplatesAsset> VehicleTemplatesAsset::FromJson(const Engine::JsonValue& root) {
    auto a = std::make_shared<VehicleTemplatesAsset>();
    if (!root.IsObject()) {
        root.ReportError("expected an object");
        // A root that is not an object gives an empty catalogue rather than nullptr, so Find still
        // works and finds nothing.
        return a;
    }
    ReadIdGroup(root, "templates", a->templates);
    ReadIdGroup(root, "bikeTemplates", a->bikeTemplates);
    ReadIdGroup(root, "superSportTemplates", a->superSportTemplates);
    ReadIdGroup(root, "policeTemplates", a->policeTemplates);
    ReadIdGroup(root, "taxiTemplates", a->taxiTemplates);
    ReadIdGroup(root, "ambulanceTemplates", a->ambulanceTemplates);
    ReadIdGroup(root, "firetruckTemplates", a->firetruckTemplates);
    ReadPlainGroup(root, "bicycles", a->bicycles);
    ReadPlainGroup(root, "gyroboards", a->gyroboards);
    return a;
}

std::shared_ptr<const VehicleTemplatesAsset> VehicleTemplatesAsset::Load(std::string_view relativePath) {
    return AssetCache<VehicleTemplatesAsset>::Load(relativePath);
}

const VehicleTemplateEntry* VehicleTemplatesAsset::Find(std::string_view tid) const {
    // The order decides when a tid occurs in two groups: one in both policeTemplates and
    // bikeTemplates gives the police entry. The result points into this asset's vectors, so it
    // must not be kept longer than the asset.
    for (const auto* group : {&templates, &superSportTemplates, &policeTemplates, &bikeTemplates, &taxiTemplates,
                              &ambulanceTemplates, &firetruckTemplates})
        for (const VehicleTemplateEntry& e : *group)
            if (e.tid == tid) return &e;
    return nullptr;
}

}  // namespace App
