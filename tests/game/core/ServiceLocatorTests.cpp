/*
 * Checks how ServiceLocator finds components by type and objects by tag, and how long it keeps
 * what it found. The tests build small worlds, place components or tagged objects in them and then
 * query the locator through its static calls. A found instance and a failed search are both
 * remembered, so the order of lookups inside a test is part of what is tested. Loading another
 * scene starts the search afresh, and the player model is replaced along with it. Where a lookup
 * is meant to fail, a LogCapture is set up beforehand, so that the error text or the number of
 * errors can be checked.
 */
#include "game/core/PlayerModel.h"
#include "game/core/ServiceLocator.h"
#include "game/core/Tags.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace Engine;
using App::ServiceLocator;

namespace {

constexpr float Frame = 1.0f / 60.0f;

// The derived type below lets one object answer a lookup for either type.
struct CrimeDesk : Component {};
struct SpecialCrimeDesk : CrimeDesk {};
struct Pauser : Component {};
// Named like hero parts so the player model picks them up by type name.
struct RagdollHelper : Component {};
struct ShotController : Component {};

}  // namespace

// The count after the second lookup is compared with the count after the first, not with a fixed
// number, because the locator's state is static and may hold other entries.
TEST(ServiceLocator, FindsTheOneActiveInstanceAndCachesIt) {
    World world;
    GameObject& o = world.CreateObject("desk");
    CrimeDesk& desk = o.AddComponent<CrimeDesk>();
    world.Tick(Frame);
    EXPECT_EQ(ServiceLocator::Get<CrimeDesk>(), &desk);
    const size_t cached = ServiceLocator::CachedCount();
    EXPECT_EQ(ServiceLocator::Get<CrimeDesk>(), &desk);
    EXPECT_EQ(ServiceLocator::CachedCount(), cached);
}

