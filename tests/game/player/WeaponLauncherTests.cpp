// The launcher's magazine, fire interval and reload, stepped by hand.
#include "game/player/weapons/WeaponLauncher.h"

#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// Counts shots and reloads through the launcher's callbacks. They capture this, so a Gun must stay
// at its address.
struct Gun {
    World world;
    WeaponLauncher* gun = nullptr;
    int shots = 0, reloads = 0;
    Connection a, b;
    Gun() {
        gun = &world.CreateObject("Pistol").AddComponent<WeaponLauncher>();
        a = gun->RegisterOnShot([this] { ++shots; });
        b = gun->RegisterOnReload([this] { ++reloads; });
        world.Tick(0.01f);
    }
};

}  // namespace

// A FireRate of 0.1 means a wait of more than 0.2 s. In steps of 0.05 s the fourth try comes too
// early and the fifth fires, giving four shots in twenty tries.
TEST(WeaponLauncher, AHeldTriggerFiresOnlyOnceMoreThanTwiceTheIntervalHasPassed) {
    Gun g;
    g.gun->FireRate = 0.1f;
    g.gun->Ammo = 100;
    // Try every 0.05 s for 1 s: a shot is accepted only after more than 0.2 s.
    for (int i = 0; i < 20; ++i) {
        g.world.Tick(0.05f);
        g.gun->Shoot();
    }
    EXPECT_EQ(g.shots, 4);  // at 0.25, 0.5, 0.75 and 1.0 s... each more than 0.2 s after the last
    EXPECT_EQ(g.gun->GetAmmo(), 96);
}

// A reload moves what fits: 25 in reserve with room for 10 loads 10 and leaves 15. An empty
// reserve must not report a reload.
TEST(WeaponLauncher, AnEmptyMagazineDoesNotFireAndReloadsFromTheReserve) {
    struct Case {
        int reserve, capacity, magazineAfter, reserveAfter;
    } cases[] = {{3, 10, 3, 0}, {25, 10, 10, 15}, {0, 10, 0, 0}};
    for (const Case& c : cases) {
        Gun g;
        g.gun->OnActive = true;
        g.gun->Ammo = 0;
        g.gun->AmmoReserve = c.reserve;
        g.gun->AmmoMax = c.capacity;
        g.gun->ReloadTime = 1.0f;
        g.world.Tick(0.5f);
        g.gun->Shoot();
        EXPECT_EQ(g.shots, 0);
        // Runs 1.2 s, a little more than the reload time of 1 s.
        for (int i = 0; i < 12; ++i) g.world.Tick(0.1f);
        EXPECT_EQ(g.reloads, c.reserve > 0 ? 1 : 0) << c.reserve;
        EXPECT_EQ(g.gun->GetAmmo(), c.magazineAfter) << c.reserve;
        EXPECT_EQ(g.gun->GetAmmoReserve(), c.reserveAfter) << c.reserve;
    }
}

TEST(WeaponLauncher, InfinityAmmoNeverRunsDry) {
    Gun g;
    g.gun->InfinityAmmo = true;
    g.gun->Ammo = 0;
    g.gun->FireRate = 0.0f;
    for (int i = 0; i < 5; ++i) {
        g.world.Tick(0.1f);
        g.gun->Shoot();
    }
    EXPECT_EQ(g.shots, 5);
    // The shots must not push the count below zero.
    EXPECT_EQ(g.gun->GetAmmo(), 0);
    EXPECT_FALSE(g.gun->Shooting());
}
