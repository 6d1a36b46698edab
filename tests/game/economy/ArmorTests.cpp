/*
 * Checks how Armor takes damage before Health does, shows or hides the vest and keeps its value in
 * the save data. The Hero helper writes a stored armour value, builds config, saves and hero
 * around it, and runs one frame. Damage then enters through Health, is reduced by the armour, and
 * the new armour value goes to the player save and on to the store. A change made to the save from
 * outside comes back to Armor through the save event.
 */
#include "game/economy/Armor.h"
#include "game/economy/ConfigContainer.h"
#include "game/economy/SaveEntities.h"

#include "game/core/Health.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/PreferenceStore.h"

#include <gtest/gtest.h>

using namespace Engine;
using App::Player::Armor;
using App::Util::Health;

namespace {

constexpr float Frame = 1.0f / 60.0f;
// Has to match the key under which the player save keeps its armour, as the tests both write and
// read the store through it.
const char* const ArmorKey = "SaveRoot>playerSave|Param:armor";

struct Hero {
    World world;
    PreferenceStore store;
    App::SaveSystem::SaveEntities* saves = nullptr;
    Health* health = nullptr;
    Armor* armor = nullptr;
    GameObject* vest = nullptr;

    explicit Hero(float storedArmor) {
        // Written before the frame at the end of the constructor, so the value is there when the
        // components first run.
        store.SetFloat(ArmorKey, storedArmor);
        world.CreateObject("Config").AddComponent<App::ConfigContainer>().gameConfig =
            std::make_shared<App::GameConfigAsset>();
        saves = &world.CreateObject("Saves").AddComponent<App::SaveSystem::SaveEntities>();
        saves->store = &store;
        GameObject& hero = world.CreateObject("Hero");
        vest = &world.CreateObject("Vest", &hero);
        health = &hero.AddComponent<Health>();
        health->maxHealth = 500;
        armor = &hero.AddComponent<Armor>();
        armor->armorMesh.Set(vest);
        world.Tick(Frame);
    }
};

}  // namespace

TEST(Armor, AbsorbsUntilEmptyThenPassesTheRest) {
    struct Case {
        float stored, hit;
        float armorAfter, healthAfter;
        bool vestShown;
    };
    // A full vest of 1 absorbs 200 damage, so a stored 0.5 absorbs 100. Of a hit of 150, 50 is
    // left over and 500 health becomes 450.
    const Case cases[] = {
        {0.5f, 60.0f, 0.2f, 500.0f, true},    // 60 / 200 = 0.3 of a vest
        {0.5f, 150.0f, 0.0f, 450.0f, false},  // 0.75 needed, 0.5 there: 50 passes
        {0.5f, 100.0f, 0.0f, 500.0f, false},  // exactly the armour: empty, nothing passes
        {0.0f, 60.0f, 0.0f, 440.0f, false},   // no armour, no absorption
    };
    for (const Case& c : cases) {
        Hero h(c.stored);
        EXPECT_EQ(h.vest->ActiveSelf(), c.stored > 0.0f) << "the vest shows the loaded armour when first run";
        int damageEvents = 0;
        Connection conn = h.health->OnDamage.Connect([&](float, int, GameObject*) { ++damageEvents; });
        h.health->ApplyDamage(c.hit);
        EXPECT_NEAR(h.armor->CurrentArmor(), c.armorAfter, 1e-5f) << c.hit;
        EXPECT_NEAR(h.health->GetCurrentHealthNumeric(), c.healthAfter, 1e-3f) << c.hit;
        EXPECT_EQ(h.vest->ActiveSelf(), c.vestShown) << c.hit;
        // Listeners must not take the event as proof that health was lost.
        EXPECT_EQ(damageEvents, 1) << "a fully absorbed hit still raises OnDamage";
        EXPECT_NEAR(h.saves->PlayerSave().armor, c.armorAfter, 1e-5f);
        EXPECT_NEAR(h.store.GetFloat(ArmorKey), c.armorAfter, 1e-5f) << "saved at once";
    }
}

TEST(Armor, SavesOnlyThePlayersOwnParams) {
    Hero h(0.5f);
    // Empties the list of pending changes left by the setup, so the count below comes from the hit
    // alone.
    h.store.Commit();
    int saves = 0;
    Connection c = h.saves->PlayerSave().OnSave.Connect([&](App::SaveSystem::AbstractSaveEntity&) { ++saves; });
    h.health->ApplyDamage(20);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(h.store.PendingChanges(), 6);
}

TEST(Armor, AVestBoughtElsewhereArrivesThroughTheSaveEvent) {
    Hero h(0.0f);
    EXPECT_FALSE(h.vest->ActiveSelf());
    auto& save = h.saves->PlayerSave();
    save.armor = 1.0f;  // the shop or a pick-up
    // Changing the field alone does not tell Armor anything; the save raises the event that it
    // follows.
    save.Save(true);
    EXPECT_EQ(h.armor->CurrentArmor(), 1.0f);
    EXPECT_TRUE(h.vest->ActiveSelf());
    // 100 / 200 = 0.5 of the vest is used up and health stays full.
    h.health->ApplyDamage(100);
    EXPECT_FLOAT_EQ(h.armor->CurrentArmor(), 0.5f);
    EXPECT_EQ(h.health->GetCurrentHealthNumeric(), 500.0f);
}

// Values are held between 0 and 1 on loading: 7 becomes one full vest and -2 becomes none.
TEST(Armor, OutOfRangeSavedValuesAreClamped) {
    Hero h(7.0f);
    EXPECT_EQ(h.armor->CurrentArmor(), 1.0f);
    Hero n(-2.0f);
    EXPECT_EQ(n.armor->CurrentArmor(), 0.0f);
}
