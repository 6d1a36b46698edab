/*
 * Checks how WhoIs turns a touched object into the entity it belongs to. A kind pairs a root tag
 * with optional child tags, and a mask is an ordered list of kinds. Resolve starts at a collider's
 * object and may climb to a tagged root, while ResolveCollision looks at root tags alone. A seen
 * set passed to either of them makes an entity count once. The fixture defines the tags and builds
 * the kinds and masks anew for each test, and the tests then assemble small tagged hierarchies and
 * compare the resolved root and kind.
 */
#include "game/core/Tags.h"
#include "game/core/WhoIs.h"

#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace Engine;
using App::WhoIs;
using App::WhoIsResult;
using App::WhoIsSeenSet;

namespace {

struct WhoIsCases : ::testing::Test {
    void SetUp() override {
        App::Tags::DefineAll();
        WhoIs::Initialize();
    }
    // A null tag leaves the object untagged, which is how the tests put plain links between a root
    // and its collider.
    GameObject& Make(const char* name, const char* tag, GameObject* parent = nullptr) {
        GameObject& o = world.CreateObject(name, parent);
        if (tag) o.SetTag(tag);
        return o;
    }
    // Both accessors ask WhoIs again on each call, so they give the new kinds after another
    // Initialize. A reference kept from before it would still mean the old ones.
    const App::WhoIsEntities& E() { return *WhoIs::Entities(); }
    App::WhoIsMasks& M() { return *WhoIs::Masks(); }
    World world;
};

// Writes a kind as its root tag, plus its first child tag if it has one: "Vehicle+VehicleCollider"
// or plain "Lamp". Further child tags would not show. hasChild is checked first because the list
// may be empty.
std::vector<std::string> Roots(const App::WhoIsMask& m) {
    std::vector<std::string> out;
    for (auto* k : m) out.push_back(k->rootTag + (k->hasChild ? "+" + k->childTags[0] : ""));
    return out;
}

}  // namespace

TEST_F(WhoIsCases, MasksHoldTheirKindsInOrder) {
    using V = std::vector<std::string>;
    // The comparison covers order as well as content, so moving a kind within a mask fails here.
    EXPECT_EQ(Roots(M().AllVehicles),
              (V{"Vehicle+VehicleCollider", "Bicycle+BicycleCollider", "Gyroboard+GyroboardCollider"}));
    // The two human masks share their root tags and differ in the child tag. This decides whether
    // a ragdoll bone leads to its person.
    EXPECT_EQ(Roots(M().AllHumans), (V{"Player", "Enemy"}));
    EXPECT_EQ(Roots(M().AllRagdollableHumans), (V{"Player+RagdollPart", "Enemy+RagdollPart"}));
    EXPECT_EQ(Roots(M().AllStreetVehicles), (V{"Bicycle+BicycleCollider", "Gyroboard+GyroboardCollider"}));
    EXPECT_EQ(Roots(M().BulletImpactResolving),
              (V{"Player", "Enemy", "Vehicle+VehicleCollider", "Bicycle+BicycleCollider", "Gyroboard+GyroboardCollider",
                 "RagdollPart", "Lamp"}));
    EXPECT_EQ(Roots(M().FiretruckWater), (V{"Player", "Enemy", "Vehicle+VehicleCollider", "Bicycle+BicycleCollider",
                                            "Gyroboard+GyroboardCollider", "RagdollPart"}));
    // Shared by two masks. Bones appear here as child tags of the people, not as a kind of their
    // own as in the bullet and water masks.
    const V burning{"Player+RagdollPart", "Enemy+RagdollPart", "Vehicle+VehicleCollider", "Bicycle+BicycleCollider",
                    "Gyroboard+GyroboardCollider"};
    EXPECT_EQ(Roots(M().MolotovExplosion), burning);
    EXPECT_EQ(Roots(M().Flamethrower), burning);
    EXPECT_EQ(Roots(M().GarageInterior), (V{"Vehicle+VehicleCollider", "Player"}));
    EXPECT_EQ(Roots(M().AIScanner),
              (V{"Vehicle+VehicleCollider", "Bicycle+BicycleCollider", "Gyroboard+GyroboardCollider", "Player"}));
    // The address is compared, not the tags, because results are matched to kinds by identity.
    EXPECT_EQ(M().MolotovExplosion[0], &E().RagdollablePlayer) << "masks hold the very kinds of Entities";
    EXPECT_TRUE(E().Vehicle.hasColliderOnRoot);
    EXPECT_FALSE(E().Gyroboard.hasColliderOnRoot);
    // False is passed in, but a kind without child tags can be recognised by its root alone, so
    // the flag reads true.
    EXPECT_TRUE(App::WhoIsItemDefinition("Lamp", std::vector<std::string>{}, false).hasColliderOnRoot);
}

