// The console's save, health and gun commands go through the game's own code: each save change is in
// the store at once and announced through OnSave, as a purchase in the shop would be.
#include "game/player/PlayerCommands.h"

#include "game/core/CoreCommands.h"
#include "game/core/Health.h"
#include "game/core/Tags.h"
#include "game/economy/Armor.h"
#include "game/economy/ConfigContainer.h"
#include "game/economy/GunTemplatesAsset.h"
#include "game/economy/SaveCommands.h"
#include "game/economy/SaveEntities.h"
#include "game/economy/TemplatesContainer.h"
#include "game/player/IWeapon.h"

#include "engine/core/Console.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/PreferenceStore.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Engine;
using App::GunType;

namespace {

constexpr float Frame = 1.0f / 60.0f;
// Prefix of every player key these tests read. A field adds "|Param:" and its name, a gun entry
// first adds ">Gun@" and the gun's name, as in "SaveRoot>playerSave>Gun@Pistol|Param:ammo".
const std::string Player = "SaveRoot>playerSave";

// A gun with the cartridge counts a launcher template sets.
class TemplateGun : public Component, public App::Weapons::IWeapon {
public:
    GameObject* GetGunObject() override { return &Owner(); }
    GunType GetGunType() const override { return GunType::Shotgun; }
    bool IsAutomat() const override { return false; }
    void FocusMissileOuterTo(const Vec3&) override {}
    void Shoot() override {}
    GameObject* GetLeftHandPosition() override { return nullptr; }
    Connection RegisterOnShot(Callback c) override { return shot.Connect(std::move(c)); }
    Connection RegisterOnReload(Callback c) override { return reload.Connect(std::move(c)); }
    int32_t GetAmmo() const override { return ammo; }
    void SetAmmo(int32_t a) override { ammo = a; }
    void SetAmmoReserve(int32_t r) override { reserve = r; }
    int32_t GetAmmoReserve() const override { return reserve; }
    // Differs from the `reserve` field on purpose: a gun given without counts must take 24 from
    // here, while the field stays 0, so reading the wrong getter would fail the test.
    int32_t GetAmmoCommonReserve() const override { return 24; }
    std::string GetGunName() const override { return "Test shotgun"; }
    bool Shooting() const override { return false; }
    void SetOwner(GameObject*) override {}
    void OnCreate() override { ++created; }

    // Static, so it outlives each City and keeps counting through the whole test run. Compare it
    // with a value taken just before the step under test, not with 0.
    static inline int created = 0;
    int32_t ammo = 6, reserve = 0;
    Event<> shot, reload;
};

// A world with the least the commands need: configuration, gun catalogue, saves and a hero with
// Health and Armor. `quiet` is declared first, so it is built before the world and destroyed after
// it, and covers the messages of both moments.
struct City {
    LogCapture quiet;  // the registry reports the parts of a full hero this one lacks
    World world;
    PreferenceStore store;
    // These three point at components that live on objects in `world`; City does not own them.
    App::SaveSystem::SaveEntities* saves = nullptr;
    App::Util::Health* health = nullptr;
    App::Player::Armor* armor = nullptr;

    explicit City(float storedArmor = 0.0f) {
        App::RegisterCoreCommands();
        App::SaveSystem::RegisterSaveCommands();
        App::Player::RegisterPlayerCommands();
        world.Templates().Register("Weapons/TestShotgun", [](GameObject& root) { root.AddComponent<TemplateGun>(); });
        // The armour value is in the store before SaveEntities and Armor exist, so whichever of
        // them reads it finds it there.
        store.SetFloat(Player + "|Param:armor", storedArmor);
        world.CreateObject("Config").AddComponent<App::ConfigContainer>().gameConfig =
            std::make_shared<App::GameConfigAsset>();
        auto guns = std::make_shared<App::GunTemplatesAsset>();
        // The catalogue's single launcher entry. `give gun Shotgun` takes its counts from it, and
        // `give gun Rpg` fails because no entry exists for that gun.
        guns->weaponLauncherTemplates.push_back({GunType::Shotgun, {"Weapons/TestShotgun"}});
        world.CreateObject("Templates").AddComponent<App::TemplatesContainer>().gunTemplates = guns;
        saves = &world.CreateObject("Saves").AddComponent<App::SaveSystem::SaveEntities>();
        // Set before the first tick, so that the entities already have this private store when the
        // world starts to run.
        saves->store = &store;
        Tag::Define(App::Tags::Player);
        GameObject& hero = world.CreateObject("Hero");
        hero.SetTag(App::Tags::Player);
        health = &hero.AddComponent<App::Util::Health>();
        // Below the tick as well: the damage test counts on a hero who starts with all 500 points.
        health->maxHealth = 500;
        armor = &hero.AddComponent<App::Player::Armor>();
        world.Tick(Frame);
    }
    // Returns the first result alone. For a line that joins commands with ';' the later ones have
    // to be checked through their effect on the save or the hero. An empty result list gives a
    // default ConsoleResult.
    ConsoleResult Run(const std::string& line) {
        auto r = Console::Execute(world, line, "test");
        return r.empty() ? ConsoleResult{} : r.front();
    }
};

}  // namespace

