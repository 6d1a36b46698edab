// Safe lookups, the reset contract, inactive instantiation and placeholders.
#include "game/core/CustomExtensions.h"
#include "game/core/GunType.h"
#include "game/core/IResetable.h"
#include "game/core/InactiveInstantiate.h"
#include "game/core/Maquette.h"
#include "game/core/Resetor.h"

#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

constexpr float Frame = 1.0f / 60.0f;

struct Wheel : Component {};
// Counts its resets and, when given a list, also writes its name there so that a test can check
// the order of the calls.
struct Counter : Component, App::Spawn::IResetable {
    explicit Counter(std::vector<std::string>* log = nullptr, std::string n = {}) : order(log), name(std::move(n)) {}
    void ResetStates() override {
        ++resets;
        if (order) order->push_back(name);
    }
    int resets = 0;
    // Borrowed from the test and may be null, in which case only the counter moves.
    std::vector<std::string>* order;
    std::string name;
};
// The count is static because the tested component is made inside a template and the test holds no
// reference to it. It carries over between uses, so set it to 0 before measuring.
struct Creations : Component {
    static inline int created = 0;
    void OnCreate() override { ++created; }
};

}  // namespace

// The chain is Car, Body, Hidden, with the one Wheel on the inactive Hidden. Each lookup below
// fails or succeeds because of where it starts and whether it accepts inactive objects.
TEST(CustomExtensions, SafeLookupsLogTheExactTexts) {
    World world;
    GameObject& car = world.CreateObject("Car");
    GameObject& body = world.CreateObject("Body", &car);
    GameObject& hidden = world.CreateObject("Hidden", &body);
    Wheel& w = hidden.AddComponent<Wheel>();
    hidden.SetActive(false);

    LogCapture log;
    EXPECT_EQ(CustomExtensions::GetComponentSafe<Wheel>(car), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Component 'Wheel' not found on game object with name 'Car'."));
    // A Wheel does exist below the car, but on an inactive object, which the default search passes
    // over.
    EXPECT_EQ(CustomExtensions::GetComponentInChildrenSafe<Wheel>(car), nullptr);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Component 'Wheel' not found in children of game object with name 'Car'."));
    // The second argument lets inactive objects in, and the same search now succeeds.
    EXPECT_EQ(CustomExtensions::GetComponentInChildrenSafe<Wheel>(car, true), &w);
    // The Wheel lies below Body, not above it, so the upward search finds nothing.
    EXPECT_EQ(CustomExtensions::GetComponentInParentsSafe<Wheel>(body), nullptr);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Component 'Wheel' not found on parents of game object with name 'Body'."));
    // Three failed lookups, three errors; the one that succeeded added none.
    EXPECT_EQ(log.Count(LogLevel::Error), 3);

    Wheel& onCar = car.AddComponent<Wheel>();
    EXPECT_EQ(CustomExtensions::GetComponentInParents<Wheel>(body), &onCar);
    // The lookups also take a component as the starting point. Hidden is inactive, yet its own
    // Wheel is returned before the one on the car.
    EXPECT_EQ(CustomExtensions::GetComponentInParents<Wheel>(w), &w) << "the walk starts at the object itself";
    EXPECT_EQ(CustomExtensions::GetComponentSafe<Wheel>(onCar), &onCar);
    // Still 3, since the lookups after the car got its Wheel all succeeded.
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
}

TEST(Resetor, ResetsEveryResetableBelowIncludingInactiveAndCachesTheSet) {
    World world;
    std::vector<std::string> order;
    GameObject& root = world.CreateObject("Ped");
    auto& resetor = root.AddComponent<App::Spawn::Resetor>();
    root.AddComponent<Counter>(&order, "root");
    GameObject& child = world.CreateObject("Child", &root);
    Counter& c = child.AddComponent<Counter>(&order, "child");
    // Inactive from before the first reset, so the child is in the set only if the search includes
    // inactive objects.
    child.SetActive(false);
    world.Tick(Frame);

    // The first call gathers the set that later calls reuse. Root comes before child in the
    // recorded order.
    resetor.ResetStates();
    EXPECT_EQ(order, (std::vector<std::string>{"root", "child"}));
    EXPECT_EQ(c.resets, 1);

    // Sits on the same object as the Resetor and is still left out, because the set is not
    // searched for again. Parts that need resetting must exist before the first reset.
    Counter& late = root.AddComponent<Counter>(&order, "late");
    resetor.ResetStates();
    EXPECT_EQ(late.resets, 0) << "added after the first reset";
    EXPECT_EQ(c.resets, 2);

    world.Destroy(&child);
    world.Tick(Frame);
    resetor.ResetStates();  // the destroyed child is skipped, not called
    // The set is still root and child, 2 entries: the destroyed child keeps its place and the late
    // counter was never added.
    EXPECT_EQ(resetor.CachedCount(), 2u);
}

TEST(GunTypeNames, RoundTripAndUnknownValues) {
    // Goes through the values 0 to GunTypeCount - 1, so a gun type added without a matching name
    // fails here.
    for (int v = 0; v < App::GunTypeCount; ++v) {
        auto t = static_cast<App::GunType>(v);
        EXPECT_EQ(App::ParseGunType(App::GunTypeName(t)), t);
    }
    EXPECT_EQ(App::GunTypeName(App::GunType::Qk47), "Qk47");
    // A value without a name gives an empty string, while an unknown name gives an empty optional.
    // Callers have to check for both.
    EXPECT_EQ(App::GunTypeName(static_cast<App::GunType>(40)), "");
    EXPECT_FALSE(App::ParseGunType("pistol").has_value());
    EXPECT_TRUE(App::IsGrenadeKind(App::GunType::Molotov));
    EXPECT_FALSE(App::IsGrenadeKind(App::GunType::Flamethrower));
}

TEST(InactiveInstantiate, CopiesComeBackInactiveAtTheRootWithoutCreationCalls) {
    World world;
    world.Templates().Register("Test/Counted", [](GameObject& root) {
        root.AddComponent<Creations>();
        root.GetWorld().CreateObject("Part", &root);
    });
    auto& maker = world.CreateObject("maker").AddComponent<App::Util::InactiveInstantiate>();
    // The maker has its inactive parent after this frame, and the copy below is requested only
    // then.
    world.Tick(Frame);
    ASSERT_TRUE(maker.inactiveParent);
    EXPECT_EQ(maker.inactiveParent->Name(), "~InactiveParent~");
    EXPECT_FALSE(maker.inactiveParent->ActiveSelf());

    // Set to 0 right before the copy is made, so earlier creations do not count.
    Creations::created = 0;
    GameObject* copy = maker.InstantiateInactive("Test/Counted");
    ASSERT_NE(copy, nullptr);
    // The copy is handed out at the root, not left under the inactive parent. It must therefore be
    // inactive itself, or the next frame would create it.
    EXPECT_EQ(copy->Parent(), nullptr);
    EXPECT_FALSE(copy->ActiveSelf());
    world.Tick(Frame);
    EXPECT_EQ(Creations::created, 0);
    // OnCreate is put off, not lost: it runs once after the copy is activated.
    copy->SetActive(true);
    world.Tick(Frame);
    EXPECT_EQ(Creations::created, 1);

    LogCapture log;
    // An unregistered name gives null, so the result has to be checked before use.
    EXPECT_EQ(maker.InstantiateInactive("Test/NotRegistered"), nullptr);
}

TEST(Maquette, ReplacesItselfKeepingTheLocalPlacement) {
    World world;
    world.Templates().Register("Test/Lamp", [](GameObject& root) { root.AddComponent<Wheel>(); });
    GameObject& street = world.CreateObject("Street");
    street.GetTransform().SetPosition({10, 0, 0});
    GameObject& placeholder = world.CreateObject("LampPlaceholder", &street);
    // Under a street at x = 10 with no turn or scale of its own, local x = 1 means world x = 11.
    placeholder.GetTransform().SetLocalPosition({1, 2, 3});
    placeholder.GetTransform().SetLocalScale({2, 2, 2});
    placeholder.GetTransform().SetLocalEulerAngles({0, 90, 0});
    placeholder.AddComponent<App::Util::Maquette>().replacementTemplate = {"Test/Lamp"};
    // A handle reads false once its object is gone, whereas the plain reference must not be used
    // after the frame below.
    Handle<GameObject> ph(placeholder);
    world.Tick(Frame);
    EXPECT_FALSE(ph) << "the placeholder is destroyed";
    // One child means that the lamp came in and the placeholder left the list. It also guards the
    // index on the next line.
    ASSERT_EQ(street.Children().size(), 1u);
    GameObject* lamp = street.Children()[0];
    EXPECT_NE(lamp->GetComponent<Wheel>(), nullptr);
    EXPECT_NEAR(lamp->GetTransform().LocalPosition().z, 3.0f, 1e-5f);
    // 10 + 1 = 11: the lamp hangs under the same street with the same local position. Had it been
    // placed at the root, x would be 1.
    EXPECT_NEAR(lamp->GetTransform().Position().x, 11.0f, 1e-5f);
    EXPECT_NEAR(lamp->GetTransform().LocalScale().y, 2.0f, 1e-5f);
    EXPECT_NEAR(lamp->GetTransform().LocalEulerAngles().y, 90.0f, 1e-3f);
}

TEST(Maquette, WithoutTemplateWarnsAndStays) {
    World world;
    // Captures from before the component exists, so the warning is caught whichever call raises
    // it.
    LogCapture log;
    GameObject& placeholder = world.CreateObject("Empty");
    placeholder.AddComponent<App::Util::Maquette>();
    Handle<GameObject> ph(placeholder);
    world.Tick(Frame);
    // A second frame, so that a late removal would also show.
    world.Tick(Frame);
    EXPECT_TRUE(ph);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Replacement prefab is unassigned"));
}
