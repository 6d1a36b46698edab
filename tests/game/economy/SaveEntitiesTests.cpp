// The save tree against a store laid out exactly as earlier installs left it.
#include "game/economy/ConfigContainer.h"
#include "game/economy/GameConfigAsset.h"
#include "game/economy/SaveCommands.h"
#include "game/economy/SaveEntities.h"

#include "engine/core/Log.h"
#include "engine/core/StateDump.h"
#include "engine/core/World.h"
#include "engine/platform/PreferenceStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <variant>

using namespace App::SaveSystem;
using App::GunType;
using Engine::LogCapture;
using Engine::LogLevel;
using Engine::PreferenceKind;
using Engine::PreferenceStore;

namespace {

using Value = std::variant<int, float, std::string>;
using Snapshot = std::map<std::string, Value>;

// Copies the store into a map for comparing before and after. Value keeps the stored kind, so an
// int 1 and a float 1 compare as different even though the numbers agree.
Snapshot Take(const PreferenceStore& s) {
    Snapshot out;
    for (const std::string& k : s.Keys()) {
        switch (s.KindOf(k)) {
            case PreferenceKind::Int: out[k] = s.GetInt(k); break;
            case PreferenceKind::Float: out[k] = s.GetFloat(k); break;
            case PreferenceKind::String: out[k] = s.GetString(k); break;
            case PreferenceKind::None: break;
        }
    }
    return out;
}

// Builds a scene whose configuration names `title` and whose SaveEntities reads `store`.
struct SaveScene {
    Engine::World world;
    SaveEntities* saves = nullptr;

    // The order of steps matters: the configuration is created first and the store is set before
    // the tick, because the tick runs the initial load. The scene keeps only a pointer to the
    // store, so the store must outlive it, and the tests declare it first. Without a configuration
    // the title argument is ignored.
    SaveScene(PreferenceStore& store, App::GameTitle title, bool withConfig = true) {
        if (withConfig) {
            auto config = std::make_shared<App::GameConfigAsset>();
            config->title = title;
            world.CreateObject("Config").AddComponent<App::ConfigContainer>().gameConfig = config;
        }
        saves = &world.CreateObject("Saves").AddComponent<SaveEntities>();
        saves->store = &store;
        world.Tick(1.0f / 60.0f);
    }
};

// Equals PlayerRootKey for Tallow plus the entity name. A scene built with another title uses a
// different root and sees none of the values stored under this one.
const char* const P = "SaveRootTallow>playerSave";

// Stores values under keys spelled out here, so the expected layout does not come from the code
// under test. Nested entities are joined with > and the param follows a bar, as in
// SaveRootTallow>playerSave>garage1|Param:prefabTid. Sixteen player params are set and the rest
// are left out, which exercises the defaults.
void FillTallowFixture(PreferenceStore& s) {
    auto key = [](const std::string& entity, const char* param) { return entity + "|Param:" + param; };
    const std::string player = P;
    s.SetInt(key(player, "score"), 1234);
    s.SetInt(key(player, "characterIndex"), 2);
    s.SetInt(key(player, "colorIndex"), 1);
    s.SetFloat(key(player, "armor"), 0.5f);
    // The header gives UTF-16 lengths, 7 for shirt_红 and 5 for hat plus the emoji, which counts as
    // two units. The payload has no separators, so the lengths alone decide where the first item
    // ends.
    s.SetString(key(player, "buyedClothes"), "AwcF|shirt_红hat\U0001F600");
    s.SetString(key(player, "wearedClothes"), "AwI=|衬衫");
    s.SetInt(key(player + ">garage1", "vehicleInside"), 1);
    s.SetString(key(player + ">garage1", "prefabTid"), "taxi");
    s.SetInt(key(player + ">garage2", "vehicleInside"), 0);
    s.SetInt(key(player + ">Gun@Pistol", "buyed"), 2);
    s.SetInt(key(player + ">Gun@Pistol", "ammo"), 7);
    s.SetInt(key(player + ">Gun@Pistol", "ammoReserve"), 48);
    s.SetInt(key(player + ">Gun@Rpg", "buyed"), -1);
    s.SetInt(key(player + ">Gun@Rpg", "ammo"), 1);
    s.SetInt(key(player + ">Gun@Molotov", "buyed"), 0);
    s.SetInt(key(player + ">Gun@Grenade", "ammo"), 3);
    s.SetFloat("SaveRoot>settingsSave|Param:screenSensitivyX", 0.5f);
    s.SetFloat("SaveRoot>settingsSave|Param:screenSensitivyY", 0.25f);
    // Another edition's data and unrelated keys that must stay out of this save.
    s.SetInt("SaveRoot>playerSave|Param:score", 99);
    s.SetInt("Quality", 2);
}

}  // namespace

