// The pose snapshots: recording, restoring by index and by name, texts that share a hash, and the asset's
// JSON both ways.
#include "game/population/snap/GroupSnapperScript.h"
#include "game/population/snap/SnapAsset.h"

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Hero::Respawning::Snap;

namespace {

constexpr float Frame = 1.0f / 60.0f;

// A group with named parts under it and an empty asset to record into. Tests pose the parts,
// record with SnapToIndex, move them away and check what ApplySnap brings back.
struct SnapFixture {
    World world;
    GameObject* root = nullptr;
    GroupSnapperScript* snapper = nullptr;
    std::vector<GameObject*> parts;

    explicit SnapFixture(std::vector<std::string> tids) {
        root = &world.CreateObject("Group");
        root->GetTransform().SetPosition({100.0f, 0.0f, 0.0f});  // local poses are what is kept
        snapper = &root->AddComponent<GroupSnapperScript>();
        snapper->snapData = std::make_shared<SnapAsset>();
        // A name's place in this list is the index it stands for: applying "Open" restores what
        // was recorded at 0, "Closed" what was recorded at 1.
        snapper->snapData->snapNames = {"Open", "Closed"};
        // Leaves the list holding just the parts named by the test, in the order that Pose, At and
        // Yaw index them.
        snapper->snappedObjects.clear();
        for (const std::string& tid : tids) {
            GameObject& part = world.CreateObject(tid, root);
            parts.push_back(&part);
            snapper->snappedObjects.push_back({tid, &part});
        }
        world.Tick(Frame);
    }
    // Sets a part's pose relative to the group, with the yaw in degrees; rotation about the other
    // two axes is reset to 0.
    void Pose(size_t i, const Vec3& at, float yaw) {
        parts[i]->GetTransform().SetLocalPosition(at);
        parts[i]->GetTransform().SetLocalRotation(EulerToQuat({0.0f, yaw, 0.0f}));
    }
    Vec3 At(size_t i) const { return parts[i]->GetTransform().LocalPosition(); }
    float Yaw(size_t i) const { return parts[i]->GetTransform().LocalEulerAngles().y; }
};

void ExpectNear(const Vec3& a, const Vec3& b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

}  // namespace

TEST(GroupSnapper, RecordsEachIndexAndPutsThePosesBack) {
    SnapFixture f({"Door", "Lid"});
    f.Pose(0, {1.0f, 0.0f, 0.0f}, 0.0f);
    f.Pose(1, {0.0f, 2.0f, 0.0f}, 0.0f);
    f.snapper->SnapToIndex(0);
    f.Pose(0, {1.0f, 0.0f, 1.0f}, 90.0f);
    f.Pose(1, {0.0f, 2.5f, 0.0f}, 45.0f);
    f.snapper->SnapToIndex(1);
    // Recording makes one group for each part, and each group holds one item for each index
    // recorded.
    ASSERT_EQ(f.snapper->snapData->groups.size(), 2u);
    EXPECT_EQ(f.snapper->snapData->groups[0].snaps.size(), 2u);

    // The parts still stand in the closed pose, so a restore that did nothing would fail the
    // checks that follow.
    f.snapper->ApplySnap("Open");
    ExpectNear(f.At(0), {1.0f, 0.0f, 0.0f}, "door open");
    ExpectNear(f.At(1), {0.0f, 2.0f, 0.0f}, "lid open");
    EXPECT_NEAR(f.Yaw(0), 0.0f, 1e-3f);
    f.snapper->ApplySnap(1);
    ExpectNear(f.At(0), {1.0f, 0.0f, 1.0f}, "door closed");
    EXPECT_NEAR(f.Yaw(0), 90.0f, 1e-3f);
    EXPECT_NEAR(f.Yaw(1), 45.0f, 1e-3f);

    // Recording an index again overwrites its item instead of adding one.
    f.Pose(0, {3.0f, 0.0f, 0.0f}, 10.0f);
    f.snapper->SnapToIndex(1);
    EXPECT_EQ(f.snapper->snapData->groups[0].snaps.size(), 2u);
    // Moves the door off its new pose first; otherwise it would already stand at x 3 and the next
    // restore would prove nothing.
    f.snapper->ApplySnap(0);
    f.snapper->ApplySnap(1);
    ExpectNear(f.At(0), {3.0f, 0.0f, 0.0f}, "door re-recorded");
}

TEST(GroupSnapper, WhatHasNoItemOrNoNameStaysWhereItIs) {
    SnapFixture f({"Door"});
    f.Pose(0, {1.0f, 0.0f, 0.0f}, 0.0f);
    f.snapper->SnapToIndex(0);
    // Differs from the pose recorded at 0, so falling back to that item for an unknown index or
    // name would be noticed.
    f.Pose(0, {5.0f, 0.0f, 0.0f}, 30.0f);
    f.snapper->ApplySnap(7);
    ExpectNear(f.At(0), {5.0f, 0.0f, 0.0f}, "no item 7");
    {
        LogCapture log;
        f.snapper->ApplySnap("Ajar");
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Snap 'Ajar' was not found."));
    }
    ExpectNear(f.At(0), {5.0f, 0.0f, 0.0f}, "no snapshot named Ajar");
    // An empty slot and an object that is gone are skipped.
    f.snapper->snappedObjects.push_back({"Gone", nullptr});
    f.world.DestroyImmediate(f.parts[0]);
    f.snapper->SnapToIndex(0);
    f.snapper->ApplySnap(0);
    // The one group is the door's from the first recording; the empty slot must not have gained
    // one.
    EXPECT_EQ(f.snapper->snapData->groups.size(), 1u);
}

TEST(GroupSnapper, TextsThatShareAHashKeepTheirOwnPoses) {
    // Both give the same 32-bit hash: matching by hash alone would give the second the first one's group.
    ASSERT_EQ(TidHash("costarring"), TidHash("liquid"));
    // With a shared group the second part would overwrite the first one's item for index 0, and
    // both would come back at x 2 instead of 1 and 2.
    SnapFixture f({"costarring", "liquid"});
    f.Pose(0, {1.0f, 0.0f, 0.0f}, 10.0f);
    f.Pose(1, {2.0f, 0.0f, 0.0f}, 20.0f);
    f.snapper->SnapToIndex(0);
    ASSERT_EQ(f.snapper->snapData->groups.size(), 2u) << "one group each";
    // Clears both poses, so the values checked next can come only from the asset.
    f.Pose(0, {0.0f, 0.0f, 0.0f}, 0.0f);
    f.Pose(1, {0.0f, 0.0f, 0.0f}, 0.0f);
    f.snapper->ApplySnap(0);
    ExpectNear(f.At(0), {1.0f, 0.0f, 0.0f}, "costarring");
    ExpectNear(f.At(1), {2.0f, 0.0f, 0.0f}, "liquid");
    EXPECT_NEAR(f.Yaw(1), 20.0f, 1e-3f);
}

TEST(SnapAsset, JsonReadsBackWhatItWrites) {
    SnapAsset asset;
    // The quotation marks must be escaped when written, or the text would not parse again.
    asset.snapNames = {"Open", "Closed \"tight\""};
    asset.groups.push_back({});
    asset.groups.back().tid = "Door";
    // The item's index is 1 although it is the first in its list, so a reader that took the
    // position in the array for the index would return 0.
    asset.groups.back().snaps.push_back({1, {1.5f, -2.0f, 0.25f}, EulerToQuat({0.0f, 90.0f, 0.0f})});
    asset.groups.push_back({});
    // A group without items has to survive the round trip too, with an empty list.
    asset.groups.back().tid = "Empty";
    JsonDocument doc = JsonDocument::Parse(asset.ToJson(), "snap");
    ASSERT_TRUE(doc.Ok());
    auto back = SnapAsset::FromJson(doc.Root());
    EXPECT_EQ(back->snapNames, asset.snapNames);
    ASSERT_EQ(back->groups.size(), 2u);
    EXPECT_EQ(back->groups[0].tid, "Door");
    ASSERT_EQ(back->groups[0].snaps.size(), 1u);
    EXPECT_EQ(back->groups[0].snaps[0].index, 1);
    ExpectNear(back->groups[0].snaps[0].position, {1.5f, -2.0f, 0.25f}, "position");
    EXPECT_NEAR(QuatToEuler(back->groups[0].snaps[0].rotation).y, 90.0f, 1e-3f);
    EXPECT_TRUE(back->groups[1].snaps.empty());
}

// Each bad item is placed before a good one in the same list. It must be reported and left out
// without taking the good item or the group with it.
TEST(SnapAsset, BadEntriesAreReportedAndSkipped) {
    struct Case {
        const char* item;
        const char* error;
    };
    const Case cases[] = {
        {R"({"index": -1, "position": [0, 0, 0], "rotation": [0, 0, 0, 1]})", "expected an index >= 0"},
        {R"({"index": 0, "position": [0, 0], "rotation": [0, 0, 0, 1]})", "expected an array of 3 numbers"},
        {R"({"index": 0, "position": [0, 0, 0], "rotation": [0, 0, 0, 0]})", "non-zero length"},
        {R"({"index": 0, "position": [0, "x", 0], "rotation": [0, 0, 0, 1]})", "expected a finite number"},
        {R"("pose")", "expected an object"},
    };
    for (const Case& c : cases) {
        // The assembled text is valid JSON in each case, so parsing succeeds and the fault is
        // found when the asset is read from it.
        const std::string text = std::string(R"({"snapNames": ["A"], "groups": [{"tid": "T", "snaps": [)") + c.item +
                                 R"(, {"index": 2, "position": [1, 2, 3], "rotation": [0, 0, 0, 2]}]}]})";
        JsonDocument doc = JsonDocument::Parse(text, "snap");
        ASSERT_TRUE(doc.Ok()) << c.item;
        // Opened after the parse, so the error looked for comes from FromJson.
        LogCapture log;
        auto asset = SnapAsset::FromJson(doc.Root());
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.error)) << c.item;
        ASSERT_EQ(asset->groups.size(), 1u);
        ASSERT_EQ(asset->groups[0].snaps.size(), 1u) << "the good item stays: " << c.item;
        // The good item carries index 2, which none of the bad ones uses, so this shows which of
        // the two was kept.
        EXPECT_EQ(asset->groups[0].snaps[0].index, 2);
        // The stored rotation 0, 0, 0, 2 has length 2; divided by it, w becomes 1. A rotation of
        // length 0 has no such result, which is why that case is rejected.
        EXPECT_NEAR(asset->groups[0].snaps[0].rotation.w, 1.0f, 1e-6f) << "normalised";
    }
}
