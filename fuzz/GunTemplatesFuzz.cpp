// The gun catalogue: a damaged document keeps only well-formed entries, and the sorted views hold no more
// than the lists they sort.
#include "FuzzSupport.h"

#include "engine/core/Json.h"
#include "game/economy/GunTemplatesAsset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Quiet();
    const Engine::JsonDocument doc = Engine::JsonDocument::Parse(Fuzz::Text(data, size), "gun_templates.json");
    const auto a = App::GunTemplatesAsset::FromJson(doc.Root());
    FUZZ_CHECK(a != nullptr);
    for (const auto* group : {&a->weaponLauncherTemplates, &a->collectableGunLoadTemplates})
        for (const App::GunTemplateEntry& e : *group) FUZZ_CHECK(e.gunType != App::GunType::Unknown);
    FUZZ_CHECK(a->GetSortedWeaponLauncherTemplates().size() <= a->weaponLauncherTemplates.size());
    FUZZ_CHECK(a->GetSortedCollectableGunLoadTemplates().size() <= a->collectableGunLoadTemplates.size());
    FUZZ_CHECK(a->GetSortedGrenadeTemplates().size() <= a->grenadeTemplates.size());
    return 0;
}