TEST(SaveEntities, CompatibilityFixtureLoadsToTheExpectedEntities) {
    PreferenceStore store;
    FillTallowFixture(store);
    LogCapture log;
    SaveScene scene(store, App::GameTitle::Tallow);
    // The capture opens before the scene, so this covers the whole load. Garages 0 and 3 and
    // several guns have no keys at all, and missing params are expected to fall back to defaults
    // without an error.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    PlayerSaveEntity& p = scene.saves->PlayerSave();

    EXPECT_EQ(p.EntityKey(), "SaveRootTallow>playerSave");
    EXPECT_EQ(p.score, 1234) << "the plain root's 99 is another edition's";
    EXPECT_EQ(p.characterIndex, 2);
    EXPECT_EQ(p.colorIndex, 1);
    EXPECT_FLOAT_EQ(p.armor, 0.5f);
    EXPECT_EQ(p.buyedClothes.Items(), (std::vector<std::string>{"shirt_红", "hat\U0001F600"}));
    EXPECT_EQ(p.wearedClothes.Items(), (std::vector<std::string>{"衬衫"}));

    EXPECT_FALSE(p.Garage(0).vehicleInside);
    EXPECT_TRUE(p.Garage(1).vehicleInside);
    EXPECT_EQ(p.Garage(1).templateTid, "taxi");
    EXPECT_EQ(p.Garage(1).EntityKey(), "SaveRootTallow>playerSave>garage1");

    struct GunCase {
        GunType type;
        bool buyed;
        int ammo, reserve;
    };
    const GunCase guns[] = {
        {GunType::Pistol, true, 7, 48},    // "buyed" 2 reads as owned
        {GunType::Rpg, false, 1, 0},       // -1 reads as not owned
        {GunType::Revolver, false, 0, 0},  // missing: guns are not owned
        {GunType::Grenade, true, 3, 0},    // missing "buyed": throwables are owned
        {GunType::Molotov, false, 0, 0},   // stored 0 wins over the default
    };
    for (const GunCase& g : guns) {
        GunSaveEntity* e = p.GetGunSave(g.type);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->buyed, g.buyed) << App::GunTypeName(g.type);
        EXPECT_EQ(e->ammo, g.ammo) << App::GunTypeName(g.type);
        EXPECT_EQ(e->ammoReserve, g.reserve) << App::GunTypeName(g.type);
        // The gun's name is part of its key, so renaming a gun type would leave its stored
        // ownership and ammo behind under the old key.
        EXPECT_EQ(e->EntityKey(), std::string(P) + ">Gun@" + std::string(App::GunTypeName(g.type)));
    }

    SettingsSaveEntity& st = scene.saves->SettingsSave();
    EXPECT_EQ(st.EntityKey(), "SaveRoot>settingsSave") << "settings carry no edition suffix";
    EXPECT_FLOAT_EQ(st.screenSensitivyX, 0.5f);
    EXPECT_FLOAT_EQ(st.screenSensitivyY, 0.25f);
}

