// The vehicle catalogue: a damaged document keeps only entries with an id and a template, each found by
// its id, and every id fits the save's string array.
#include "FuzzSupport.h"

#include "engine/core/Json.h"
#include "game/economy/StringArrayCodec.h"
#include "game/economy/VehicleTemplatesAsset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Quiet();
    const Engine::JsonDocument doc = Engine::JsonDocument::Parse(Fuzz::Text(data, size), "vehicle_templates.json");
    const auto a = App::VehicleTemplatesAsset::FromJson(doc.Root());
    FUZZ_CHECK(a != nullptr);
    for (const auto* group : {&a->templates, &a->bikeTemplates, &a->superSportTemplates, &a->policeTemplates,
                              &a->taxiTemplates, &a->ambulanceTemplates, &a->firetruckTemplates})
        for (const App::VehicleTemplateEntry& e : *group) {
            FUZZ_CHECK(!e.tid.empty() && !e.templateRef.path.empty());
            FUZZ_CHECK(a->Find(e.tid) != nullptr);
            FUZZ_CHECK(App::SaveSystem::StringArrayCodec::IsStorableEntry(e.tid));
        }
    for (const auto* plain : {&a->bicycles, &a->gyroboards})
        for (const auto& r : *plain) FUZZ_CHECK(r.IsSet());
    return 0;
}