TEST(ServiceLocator, SubtypeAnswersForItsBaseButNotForTheUntypedExactForm) {
    World world;
    SpecialCrimeDesk& desk = world.CreateObject("desk").AddComponent<SpecialCrimeDesk>();
    world.Tick(Frame);
    // The typed lookup has to come first. It accepts the subtype and stores it under CrimeDesk,
    // and the untyped lookup below is then answered from that entry.
    EXPECT_EQ(ServiceLocator::Get<CrimeDesk>(), &desk);
    LogCapture log;
    EXPECT_EQ(ServiceLocator::Get(typeid(CrimeDesk)), &desk) << "shares the typed form's cache entry";
    EXPECT_EQ(ServiceLocator::Get(typeid(SpecialCrimeDesk)), &desk);
    // Nothing in this world has a Pauser, so the untyped form fails with the same message as the
    // typed one.
    EXPECT_EQ(ServiceLocator::Get(typeid(Pauser)), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Service 'Pauser' was not found."));
}

TEST(ServiceLocator, CachesNoneForTheRestOfTheSceneAndLogsEachTime) {
    World world;
    world.Tick(Frame);
    LogCapture log;
    // This miss is itself stored, which is what the lookup after the late object relies on.
    EXPECT_EQ(ServiceLocator::Get<Pauser>(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Service 'Pauser' was not found."));

    world.CreateObject("late pauser").AddComponent<Pauser>();
    world.Tick(Frame);
    EXPECT_EQ(ServiceLocator::Get<Pauser>(), nullptr) << "the cached none stands until the scene changes";
    // The answer came from the cache this time, yet the error is raised again: one per failed
    // lookup, so 1 becomes 2.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_EQ(ServiceLocator::Get<Pauser>(false), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 2) << "showError false logs nothing";
}

TEST(ServiceLocator, RebuildsAfterASceneChange) {
    World world;
    world.LoadScene("A", 1, [](Scene&) {});
    {
        // The miss in scene A leaves a stored none for Pauser. Without it the test would not show
        // that the scene change clears old answers.
        LogCapture log;
        EXPECT_EQ(ServiceLocator::Get<Pauser>(), nullptr);
    }
    Pauser* inB = nullptr;
    // The build function hands the new component out through inB, to be compared with what the
    // locator finds.
    world.LoadScene("B", 2, [&](Scene& s) { inB = &s.CreateObject("pauser").AddComponent<Pauser>(); });
    world.Tick(Frame);
    EXPECT_EQ(ServiceLocator::Get<Pauser>(), inB);
    EXPECT_NE(world.FindByName("ServiceLocatorHelper"), nullptr) << "the marker lives in the new scene";
    EXPECT_EQ(&world.FindByName("ServiceLocatorHelper")->GetScene(), &world.ActiveScene());
}

TEST(ServiceLocator, DestroyedServiceReadsNoneAndIsReported) {
    World world;
    GameObject& o = world.CreateObject("pauser");
    o.AddComponent<Pauser>();
    world.Tick(Frame);
    // This lookup puts the instance in the cache before it is destroyed. The later null then shows
    // that a stored entry is not handed out once its component is gone.
    ASSERT_NE(ServiceLocator::Get<Pauser>(), nullptr);
    world.Destroy(&o);
    world.Tick(Frame);
    LogCapture log;
    EXPECT_EQ(ServiceLocator::Get<Pauser>(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Service 'Pauser' was not found."));
}

TEST(ServiceLocator, InactiveInstancesAreNotServices) {
    World world;
    GameObject& o = world.CreateObject("pauser");
    o.AddComponent<Pauser>();
    // Switched off before the first frame, so the object has never been active when the lookup
    // runs.
    o.SetActive(false);
    world.Tick(Frame);
    LogCapture log;
    EXPECT_EQ(ServiceLocator::Get<Pauser>(), nullptr);
}

TEST(ServiceLocator, SceneObjectByTagAndUndefinedTag) {
    // The tags are defined before objects receive them; a tag that was never defined is a separate
    // case further down.
    App::Tags::DefineAll();
    World world;
    GameObject& cam = world.CreateObject("cam");
    cam.SetTag(App::Tags::MainCamera);
    GameObject& e1 = world.CreateObject("e1");
    e1.SetTag(App::Tags::Enemy);
    GameObject& e2 = world.CreateObject("e2");
    e2.SetTag(App::Tags::Enemy);
    world.Tick(Frame);

    LogCapture log;
    EXPECT_EQ(ServiceLocator::GetSceneObject(App::Tags::MainCamera), &cam);
    EXPECT_EQ(ServiceLocator::GetSceneObjects(App::Tags::Enemy).size(), 2u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    EXPECT_EQ(ServiceLocator::GetSceneObject("NoSuchTagAnywhere"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Game object with tag 'NoSuchTagAnywhere' was not found."));
    // The plural form answers an unknown tag with an empty list and adds no error.
    EXPECT_TRUE(ServiceLocator::GetSceneObjects("NoSuchTagAnywhere").empty());
    EXPECT_EQ(ServiceLocator::GetSceneObject(App::Tags::Skeleton, false), nullptr);
    // Three lookups found nothing, but one error was logged: the plural form stays quiet, and the
    // Skeleton lookup passed false for logging.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST(ServiceLocator, PlayerModelFollowsTheSceneAndTheSwitch) {
    App::Tags::DefineAll();
    World world;
    GameObject* heroA = nullptr;
    world.LoadScene("A", 1, [&](Scene& s) {
        heroA = &s.CreateObject("HeroA");
        heroA->SetTag(App::Tags::Player);
        heroA->AddComponent<RagdollHelper>();
    });
    LogCapture log;
    // No frame has run yet: the model is available as soon as the scene is loaded.
    auto modelA = ServiceLocator::GetPlayerModel();
    ASSERT_TRUE(modelA);
    EXPECT_EQ(modelA->HeroObject(), heroA);
    EXPECT_NE(modelA->RagdollHelper<RagdollHelper>(), nullptr);
    EXPECT_EQ(modelA->ShotController<ShotController>(), nullptr);
    EXPECT_EQ(ServiceLocator::GetPlayerModel(), modelA) << "one model per scene";

    GameObject* heroB = nullptr;
    world.LoadScene("B", 2, [&](Scene& s) {
        heroB = &s.CreateObject("HeroB");
        heroB->SetTag(App::Tags::Player);
        // HeroA has just the ragdoll part and HeroB just the shot part, so a model that mixed up
        // the two scenes would show the wrong one.
        heroB->AddComponent<ShotController>();
    });
    auto modelB = ServiceLocator::GetPlayerModel();
    EXPECT_NE(modelB, modelA);
    EXPECT_EQ(modelB->HeroObject(), heroB);
    EXPECT_NE(modelB->ShotController<ShotController>(), nullptr);
    // modelA was kept past its scene on purpose. Code that holds an old model must expect a null
    // hero.
    EXPECT_EQ(modelA->HeroObject(), nullptr) << "the old scene's hero reads none, the old model stays safe";
}
