/*
 * Runs PlayerModel on heroes put together from empty components and checks which parts it finds,
 * which gaps it logs and how it passes from one hero to the next. The component types are local to
 * these tests and unknown to the model, so it can only match them by type name; renaming one would
 * break the lookup. SetPlayer moves a root model to the new hero and keeps the old one readable
 * through PreviousModel and the OnSwitch argument, while a non-root model does neither.
 */
#include "game/core/PlayerModel.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace Engine;
using App::Player::PlayerModel;

namespace {

struct RagdollHelper : Component {};
struct WeaponInventory : Component {};
struct ShotController : Component {};
struct GrenadeThrowController : Component {};
struct RopeController : Component {};
// Engine has a Rigidbody as well; inside this namespace the local one is found first.
struct Rigidbody : Component {};
struct ItemsCollector : Component {};
struct PlayerMonitor : Component {};

// Leaves out RopeController, which is optional, so a hero built here must cause no errors.
GameObject& FullHero(World& w, const char* name) {
    GameObject& h = w.CreateObject(name);
    h.AddComponent<RagdollHelper>();
    h.AddComponent<WeaponInventory>();
    h.AddComponent<ShotController>();
    h.AddComponent<GrenadeThrowController>();
    h.AddComponent<Rigidbody>();
    h.AddComponent<ItemsCollector>();
    h.AddComponent<PlayerMonitor>();
    h.AddComponent<Engine::Animator>();
    GameObject& hips = w.CreateObject("Hips", &h);
    w.CreateObject("Spine", &hips);
    return h;
}

}  // namespace

TEST(PlayerModel, RequiredPartsAreLoggedOptionalOnesAreNot) {
    World world;
    GameObject& bare = world.CreateObject("Bare");
    bare.AddComponent<RopeController>();
    LogCapture log;
    PlayerModel model(&bare, true);
    for (const char* missing : {"RagdollHelper", "WeaponInventory", "ShotController", "GrenadeThrowController",
                                "Rigidbody", "ItemsCollector", "PlayerMonitor"})
        EXPECT_TRUE(log.Contains(LogLevel::Error,
                                 std::string("Component '") + missing + "' not found on game object with name 'Bare'."))
            << missing;
    // Seven matches the list above, so the missing animator and hips raise no error either; the
    // pelvis is simply null.
    EXPECT_EQ(log.Count(LogLevel::Error), 7) << "rope, clothes and colour are optional";
    EXPECT_NE(model.RopeController<RopeController>(), nullptr);
    EXPECT_EQ(model.PelvisTransform(), nullptr);
}

TEST(PlayerModel, SwitchKeepsThePreviousHeroAndRaisesOnSwitch) {
    World world;
    GameObject& a = FullHero(world, "A");
    GameObject& b = FullHero(world, "B");
    LogCapture log;
    PlayerModel model(&a, true);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    ASSERT_NE(model.PelvisTransform(), nullptr);
    EXPECT_EQ(model.PelvisTransform()->Name(), "Hips");
    EXPECT_EQ(model.Transform(), &a.GetTransform());

    int switches = 0;
    GameObject* previousHero = nullptr;
    Connection c = model.OnSwitch.Connect([&](PlayerModel& prev) {
        ++switches;
        // Takes the hero out during the call, while the previous model passed in still describes
        // the old one.
        previousHero = prev.HeroObject();
    });
    model.SetPlayer(&b);
    EXPECT_EQ(switches, 1);
    EXPECT_EQ(previousHero, &a);
    EXPECT_EQ(model.HeroObject(), &b);
    EXPECT_EQ(model.ShotController<ShotController>(), b.GetComponent<ShotController>());
    EXPECT_EQ(model.PreviousModel()->ShotController<ShotController>(), a.GetComponent<ShotController>());
    // The part exists but has another type, so the result is null rather than a wrongly cast
    // pointer.
    EXPECT_EQ(model.RagdollHelper<ShotController>(), nullptr) << "a typed read of the wrong type is none";
}

TEST(PlayerModel, NonRootModelRaisesNothing) {
    World world;
    GameObject& a = FullHero(world, "A");
    // Starts with no hero at all, which must be accepted.
    PlayerModel model(nullptr, false);
    int switches = 0;
    Connection c = model.OnSwitch.Connect([&](PlayerModel&) { ++switches; });
    model.SetPlayer(&a);
    EXPECT_EQ(switches, 0);
    EXPECT_EQ(model.PreviousModel(), nullptr);
}
