/*
 * Tests the economy's JSON catalogues, mostly by parsing a small inline document, passing its root
 * to an asset's FromJson and checking the loaded fields and the logged errors. Bad input is
 * expected to cost one entry or give a fallback value, with an error to show for it, so a log
 * capture has to be open before the asset is built. The last two tests use asset paths instead:
 * one loads the shipped files, the other has a component load its catalogues.
 */
#include "game/economy/AudioClipsAsset.h"
#include "game/economy/GameConfigAsset.h"
#include "game/economy/GunTemplatesAsset.h"
#include "game/economy/TemplatesContainer.h"
#include "game/economy/VehicleTemplatesAsset.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace App;
using Engine::JsonDocument;
using Engine::LogCapture;
using Engine::LogLevel;

namespace {

JsonDocument Parse(std::string_view text) { return JsonDocument::Parse(text, "test.json"); }

}  // namespace

// The same id appears in several groups, so the path that comes back shows which group was
// searched first. For "cop" both policeTemplates[1] and bikeTemplates[0] match, and Cars/Police2
// is returned.
TEST(VehicleTemplatesAsset, FindSearchesTheSevenIdGroupsInOrder) {
    JsonDocument doc = Parse(R"({
      "templates": [{"template": "Cars/Sedan", "tid": "shared"}, {"template": "Cars/Sedan2", "tid": "shared"}],
      "policeTemplates": [{"template": "Cars/Police", "tid": "shared"}, {"template": "Cars/Police2", "tid": "cop"}],
      "bikeTemplates": [{"template": "Bikes/Moto", "tid": "cop"}],
      "firetruckTemplates": [{"template": "Cars/Fire", "tid": "fire"}],
      "bicycles": ["Bikes/Bicycle"], "gyroboards": ["Boards/Gyro"]
    })");
    auto a = VehicleTemplatesAsset::FromJson(doc.Root());
    struct Case {
        const char* tid;
        const char* path;  // nullptr = not found
    };
    const Case cases[] = {
        {"shared", "Cars/Sedan"},  // ordinary cars before police cars, first in array order
        {"cop", "Cars/Police2"},   // police before motorbikes
        {"fire", "Cars/Fire"},
        {"Fire", nullptr},           // case-sensitive
        {"Bikes/Bicycle", nullptr},  // bicycles and gyroboards are never searched
        {"", nullptr},
    };
    for (const Case& c : cases) {
        const VehicleTemplateEntry* e = a->Find(c.tid);
        if (!c.path) EXPECT_EQ(e, nullptr) << c.tid;
        else {
            ASSERT_NE(e, nullptr) << c.tid;
            EXPECT_EQ(e->templateRef.path, c.path);
        }
    }
    EXPECT_EQ(a->bicycles.size(), 1u);
}

// Entry 0 has no tid and is dropped while entry 1 survives, leaving one template. The index in the
// message is the position in the JSON array, not in the loaded list. A group of the wrong type
// logs its own error and does not stop the others from loading.
TEST(VehicleTemplatesAsset, BadEntriesAreReportedWithTheirPath) {
    LogCapture log;
    JsonDocument doc = Parse(R"({"templates": [{"template": "Cars/Sedan"}, {"template": "Cars/A", "tid": "a"}],
                                 "taxiTemplates": 5})");
    auto a = VehicleTemplatesAsset::FromJson(doc.Root());
    EXPECT_EQ(a->templates.size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "test.json: /templates/0/tid"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "test.json: /taxiTemplates: expected an array"));
}

// The limit is tested from both sides: 255 characters load unchanged and 256 drop the entry. A
// garage stores a tid as a string, so an id that is too long has to fail here rather than when the
// garage is saved.
TEST(VehicleTemplatesAsset, TidsTheSaveCannotHoldAreRefusedWhenTheCatalogueLoads) {
    LogCapture log;
    const std::string longest(255, 'x'), tooLong(256, 'x');
    JsonDocument doc = Parse("{\"templates\": [{\"template\": \"Cars/A\", \"tid\": \"" + longest +
                             "\"}, {\"template\": \"Cars/B\", \"tid\": \"" + tooLong + "\"}]}");
    auto a = VehicleTemplatesAsset::FromJson(doc.Root());
    ASSERT_EQ(a->templates.size(), 1u);
    EXPECT_EQ(a->templates[0].tid, longest);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "test.json: /templates/1/tid"));
}