// The three vehicles are all made of a root and a tagged child collider. What differs is
// hasColliderOnRoot: with it the root itself resolves, without it only the child does.
TEST_F(WhoIsCases, RootColliderCountsForCarsButNotForBoardsAndBicycles) {
    GameObject& car = Make("Car", "Vehicle");
    GameObject& board = Make("Board", "Gyroboard");
    GameObject& deck = Make("Deck", "GyroboardCollider", &board);
    GameObject& bike = Make("Bike", "Bicycle");
    GameObject& frame = Make("Frame", "BicycleCollider", &bike);

    EXPECT_EQ(WhoIs::Resolve(car, E().Vehicle).root, &car);
    EXPECT_TRUE(WhoIs::Resolve(board, E().Gyroboard).IsEmpty());
    EXPECT_EQ(WhoIs::Resolve(deck, E().Gyroboard).root, &board);
    EXPECT_TRUE(WhoIs::Resolve(bike, E().Bicycle).IsEmpty());
    // Vehicle stands first in this mask and does not match the frame; the search goes on to
    // Bicycle.
    EXPECT_EQ(WhoIs::Resolve(frame, M().AllVehicles).root, &bike);
    EXPECT_TRUE(WhoIs::Resolve(frame, M().AllVehicles).Compare(E().Bicycle));
}

TEST_F(WhoIsCases, ChildColliderWithoutItsRootIsNothing) {
    GameObject& lonely = Make("Body", "VehicleCollider");
    GameObject& holder = Make("Holder", "Lamp");
    // Has a parent, but one with the wrong tag. The climb must end at the top with nothing and not
    // settle for the nearest tagged object.
    GameObject& nested = Make("Body2", "VehicleCollider", &holder);
    EXPECT_TRUE(WhoIs::Resolve(lonely, E().Vehicle).IsEmpty()) << "at the top of the hierarchy";
    EXPECT_TRUE(WhoIs::Resolve(nested, E().Vehicle).IsEmpty()) << "no Vehicle ancestor";
    WhoIsResult none = WhoIs::Resolve(nested, M().AllVehicles);
    EXPECT_TRUE(none.IsEmpty());
    // An empty result from a mask names no kind, so definition must be checked before it is
    // followed.
    EXPECT_EQ(none.definition, nullptr);
    EXPECT_FALSE(none.skipped);
}

TEST_F(WhoIsCases, RagdollBoneResolvesToThePersonOrToItselfByMask) {
    GameObject& ped = Make("Pedestrian", "Enemy");
    // Untagged on purpose: the climb from the thigh has to pass through it to reach the
    // pedestrian.
    GameObject& hips = Make("Hips", nullptr, &ped);
    GameObject& thigh = Make("LeftUpperLeg", "RagdollPart", &hips);

    // Both masks pair Enemy with RagdollPart, so the bone stands for the whole person, and damage
    // by root would land on the pedestrian.
    for (const App::WhoIsMask* m : {&M().MolotovExplosion, &M().Flamethrower}) {
        WhoIsResult r = WhoIs::Resolve(thigh, *m);
        EXPECT_EQ(r.root, &ped);
        EXPECT_TRUE(r.Compare(E().RagdollableEnemy));
        EXPECT_TRUE(r.Compare(M().AllRagdollableHumans));
    }
    // Here RagdollPart is a kind of its own, so the same bone does not count as a human.
    for (const App::WhoIsMask* m : {&M().BulletImpactResolving, &M().FiretruckWater}) {
        WhoIsResult r = WhoIs::Resolve(thigh, *m);
        EXPECT_EQ(r.root, &thigh) << "Enemy has no child tags there; the bone is its own root";
        EXPECT_TRUE(r.Compare(E().RagdollPart));
        EXPECT_FALSE(r.Compare(M().AllHumans));
    }
}