TEST(SaveCommands, GiveMoneyAddsSavesAndAnnounces) {
    City city;
    int announced = 0;
    Connection c = city.saves->PlayerSave().OnSave.Connect([&](App::SaveSystem::AbstractSaveEntity&) { ++announced; });
    LogCapture log;
    EXPECT_TRUE(city.Run("give money 4321").ok);
    EXPECT_EQ(city.store.GetInt(Player + "|Param:score"), 4321);
    EXPECT_EQ(announced, 1);
    // 4321 - 5000 would be -679; the balance stops at 0 and the command still counts as
    // successful.
    EXPECT_TRUE(city.Run("give money -5000").ok);
    EXPECT_EQ(city.saves->PlayerSave().score, 0) << "the balance never goes below 0";
    EXPECT_EQ(city.Run("give money lots").ErrorLine(), "give money: bad whole number 'lots' for N");
    // Shows two things: the balance cut to 0 reached the store, and the line that could not be
    // parsed changed nothing.
    EXPECT_EQ(city.store.GetInt(Player + "|Param:score"), 0);
}

TEST(SaveCommands, GiveGunOwnsItWithTheGivenOrTheTemplatesCartridges) {
    City city;
    LogCapture log;
    // The Pistol has no launcher in this catalogue, so giving both counts must work without one.
    EXPECT_TRUE(city.Run("give gun Pistol 12 48").ok);
    EXPECT_EQ(city.store.GetInt(Player + ">Gun@Pistol|Param:buyed"), 1);
    EXPECT_EQ(city.store.GetInt(Player + ">Gun@Pistol|Param:ammo"), 12);
    EXPECT_EQ(city.store.GetInt(Player + ">Gun@Pistol|Param:ammoReserve"), 48);

    const int createdBefore = TemplateGun::created;
    auto r = city.Run("give gun Shotgun");
    EXPECT_TRUE(r.ok) << r.ErrorLine();
    // 6 is the template's `ammo` and 24 its common reserve.
    EXPECT_EQ(city.store.GetInt(Player + ">Gun@Shotgun|Param:ammo"), 6);
    EXPECT_EQ(city.store.GetInt(Player + ">Gun@Shotgun|Param:ammoReserve"), 24);
    EXPECT_EQ(TemplateGun::created, createdBefore) << "the template is read, its logic never runs";
    EXPECT_EQ(city.world.FindByName("TestShotgun"), nullptr) << "and the copy is gone";

    // One case for each way to be refused: a gun without a launcher, a throwable in place of a
    // gun, half of the pair of counts, and a negative count.
    struct Bad {
        const char* line;
        const char* error;
    } bad[] = {
        {"give gun Rpg", "give gun: the gun catalogue has no launcher for Rpg"},
        {"give gun Grenade 1 1",
         "give gun: unknown gun 'Grenade'; one of Pistol, Revolver, Cq16, Qk47, Carbine, Shotgun, "
         "Minigun, Rpg, Flamethrower"},
        {"give gun Pistol 5", "give gun: give AMMO and RESERVE together"},
        {"give gun Pistol -1 0", "give gun: AMMO and RESERVE must be >= 0"},
    };
    for (const Bad& b : bad) EXPECT_EQ(city.Run(b.line).ErrorLine(), b.error);
    // A refused gun must leave no trace; the entry is not marked as owned.
    EXPECT_EQ(city.store.GetInt(Player + ">Gun@Rpg|Param:buyed"), 0);
}