// Loading and then saving must not lose or change stored data, including keys outside this save
// such as Quality and the plain root's score. The first snapshot is taken before the scene exists,
// so a change made while loading would show up as well.
TEST(SaveEntities, SavingWritesBackTheSameValues) {
    PreferenceStore store;
    FillTallowFixture(store);
    const Snapshot before = Take(store);
    SaveScene scene(store, App::GameTitle::Tallow);
    scene.saves->PlayerSave().Save(true);
    scene.saves->SettingsSave().Save(true);
    const Snapshot after = Take(store);

    const std::string pistolBuyed = std::string(P) + ">Gun@Pistol|Param:buyed";
    const std::string rpgBuyed = std::string(P) + ">Gun@Rpg|Param:buyed";
    for (const auto& [key, value] : before) {
        ASSERT_TRUE(after.contains(key)) << key;
        if (key == pistolBuyed || key == rpgBuyed) continue;  // bools are written back as 1 / 0
        EXPECT_EQ(after.at(key), value) << key;
    }
    EXPECT_EQ(after.at(pistolBuyed), Value(1));
    EXPECT_EQ(after.at(rpgBuyed), Value(0));
    // What was missing is now written with the loaded defaults, in the stored kinds.
    EXPECT_EQ(after.at(std::string(P) + ">Gun@Grenade|Param:buyed"), Value(1));
    EXPECT_EQ(after.at(std::string(P) + ">garage3|Param:prefabTid"), Value(std::string()));
    EXPECT_EQ(after.at(std::string(P) + ">garage0|Param:vehicleInside"), Value(0));
    // The 47 are 6 on the player, 2 on each of 4 garages and 3 on each of 11 guns: 6 + 8 + 33. The
    // fixture's 20 keys therefore grow by 31 to 51. A new param changes this total here and in the
    // tests further down.
    EXPECT_EQ(after.size(), before.size() + (47 - 16)) << "the fixture held 16 of the player's 47 params";
}

TEST(SaveEntities, FreshStoreGivesTheDefaults) {
    PreferenceStore store;
    SaveScene scene(store, App::GameTitle::Unspecified);
    PlayerSaveEntity& p = scene.saves->PlayerSave();
    EXPECT_EQ(p.EntityKey(), "SaveRoot>playerSave");
    EXPECT_EQ(p.score, 0);
    EXPECT_EQ(p.characterIndex, 0);
    EXPECT_EQ(p.colorIndex, 0);
    EXPECT_EQ(p.armor, 0.0f);
    EXPECT_TRUE(p.buyedClothes.Empty());
    EXPECT_TRUE(p.wearedClothes.Empty());
    for (int i = 0; i < PlayerSaveEntity::GarageCount; ++i) {
        EXPECT_FALSE(p.Garage(i).vehicleInside);
        EXPECT_EQ(p.Garage(i).templateTid, "");
    }
    ASSERT_EQ(p.Guns().size(), 11u);
    for (const auto& [type, gun] : p.Guns()) {
        const bool throwable = type == GunType::Grenade || type == GunType::Molotov;
        EXPECT_EQ(gun->buyed, throwable) << App::GunTypeName(type);
        EXPECT_EQ(gun->IsGrenade, throwable);
        EXPECT_EQ(gun->ammo, 0);
        EXPECT_EQ(gun->ammoReserve, 0);
    }
    EXPECT_FLOAT_EQ(scene.saves->SettingsSave().screenSensitivyX, 0.38f);
    EXPECT_FLOAT_EQ(scene.saves->SettingsSave().screenSensitivyY, 0.38f);
    EXPECT_TRUE(store.Keys().empty()) << "loading writes nothing";
}

