/*
 * Checks the record of a gun's cartridges and the contract that IWeapon sets for shots. GunLoad is
 * tested as a plain value, including a sum too large for its type. For the interface, a minimal
 * gun lives in a small world and is driven through an IWeapon reference, so that a listener is
 * attached, counted and detached just as a caller who doesn't know the concrete gun would do it.
 */
#include "game/player/GunLoad.h"
#include "game/player/IWeapon.h"

#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <limits>

using App::GunType;
using App::Weapons::GunLoad;

TEST(GunLoad, TotalIsMagazinePlusReserve) {
    struct Case {
        int32_t ammo, reserve, total;
    };
    // In the last case a plain int32_t addition would overflow, which is undefined behaviour for
    // signed numbers; the total has to stay at the maximum.
    const Case cases[] = {
        {10, 20, 30},
        {0, 0, 0},
        {std::numeric_limits<int32_t>::max(), 5, std::numeric_limits<int32_t>::max()},  // saturates
    };
    for (const Case& c : cases) EXPECT_EQ(GunLoad(GunType::Pistol, c.ammo, c.reserve).GetTotalAmmo(), c.total);
    GunLoad empty;
    EXPECT_EQ(empty.gunType, GunType::Unknown);
}

namespace {

// The smallest gun honouring the contract: one cartridge per shot, a shot event per shot, nothing when empty.
class MagazineGun : public Engine::Component, public App::Weapons::IWeapon {
public:
    Engine::GameObject* GetGunObject() override { return &Owner(); }
    GunType GetGunType() const override { return GunType::Revolver; }
    bool IsAutomat() const override { return false; }
    void FocusMissileOuterTo(const Engine::Vec3&) override {}
    void Shoot() override {
        if (ammo <= 0) return;
        // The cartridge is gone before the event is raised, so a listener that asks for the ammo
        // sees the new count.
        --ammo;
        shot.Invoke();
    }
    Engine::GameObject* GetLeftHandPosition() override { return nullptr; }
    Engine::Connection RegisterOnShot(Callback cb) override { return shot.Connect(std::move(cb)); }
    Engine::Connection RegisterOnReload(Callback cb) override { return reload.Connect(std::move(cb)); }
    int32_t GetAmmo() const override { return ammo; }
    void SetAmmo(int32_t a) override { ammo = a; }
    void SetAmmoReserve(int32_t r) override { reserve = r; }
    int32_t GetAmmoReserve() const override { return reserve; }
    int32_t GetAmmoCommonReserve() const override { return 36; }
    std::string GetGunName() const override { return "Revolver"; }
    bool Shooting() const override { return false; }
    void SetOwner(Engine::GameObject*) override {}

    int32_t ammo = 2, reserve = 0;
    Engine::Event<> shot, reload;
};

}  // namespace

TEST(IWeapon, CallbacksAttachAndDetachThroughTheInterface) {
    Engine::World world;
    auto& gun = world.CreateObject("gun").AddComponent<MagazineGun>();
    App::Weapons::IWeapon& w = gun;
    int shots = 0;
    Engine::Connection c = w.RegisterOnShot([&] { ++shots; });
    // Of the two cartridges, the first is counted and the second is fired after the listener has
    // left. The third call finds the magazine empty, so the ammo stays at 0 and does not become
    // -1.
    w.Shoot();
    w.UnregisterOnShot(c);
    w.Shoot();
    w.Shoot();  // magazine empty
    EXPECT_EQ(shots, 1);
    EXPECT_EQ(w.GetAmmo(), 0);
    EXPECT_FALSE(c.Connected());
}