TEST(SaveCommands, GiveGrenadeAddsToTheCarriedCount) {
    City city;
    LogCapture log;
    // The stock of a throwable is kept in its entry's `ammo`. The second command adds to the
    // first, 3 + 2 = 5, instead of replacing it.
    EXPECT_TRUE(city.Run("give grenade Molotov 3; give grenade Molotov 2").ok);
    EXPECT_EQ(city.store.GetInt(Player + ">Gun@Molotov|Param:ammo"), 5);
    EXPECT_EQ(city.Run("give grenade Pistol 3").ErrorLine(),
              "give grenade: unknown throwable 'Pistol'; one of Grenade, Molotov");
}

TEST(SaveCommands, DamageGoesThroughTheArmourFirst) {
    City city(0.5f);
    LogCapture log;
    // 60 points cost 0.3 of a vest, so a whole vest stands for 200 points. From 0.5 this leaves
    // 0.2.
    EXPECT_TRUE(city.Run("damage hero 60 Shot").ok);  // 0.3 of a vest, nothing passes
    EXPECT_NEAR(city.armor->CurrentArmor(), 0.2f, 1e-5f);
    EXPECT_FLOAT_EQ(city.health->GetCurrentHealthNumeric(), 500.0f);
    // The kind may be a number as well as a name. The remaining 0.2 of a vest takes 40 of the 150
    // points, and 500 - 110 = 390.
    EXPECT_TRUE(city.Run("damage hero 150 2").ok);  // 0.75 needed, 0.2 there: 110 passes
    EXPECT_FLOAT_EQ(city.health->GetCurrentHealthNumeric(), 390.0f);
    EXPECT_NEAR(city.store.GetFloat(Player + "|Param:armor"), 0.0f, 1e-6f);
    EXPECT_EQ(city.Run("damage hero 10 Poison").ErrorLine(),
              "damage: unknown damage kind 'Poison'; one of Punch, Shot, HitByVehicle, Laser, Burn, 0..5");
    // 390 + 1000 is cut to the maximum of 500.
    EXPECT_TRUE(city.Run("heal hero 1000").ok);
    EXPECT_FLOAT_EQ(city.health->GetCurrentHealthNumeric(), 500.0f);
    // Run reports on `kill` here; what `heal` did shows in Dead() below.
    EXPECT_TRUE(city.Run("kill hero; heal hero 50").ok);
    EXPECT_TRUE(city.health->Dead()) << "healing never revives";
    EXPECT_EQ(city.Run("kill Config").ErrorLine(), "kill: 'Config' has no Health");
}

TEST(SaveCommands, SaveWritesEverythingAndCommits) {
    const auto dir = std::filesystem::temp_directory_path() / "sc_save_command_test";
    // The directory has a fixed name, so files left by an interrupted run are removed first;
    // otherwise an old score could satisfy the check.
    std::filesystem::remove_all(dir);
    City city;
    // The rest is pointless without a file behind the store, hence ASSERT.
    ASSERT_NE(city.store.OpenInDataDir(dir.string()), Engine::PreferenceOpenResult::Failed);
    LogCapture log;
    city.saves->PlayerSave().score = 77;  // changed in place, as users do
    EXPECT_TRUE(city.Run("save").ok);
    EXPECT_EQ(city.store.PendingChanges(), 0) << "committed at once, not at the end of the frame";
    // A second store opened on the same directory sees what is on disk, not what the first one
    // holds in memory.
    PreferenceStore reader;
    reader.OpenInDataDir(dir.string());
    EXPECT_EQ(reader.GetInt(Player + "|Param:score"), 77);
    // The test did not touch the settings, so finding their value in the file shows that `save`
    // also writes entries without changes.
    EXPECT_NEAR(reader.GetFloat("SaveRoot>settingsSave|Param:screenSensitivyX"), 0.38f, 1e-6f);
    // Both stores are closed before the directory goes, since some platforms refuse to delete a
    // file that is still open.
    reader.Close();
    city.store.Close();
    std::filesystem::remove_all(dir);
}