// The gun entries exist as soon as the entity is constructed, before any Load. Unknown has no
// entry, so asking for it logs an error and returns null, which callers have to allow for.
TEST(SaveEntities, GunEntriesEnumerateInInventoryOrder) {
    PreferenceStore store;
    PlayerSaveEntity p("SaveRoot", "playerSave", store);
    std::vector<std::string> names;
    for (const auto& [type, gun] : p.Guns()) names.emplace_back(App::GunTypeName(type));
    EXPECT_EQ(names, (std::vector<std::string>{"Pistol", "Revolver", "Cq16", "Qk47", "Carbine", "Shotgun", "Minigun",
                                               "Rpg", "Flamethrower", "Grenade", "Molotov"}));
    LogCapture log;
    EXPECT_EQ(p.GetGunSave(GunType::Unknown), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Gun type 'Unknown' is unsupported."));
}

// Two titles get a root of their own and the other three share the plain one, so those three use
// the same player save. Settings stay on the plain root, which is why the sensitivity written
// under Tallow shows up under Varro while the score of 500 does not.
TEST(SaveEntities, EditionsKeepTheirOwnPlayerRoots) {
    EXPECT_EQ(SaveEntities::PlayerRootKey(App::GameTitle::Tallow), "SaveRootTallow");
    EXPECT_EQ(SaveEntities::PlayerRootKey(App::GameTitle::Brassik), "SaveRootBrassik");
    for (auto t : {App::GameTitle::Unspecified, App::GameTitle::Varro, App::GameTitle::Kelpie})
        EXPECT_EQ(SaveEntities::PlayerRootKey(t), "SaveRoot");

    PreferenceStore store;
    {
        SaveScene tallow(store, App::GameTitle::Tallow);
        tallow.saves->PlayerSave().score = 500;
        tallow.saves->PlayerSave().Save(true);
        tallow.saves->SettingsSave().screenSensitivyX = 0.9f;
        tallow.saves->SettingsSave().Save(true);
    }
    SaveScene varro(store, App::GameTitle::Varro);
    EXPECT_EQ(varro.saves->PlayerSave().score, 0);
    EXPECT_FLOAT_EQ(varro.saves->SettingsSave().screenSensitivyX, 0.9f) << "settings are shared";
    EXPECT_EQ(store.GetInt("SaveRootTallow>playerSave|Param:score"), 500);
}

// The title cannot reach the save without a ConfigContainer, so the player falls back to the plain
// root. A Tallow player would then see a different save, which is why the failed lookup has to be
// logged.
TEST(SaveEntities, MissingConfigurationIsAnErrorNotASilentSwitch) {
    PreferenceStore store;
    LogCapture log;
    SaveScene scene(store, App::GameTitle::Tallow, false);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Service 'ConfigContainer' was not found."));
    EXPECT_EQ(scene.saves->PlayerSave().EntityKey(), "SaveRoot>playerSave");
}

// PlayerSave() initialises on demand, so it works before the first tick as long as the store is
// already set. Getting the same pointer after the tick shows that the entity was not replaced,
// which would have left early pointing at the wrong one.
TEST(SaveEntities, RequestBeforeCreationInitialisesOnce) {
    PreferenceStore store;
    store.SetInt("SaveRoot>playerSave|Param:score", 42);
    Engine::World world;
    auto& saves = world.CreateObject("Saves").AddComponent<SaveEntities>();
    saves.store = &store;
    LogCapture log;
    PlayerSaveEntity* early = &saves.PlayerSave();
    EXPECT_EQ(early->score, 42);
    world.Tick(1.0f / 60.0f);  // creation call: Init does not run again
    EXPECT_EQ(&saves.PlayerSave(), early);
}

TEST(SaveEntities, SaveWithoutChildrenWritesSixParamsAndRaisesOnlyThePlayersEvent) {
    PreferenceStore store;
    PlayerSaveEntity p("SaveRoot", "playerSave", store);
    p.Load();
    std::vector<std::string> saved;
    Engine::Connection cp = p.OnSave.Connect([&](AbstractSaveEntity& e) { saved.push_back(e.EntityKey()); });
    Engine::Connection cg =
        p.GetGunSave(GunType::Pistol)->OnSave.Connect([&](AbstractSaveEntity& e) { saved.push_back(e.EntityKey()); });
    // Brings the pending count to zero, so the six counted next come from Save alone.
    store.Commit();
    p.Save(false);
    EXPECT_EQ(store.PendingChanges(), 6);
    EXPECT_EQ(saved, std::vector<std::string>{"SaveRoot>playerSave"});
    EXPECT_FALSE(store.HasKey("SaveRoot>playerSave>Gun@Pistol|Param:buyed"));
    // An empty set is stored as a header with no lengths followed by the bar, because a completely
    // empty text would decode as corrupt.
    EXPECT_EQ(store.GetString("SaveRoot>playerSave|Param:buyedClothes"), "Aw==|");

    saved.clear();
    p.Save(true);
    EXPECT_EQ(saved, (std::vector<std::string>{"SaveRoot>playerSave>Gun@Pistol", "SaveRoot>playerSave"}))
        << "children raise their own events first, the player last";
}

// Handlers are connected in a scrambled order, with the player first and garage 3 ahead of garage
// 0, so the recorded sequence comes from the order in which Load walks the tree. Since the
// player's event is raised last, its handlers can rely on the garages and guns being loaded.
TEST(SaveEntities, LoadRaisesChildEventsInOrderThenThePlayers) {
    PreferenceStore store;
    PlayerSaveEntity p("SaveRoot", "playerSave", store);
    std::vector<std::string> loaded;
    std::vector<Engine::Connection> cs;
    auto record = [&](AbstractSaveEntity& e) { loaded.push_back(e.EntityKey()); };
    cs.push_back(p.OnLoad.Connect(record));
    cs.push_back(p.Garage(3).OnLoad.Connect(record));
    cs.push_back(p.Garage(0).OnLoad.Connect(record));
    cs.push_back(p.GetGunSave(GunType::Molotov)->OnLoad.Connect(record));
    cs.push_back(p.GetGunSave(GunType::Pistol)->OnLoad.Connect(record));
    p.Load();
    EXPECT_EQ(loaded, (std::vector<std::string>{"SaveRoot>playerSave>garage0", "SaveRoot>playerSave>garage3",
                                                "SaveRoot>playerSave>Gun@Pistol", "SaveRoot>playerSave>Gun@Molotov",
                                                "SaveRoot>playerSave"}));
}

// One entry that cannot be encoded makes the whole set fail, so its key keeps the text of the
// earlier save. The failure is limited to that param: score is still written as 77.
TEST(SaveEntities, BadClothesSetKeepsTheStoredValueAndTheRestIsWritten) {
    PreferenceStore store;
    PlayerSaveEntity p("SaveRoot", "playerSave", store);
    p.Load();
    p.buyedClothes.Add("hat");
    p.Save(false);
    const std::string stored = store.GetString("SaveRoot>playerSave|Param:buyedClothes");
    EXPECT_EQ(stored, "AwM=|hat");

    p.buyedClothes.Add(std::string(256, 'z'));
    p.score = 77;
    LogCapture log;
    p.Save(false);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Strings cannot be longer than 255 characters when setting "
                             "SaveRoot>playerSave|Param:buyedClothes"));
    EXPECT_EQ(store.GetString("SaveRoot>playerSave|Param:buyedClothes"), stored);
    EXPECT_EQ(store.GetInt("SaveRoot>playerSave|Param:score"), 77);
}