// Each list holds one bad row: the second Pistol launcher is skipped, so three rows give two
// entries, the unknown Bazooka leaves one pickup, and Pistol is refused as a grenade, leaving
// Molotov.
TEST(GunTemplatesAsset, SortedLookupsAreBuiltOnceAndKeepTheFirstOfAType) {
    LogCapture log;
    JsonDocument doc = Parse(R"({
      "weaponLauncherTemplates": [{"gunType": "Pistol", "template": "W/Pistol"}, {"gunType": "Rpg", "template": "W/Rpg"},
                                  {"gunType": "Pistol", "template": "W/Pistol2"}],
      "collectableGunLoadTemplates": [{"gunType": "Qk47", "template": "P/Qk47"}, {"gunType": "Bazooka", "template": "P/B"}],
      "grenadeTemplates": [{"gunType": "Molotov", "template": "W/Molotov", "icon": "icons/m.png"},
                           {"gunType": "Pistol", "template": "W/NotThrown"}]
    })");
    auto a = GunTemplatesAsset::FromJson(doc.Root());
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "/weaponLauncherTemplates/2/gunType: a second entry for gun type 'Pistol'"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "/collectableGunLoadTemplates/1/gunType: unknown gun type 'Bazooka'"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "/grenadeTemplates/1/gunType: expected Grenade or Molotov"));

    const auto& launchers = a->GetSortedWeaponLauncherTemplates();
    // Equal addresses show that the second call handed back the same map instead of building
    // another.
    EXPECT_EQ(&launchers, &a->GetSortedWeaponLauncherTemplates());
    EXPECT_EQ(launchers.size(), 2u);
    EXPECT_EQ(launchers.at(GunType::Pistol).path, "W/Pistol");
    const auto& pickups = a->GetSortedCollectableGunLoadTemplates();
    EXPECT_EQ(&pickups, &a->GetSortedCollectableGunLoadTemplates());
    EXPECT_EQ(pickups.size(), 1u);
    const auto& grenades = a->GetSortedGrenadeTemplates();
    EXPECT_EQ(&grenades, &a->GetSortedGrenadeTemplates());
    ASSERT_EQ(grenades.size(), 1u);
    EXPECT_EQ(grenades.at(GunType::Molotov).icon, "icons/m.png");
}