// The bone has two Player ancestors, and the climb stops at the first one it meets.
TEST_F(WhoIsCases, NestedRootsResolveToTheNearer) {
    GameObject& outer = Make("Outer", "Player");
    GameObject& inner = Make("Inner", "Player", &outer);
    GameObject& bone = Make("Bone", "RagdollPart", &inner);
    EXPECT_EQ(WhoIs::Resolve(bone, E().RagdollablePlayer).root, &inner);
}

TEST_F(WhoIsCases, SeenSetCountsAnEntityOnce) {
    GameObject& car = Make("Car", "Vehicle");
    GameObject& body = Make("Body", "VehicleCollider", &car);
    GameObject& door = Make("Door", "VehicleCollider", &car);
    // Holds the roots already counted. Body and door are different objects but lead to the same
    // car, so the second is turned away.
    WhoIsSeenSet seen;

    WhoIsResult first = WhoIs::Resolve(body, M().AllVehicles, &seen);
    EXPECT_EQ(first.root, &car);
    WhoIsResult second = WhoIs::Resolve(door, M().AllVehicles, &seen);
    EXPECT_TRUE(second.IsEmpty());
    EXPECT_FALSE(second.skipped) << "a mask resolve gives the all-empty result, not the skipped one";
    EXPECT_EQ(second.definition, nullptr);

    // Contacts: the skipped result comes back directly and still names its kind.
    seen.Clear();
    // The set was cleared, so the car is new again and the first contact succeeds.
    EXPECT_FALSE(WhoIs::ResolveCollision(car, M().AllVehicles, &seen).IsEmpty());
    WhoIsResult again = WhoIs::ResolveCollision(car, M().AllVehicles, &seen);
    EXPECT_TRUE(again.skipped);
    EXPECT_TRUE(again.IsEmpty());
    EXPECT_TRUE(again.Compare(E().Vehicle));
    // Two contacts, one entry: a repeated root is not added again.
    EXPECT_EQ(seen.Size(), 1u);
}

// Resolve would reject this board, since its kind wants a child collider. The collision form
// accepts it by its root tag.
TEST_F(WhoIsCases, CollisionResolveUsesRootTagsOnly) {
    GameObject& board = Make("Board", "Gyroboard");
    GameObject& bone = Make("Bone", "RagdollPart");
    EXPECT_EQ(WhoIs::ResolveCollision(board, E().Gyroboard).root, &board) << "hasColliderOnRoot plays no part";
    EXPECT_TRUE(WhoIs::ResolveCollision(bone, E().RagdollableEnemy).IsEmpty()) << "child tags play no part";
    EXPECT_TRUE(WhoIs::ResolveCollision(bone, M().AllHumans).IsEmpty());
}

TEST_F(WhoIsCases, EmptyMaskAndEmptyResultCompareFalse) {
    GameObject& car = Make("Car", "Vehicle");
    // A mask with no kinds matches nothing, even for an object that is tagged as a vehicle.
    const App::WhoIsMask empty;
    WhoIsResult r = WhoIs::Resolve(car, empty);
    EXPECT_TRUE(r.IsEmpty());
    EXPECT_EQ(r.definition, nullptr);
    EXPECT_TRUE(WhoIs::ResolveCollision(car, empty).IsEmpty());
    for (const auto* k : M().BulletImpactResolving) EXPECT_FALSE(r.Compare(*k));
    EXPECT_FALSE(r.Compare(M().AllVehicles));
    // An empty result against an empty mask is false as well: no kind is not treated as a match.
    EXPECT_FALSE(r.Compare(empty));
}

TEST_F(WhoIsCases, ReinitialisedKindsNoLongerCompareEqual) {
    GameObject& car = Make("Car", "Vehicle");
    // Taken before the second Initialize, because E() gives the new kinds afterwards.
    const App::WhoIsItemDefinition* oldVehicle = &E().Vehicle;
    WhoIsResult r = WhoIs::Resolve(car, E().Vehicle);
    WhoIs::Initialize();
    EXPECT_NE(&E().Vehicle, oldVehicle);
    // The old and new kinds carry the same tags, yet the comparison fails because it goes by
    // identity. A result kept across Initialize no longer matches the current kinds.
    EXPECT_FALSE(r.Compare(E().Vehicle));
    EXPECT_TRUE(r.Compare(*oldVehicle)) << "the old kind is still alive";
}