// The two texts fail in different ways: Aw|x has its bar at position 2, too early for a whole
// Base64 group, while BwEC|ABC has a readable header with another type, so each gets its own
// message. Loading only reads, so the damaged text is still stored afterwards.
TEST(SaveEntities, CorruptClothesReadEmptyAndStayStoredUntilTheNextSave) {
    PreferenceStore store;
    store.SetString("SaveRoot>playerSave|Param:buyedClothes", "Aw|x");
    store.SetString("SaveRoot>playerSave|Param:wearedClothes", "BwEC|ABC");
    LogCapture log;
    PlayerSaveEntity p("SaveRoot", "playerSave", store);
    p.Load();
    EXPECT_TRUE(p.buyedClothes.Empty());
    EXPECT_TRUE(p.wearedClothes.Empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Corrupt preference file for SaveRoot>playerSave|Param:buyedClothes"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SaveRoot>playerSave|Param:wearedClothes is not a string array"));
    EXPECT_EQ(store.GetString("SaveRoot>playerSave|Param:buyedClothes"), "Aw|x");
}

// Quality shows that Delete removes only the entity's own keys: 47 params plus that one make 48,
// and one remains. The fields keep their values, so another Save would write the score of 10 back.
TEST(SaveEntities, DeleteRemovesEveryParamAndLeavesTheFields) {
    PreferenceStore store;
    store.SetInt("Quality", 1);
    PlayerSaveEntity p("SaveRoot", "playerSave", store);
    p.Load();
    p.score = 10;
    p.Save(true);
    EXPECT_EQ(store.Keys().size(), 48u);
    p.Delete();
    EXPECT_EQ(store.Keys(), std::vector<std::string>{"Quality"});
    EXPECT_EQ(p.score, 10);
}