// An unknown title and a percentage of 130 are two separate errors, giving Unspecified and 100. A
// minimum of 50 over a maximum of 10 raises the maximum to 50 with one error. An array as the root
// gives one error and the defaults. Fields that are simply absent add no error.
TEST(GameConfigAsset, ValuesAreValidatedAndClamped) {
    struct Case {
        const char* json;
        GameTitle title;
        int percent, minMoney, maxMoney;
        int errors;
    };
    const Case cases[] = {
        {R"({"title": "Tallow", "killMoneyPercentage": 30, "minKillMoney": 5, "maxKillMoney": 20})", GameTitle::Tallow,
         30, 5, 20, 0},
        {R"({"title": "Nobody", "killMoneyPercentage": 130})", GameTitle::Unspecified, 100, 0, 0, 2},
        {R"({"minKillMoney": 50, "maxKillMoney": 10})", GameTitle::Unspecified, 0, 50, 50, 1},
        {R"([1, 2])", GameTitle::Unspecified, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        LogCapture log;
        JsonDocument doc = Parse(c.json);
        auto a = GameConfigAsset::FromJson(doc.Root());
        EXPECT_EQ(a->title, c.title) << c.json;
        EXPECT_EQ(a->killMoneyPercentage, c.percent) << c.json;
        EXPECT_EQ(a->minKillMoney, c.minMoney) << c.json;
        EXPECT_EQ(a->maxKillMoney, c.maxMoney) << c.json;
        EXPECT_EQ(log.Count(LogLevel::Error), c.errors) << c.json;
    }
}

TEST(AudioClipsAsset, RandomClipCoversTheListAndASingleClipAlwaysWins) {
    JsonDocument one = Parse(R"({"clips": ["a.wav"]})");
    auto single = AudioClipsAsset::FromJson(one.Root());
    Engine::Random random(7);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(single->GetRandomClip(random), "a.wav");

    JsonDocument three = Parse(R"({"clips": ["a.wav", "b.wav", "c.wav"]})");
    auto many = AudioClipsAsset::FromJson(three.Root());
    std::map<std::string, int> seen;
    for (int i = 0; i < 300; ++i) ++seen[many->GetRandomClip(random)];
    EXPECT_EQ(seen.size(), 3u);
    // An even spread of 300 draws would give each clip about 100, so more than 60 leaves room for
    // chance yet fails if a clip is rarely drawn.
    for (auto& [clip, n] : seen) EXPECT_GT(n, 60) << clip;

    LogCapture log;
    JsonDocument none = Parse(R"({"clips": []})");
    auto empty = AudioClipsAsset::FromJson(none.Root());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "expected at least one clip"));
    // An empty list still yields an asset, and drawing from it returns an empty string rather than
    // indexing past the end.
    EXPECT_EQ(empty->GetRandomClip(random), "");
}

TEST(Catalogues, ShippedAssetsLoadCleanAndCoverEveryGun) {
    LogCapture log;
    auto guns = GunTemplatesAsset::Load("catalogues/gun_templates.json");
    auto vehicles = VehicleTemplatesAsset::Load("catalogues/vehicle_templates.json");
    auto config = GameConfigAsset::Load("config/game_config.json");
    auto yells = AudioClipsAsset::Load("catalogues/burning_yells.json");
    ASSERT_TRUE(guns && vehicles && config && yells);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(GunTemplatesAsset::Load("catalogues/gun_templates.json"), guns) << "one shared instance per path";
    // Throwables need an entry only in the grenade map, while other guns need both a launcher and
    // a pickup. A new gun type that the shipped catalogue does not cover fails here. Value 0 is
    // left out of the check.
    for (int v = 1; v < GunTypeCount; ++v) {
        const auto t = static_cast<GunType>(v);
        if (IsGrenadeKind(t)) EXPECT_TRUE(guns->GetSortedGrenadeTemplates().contains(t)) << GunTypeName(t);
        else {
            EXPECT_TRUE(guns->GetSortedWeaponLauncherTemplates().contains(t)) << GunTypeName(t);
            EXPECT_TRUE(guns->GetSortedCollectableGunLoadTemplates().contains(t)) << GunTypeName(t);
        }
    }
    EXPECT_NE(vehicles->Find("taxi"), nullptr);
    EXPECT_FALSE(vehicles->bicycles.empty());
    EXPECT_FALSE(vehicles->gyroboards.empty());
}

TEST(TemplatesContainer, MissingAssetIsReportedOnce) {
    Engine::World world;
    auto& c = world.CreateObject("Templates").AddComponent<TemplatesContainer>();
    // The path is replaced before the first tick, and the capture opens before that tick too, so
    // the failed load is logged where the test can see it.
    c.gunTemplatesPath = "catalogues/does_not_exist.json";
    LogCapture log;
    world.Tick(1.0f / 60.0f);
    EXPECT_EQ(c.GunTemplates(), nullptr);
    EXPECT_NE(c.VehicleTemplates(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "TemplatesContainer on 'Templates' has no gun templates."));
    // The count is taken after the first request, so the comparison below shows that asking again
    // for the missing asset logs nothing more.
    const int errors = log.Count(LogLevel::Error);
    c.GunTemplates();
    EXPECT_EQ(log.Count(LogLevel::Error), errors);
}
