// Every entry of the gun and vehicle catalogues names a registered template that carries what its kind
// needs: launchers a gun of the entry's type, pick-ups the load of that type, throwables their
// WeaponInfo, vehicles their tid, and the street vehicles the collider layout WhoIs classifies.
#include "content/ContentRegistry.h"

#include "game/core/Tags.h"
#include "game/core/WhoIs.h"
#include "game/economy/GunTemplatesAsset.h"
#include "game/economy/VehicleTemplateId.h"
#include "game/economy/VehicleTemplatesAsset.h"
#include "game/player/CollectableGunLoad.h"
#include "game/player/IWeapon.h"
#include "game/player/WeaponInfo.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

#include <gtest/gtest.h>

namespace {

// A world with the full content registered, plus an inactive parent for the built copies. Each
// test makes its own, so copies from one test cannot turn up in the other. The pointers Build
// returns are good only while this struct lives, since the objects belong to its world.
struct Catalogues {
    Engine::World world;
    Engine::GameObject* holder = nullptr;
    Catalogues() {
        Content::RegisterAllContent(world);
        holder = &world.CreateObject("Holder");
        holder->SetActive(false);  // copies built under it run none of their logic
    }
    // An unregistered path records a failure and gives null instead of ending the test, so the
    // callers skip that entry and go on to check the rest of the catalogue.
    Engine::GameObject* Build(const std::string& path) {
        EXPECT_TRUE(world.Templates().Has(path)) << path << " is not registered";
        return world.Templates().Has(path) ? world.Instantiate(path, holder) : nullptr;
    }
    // Matches with dynamic_cast, so an interface such as IWeapon can be asked for without knowing
    // the concrete weapon. It gives the first match in component order and null when there is
    // none.
    template <class T>
    static T* Find(Engine::GameObject& o) {
        for (const auto& c : o.Components())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
};

}  // namespace

TEST(CatalogueTemplates, EveryGunEntryResolvesToATemplateOfItsType) {
    Catalogues c;
    auto guns = App::GunTemplatesAsset::Load("catalogues/gun_templates.json");
    ASSERT_TRUE(guns);
    // The count is fixed, so a launcher added to or dropped from the catalogue must be matched
    // here. Without it a missing entry would go unnoticed, since the loop checks only those that
    // are there.
    EXPECT_EQ(guns->weaponLauncherTemplates.size(), 9u);
    for (const auto& e : guns->weaponLauncherTemplates) {
        Engine::GameObject* o = c.Build(e.templateRef.path);
        if (!o) continue;
        auto* weapon = Catalogues::Find<App::Weapons::IWeapon>(*o);
        // The flamethrower is a model without a weapon until its own comes; the inventory skips it.
        if (e.gunType == App::GunType::Flamethrower) {
            EXPECT_EQ(weapon, nullptr) << e.templateRef.path;
            continue;
        }
        // ASSERT leaves the whole test, not just this round of the loop: it guards the
        // dereferences below, and the entries after a failing one stay unchecked.
        ASSERT_NE(weapon, nullptr) << e.templateRef.path;
        EXPECT_EQ(weapon->GetGunType(), e.gunType) << e.templateRef.path;
        EXPECT_GT(weapon->GetAmmo(), 0) << "a full gun as the shop sells it";
        EXPECT_FALSE(weapon->GetGunName().empty());
    }
    for (const auto& e : guns->collectableGunLoadTemplates) {
        Engine::GameObject* o = c.Build(e.templateRef.path);
        if (!o) continue;
        EXPECT_TRUE(o->CompareTag(App::Tags::GunLoad)) << e.templateRef.path;
        auto* load = o->GetComponent<App::Weapons::CollectableGunLoad>();
        ASSERT_NE(load, nullptr) << e.templateRef.path;
        EXPECT_EQ(load->gunLoad.gunType, e.gunType) << e.templateRef.path;
        EXPECT_GT(load->gunLoad.GetTotalAmmo(), 0);
    }
    ASSERT_EQ(guns->grenadeTemplates.size(), 2u);
    for (const auto& e : guns->grenadeTemplates) {
        Engine::GameObject* o = c.Build(e.templateRef.path);
        if (!o) continue;
        auto* info = o->GetComponent<App::Weapons::WeaponInfo>();
        ASSERT_NE(info, nullptr) << e.templateRef.path;
        EXPECT_EQ(info->gunType, e.gunType);
        EXPECT_EQ(info->icon, e.icon);
    }
}

TEST(CatalogueTemplates, EveryVehicleEntryResolvesToATemplateWithItsIdAndKind) {
    Catalogues c;
    // The kinds compared further down come from WhoIs::E(), so WhoIs is set up before the first
    // use.
    App::WhoIs::Initialize();
    auto vehicles = App::VehicleTemplatesAsset::Load("catalogues/vehicle_templates.json");
    ASSERT_TRUE(vehicles);
    // The groups point into `vehicles`, which has to outlive them. Each group gets the same
    // checks, so a further list of the same entry type needs only another pointer here.
    const std::vector<App::VehicleTemplateEntry>* groups[] = {
        &vehicles->templates,         &vehicles->bikeTemplates, &vehicles->superSportTemplates,
        &vehicles->policeTemplates,   &vehicles->taxiTemplates, &vehicles->ambulanceTemplates,
        &vehicles->firetruckTemplates};
    for (const auto* group : groups) {
        EXPECT_FALSE(group->empty()) << "the spawner draws from every group";
        for (const auto& e : *group) {
            Engine::GameObject* o = c.Build(e.templateRef.path);
            if (!o) continue;
            auto* id = o->GetComponent<App::VehicleTemplateId>();
            ASSERT_NE(id, nullptr) << e.templateRef.path;
            EXPECT_EQ(id->tid, e.tid);
            EXPECT_TRUE(o->CompareTag(App::Tags::Vehicle)) << e.templateRef.path;
            auto* collider = o->GetComponent<Engine::Collider>();
            ASSERT_NE(collider, nullptr);
            EXPECT_TRUE(App::WhoIs::Compare(*collider, App::WhoIs::E().Vehicle)) << e.templateRef.path;
        }
    }
    // Pairs each list of street vehicles with the kind its collider must be classified as. Both
    // members are references, so nothing is copied.
    struct Street {
        const std::vector<Engine::TemplateRef>& refs;
        const App::WhoIsItemDefinition& kind;
    } streets[] = {{vehicles->bicycles, App::WhoIs::E().Bicycle}, {vehicles->gyroboards, App::WhoIs::E().Gyroboard}};
    for (const Street& s : streets) {
        ASSERT_FALSE(s.refs.empty());
        for (const auto& ref : s.refs) {
            Engine::GameObject* o = c.Build(ref.path);
            if (!o) continue;
            EXPECT_EQ(o->GetComponent<App::VehicleTemplateId>(), nullptr) << "street vehicles have no id";
            // The vehicles above are asked for a collider on their root; these carry it on a
            // child, so the search goes through the hierarchy, and only the first collider found
            // is classified.
            auto colliders = o->GetComponentsInChildren<Engine::Collider>(true);
            ASSERT_FALSE(colliders.empty()) << ref.path;
            EXPECT_NE(&colliders[0]->Owner(), o) << "the collider sits on a child";
            EXPECT_TRUE(App::WhoIs::Compare(*colliders[0], s.kind)) << ref.path;
        }
    }
}