TEST(SaveEntities, DumpTexts) {
    PreferenceStore store;
    PlayerSaveEntity p("SaveRoot", "playerSave", store);
    p.Load();
    p.score = 5;
    p.armor = 0.5f;
    p.wearedClothes.Add("cap");
    SettingsSaveEntity s("SaveRoot", "settingsSave", store);
    s.Load();
    // Opened after both loads, so the line count at the end covers the dumps alone.
    LogCapture log;
    p.Dump();
    s.Dump();
    EXPECT_TRUE(log.Contains(LogLevel::Info,
                             "SaveRoot>playerSave score: 5, characterIndex: 0, colorIndex: 0, armor: 0.5, "
                             "buyedClothes(Count): 0, wearedClothes(Count): 1"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "SaveRoot>playerSave>garage2 vehicleInside: false, prefabTid: "));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "SaveRoot>playerSave>Gun@Molotov buyed: true, ammo: 0, ammoReserve: 0"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "SaveRoot>settingsSave screenSensitivyX: 0.38, screenSensitivyY: 0.38"));
    // One line per entity: the player, its 4 garages and 11 guns, then the settings, 17 in all.
    // Dumping the player therefore also dumps its children.
    EXPECT_EQ(log.Lines().size(), 1u + 4u + 11u + 1u);
}

// Runs against a database file, while the other tests use a store that was never opened. Saving
// only queues changes; the single Commit writes all 47, and the second store shows that they
// reached the file.
TEST(SaveEntities, FullSaveIs47EntriesInOneCommit) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // directory, and the removal before creation clears leftovers from an aborted run.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("sc_save_commit_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "prefs.sqlite").string();
    {
        PreferenceStore store;
        ASSERT_NE(store.Open(file), Engine::PreferenceOpenResult::Failed);
        PlayerSaveEntity p("SaveRoot", "playerSave", store);
        p.Load();
        p.score = 300;
        p.Save(true);
        EXPECT_EQ(store.PendingChanges(), 47);
        EXPECT_EQ(store.Commit(), 47);
        EXPECT_EQ(store.PendingChanges(), 0);
    }
    {
        PreferenceStore reopened;
        ASSERT_NE(reopened.Open(file), Engine::PreferenceOpenResult::Failed);
        PlayerSaveEntity p("SaveRoot", "playerSave", reopened);
        p.Load();
        EXPECT_EQ(p.score, 300);
        EXPECT_EQ(reopened.Keys().size(), 47u);
    }
    std::filesystem::remove_all(dir);
}

// The values go into the store before the scene is built, because the scene's tick loads them. The
// dump is expected to hold an object for each gun type, including guns with nothing stored.
TEST(SaveEntities, StateDumpShowsTheSavedMoneyAndGuns) {
    App::SaveSystem::RegisterSaveCommands();
    PreferenceStore store;
    store.SetInt("SaveRoot>playerSave|Param:score", 250);
    store.SetInt("SaveRoot>playerSave>Gun@Minigun|Param:ammoReserve", 77);
    SaveScene scene(store, App::GameTitle::Unspecified);
    const std::string text = Engine::WriteStateDump(scene.world);
    EXPECT_NE(text.find("\"score\": 250"), std::string::npos) << text;
    EXPECT_NE(text.find("\"ammoReserve\": 77"), std::string::npos) << text;
    for (App::GunType t : App::SaveSystem::PlayerSaveEntity::GunTypes)
        EXPECT_NE(text.find("\"" + std::string(App::GunTypeName(t)) + "\": {"), std::string::npos)
            << App::GunTypeName(t);
}
