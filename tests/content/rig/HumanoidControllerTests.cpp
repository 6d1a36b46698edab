/*
 * Drives the humanoid animator controller through its parameters alone and checks the states, root
 * motion, bone poses and events that come out. Hero supplies an object with the animator and a
 * Recorder in an otherwise empty world; a test sets flags, floats or triggers, ticks with Run or
 * RunUntil, then asks In for the base layer state or the Recorder for the messages received.
 * Nothing happens between ticks, so parameters set together are seen together. Each Hero owns its
 * world, and tests that loop over cases build a new one per case so that no flag carries over.
 */
#include "content/rig/HumanoidAnimator.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

// Sits on the animated object and keeps the name of each message that reaches it, in order of
// arrival and with repeats, so tests can check both sequence and number.
class Recorder : public Component {
public:
    std::vector<std::string> names;
    // The name arrives as a view, so it is copied into a string that outlives the call.
    void OnMessage(std::string_view n, const MessageValue&) override { names.emplace_back(n); }
    int Count(const std::string& n) const {
        int c = 0;
        for (const auto& x : names) c += x == n ? 1 : 0;
        return c;
    }
};

struct Hero {
    World world;
    GameObject* object;
    Animator* animator;
    Recorder* events;
    Hero() {
        object = &world.CreateObject("Hero");
        animator = &Content::AddHumanoidAnimator(*object);
        // With root motion off the object stays where it is while the animator still reports its
        // delta. The root motion test switches it back on.
        animator->applyRootMotion = false;
        events = &object->AddComponent<Recorder>();
    }
    void Run(float seconds, float dt = 0.02f) {
        // Adding 0.02 over and over leaves a rounding error. Run(0.1f) is meant to be five ticks;
        // without the small margin a sum just under 0.1 could add a sixth.
        for (float t = 0; t < seconds - 1e-6f; t += dt) world.Tick(dt);
    }
    bool In(const char* path) const { return animator->GetCurrentAnimatorStateInfo(0).IsName(path); }
    // Steps until the base layer is in `path` (not in transition) or the time runs out.
    bool RunUntil(const char* path, float limit) {
        // The check comes before the tick, so a state already reached costs no time. Successive
        // calls go on from where the last one stopped, which is how tests follow a chain of
        // states. When the limit runs out, the last answer also accepts the state during a
        // transition.
        for (float t = 0; t < limit; t += 0.02f) {
            if (In(path) && !animator->IsInTransition(0)) return true;
            world.Tick(0.02f);
        }
        return In(path);
    }
};

TEST(HumanoidController, LoadsCleanlyWithTheHandlersParametersLayersAndStates) {
    // The capture has to exist before the controller loads, or errors logged during loading would
    // be missed.
    LogCapture log;
    auto c = Content::LoadHumanoidController();
    ASSERT_TRUE(c);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    struct Param {
        const char* name;
        AnimatorParameterType type;
    };
    using T = AnimatorParameterType;
    const Param params[] = {{"IdleBlend", T::Float},
                            {"Fight", T::Bool},
                            {"Kick", T::Bool},
                            {"Punch", T::Bool},
                            {"Gun", T::Float},
                            {"LoopGunFire", T::Bool},
                            {"UseCar", T::Bool},
                            {"UseBike", T::Bool},
                            {"UseBicycle", T::Bool},
                            {"UseGyroboard", T::Bool},
                            {"MirrorGetInVehicle", T::Bool},
                            {"UseHelicopter", T::Bool},
                            {"ThrowOutDriver", T::Bool},
                            {"Climb", T::Bool},
                            {"ClimbMove", T::Bool},
                            {"PullToRope", T::Bool},
                            {"PullRope", T::Bool},
                            {"Roll", T::Bool},
                            {"Fly", T::Bool},
                            {"FlyX", T::Float},
                            {"FlyZ", T::Float},
                            {"Rescue", T::Bool},
                            {"Investigate", T::Bool},
                            {"InvestigateBlend", T::Float},
                            {"SitOnBicycleBlend", T::Float},
                            {"StandUp", T::Trigger},
                            {"Shot", T::Trigger},
                            {"Reload", T::Trigger},
                            {"ThrowGrenade", T::Trigger},
                            {"Forward", T::Float},
                            {"Turn", T::Float},
                            {"Crouch", T::Bool},
                            {"OnGround", T::Bool},
                            {"Jump", T::Float},
                            {"JumpLeg", T::Float}};
    for (const Param& p : params) {
        const int i = c->FindParameter(p.name);
        // A missing parameter gives a negative index, so this check must stop the test before the
        // index is used on the vector. The parameters are looked up by name, and their order in
        // the asset is free.
        ASSERT_GE(i, 0) << p.name;
        EXPECT_EQ(c->parameters[static_cast<size_t>(i)].type, p.type) << p.name;
    }
    // The position of a layer matters, not just its name: the grenade test sets the weight of
    // layer 3 and reads its state by number.
    ASSERT_EQ(c->layers.size(), 4u);
    EXPECT_EQ(c->layers[0].name, "Base Layer");
    EXPECT_EQ(c->layers[3].name, "GrenadeTorsoLayer");
    const char* baseStates[] = {"NullState",
                                "Grounded",
                                "StandUpFromBack",
                                "StandUpFromBelly",
                                "FightIdle",
                                "Punch",
                                "OpenCarDoor",
                                "GetInCar",
                                "CloseCarDoorFromInside",
                                "SittingInCar",
                                "GetOutOffCar",
                                "CloseCarDoor",
                                "ThrowOutDriver",
                                "GetOnBike",
                                "SittingOnBike",
                                "GetOffBike",
                                "SittingInHelicopter",
                                "GetOnGyroboard",
                                "StandingOnGyroboard",
                                "GetOffGyroboard",
                                "GetOnBicycle",
                                "SittingOnBicycle",
                                "GetOffBicycle",
                                "ClimbIdle",
                                "ClimbMove",
                                "PullToRope",
                                "PullRope",
                                "Fly"};
    // States are found by the hash of the full path, layer name included. "Grounded" is therefore
    // looked up as "Base Layer.Grounded", and the bare name would give another hash.
    for (const char* s : baseStates) EXPECT_GE(c->FindState(0, AnimatorHash(std::string("Base Layer.") + s)), 0) << s;
    EXPECT_GE(c->FindState(3, AnimatorHash("GrenadeTorsoLayer.GrenadeIdle")), 0);
    EXPECT_GE(c->FindState(3, AnimatorHash("GrenadeTorsoLayer.GrenadeThrow")), 0);
    EXPECT_EQ(c, Content::LoadHumanoidController());  // one shared asset
}

TEST(HumanoidController, GroundSpeedFromRootMotionFollowsTheForwardAmount) {
    struct Case {
        float forward;  // the move-vector lengths of walking, running and running fast
        float speed;    // m/s
    };
    for (const Case c : {Case{0.0f, 0.0f}, Case{0.5f, 1.5f}, Case{0.7692308f, 4.0f}, Case{1.0f, 6.0f}}) {
        SCOPED_TRACE(c.forward);
        Hero h;
        h.animator->SetFloat("Forward", c.forward);
        // The first half second is left out of the sum. The 50 ticks of 0.02 s that follow make
        // exactly one second, so the summed z is already a speed: Forward 0.5 must add up to about
        // 1.5 m.
        h.Run(0.5f);
        Vec3 sum(0.0f);
        for (int i = 0; i < 50; ++i) {
            h.world.Tick(0.02f);
            // DeltaPosition covers one tick only, so it has to be read after each one.
            sum += h.animator->DeltaPosition();
        }
        EXPECT_NEAR(sum.z, c.speed, 0.01f);
        EXPECT_TRUE(h.In("Base Layer.Grounded"));
    }
}

TEST(HumanoidController, RootMotionMovesTheHeroWhenNothingHandlesIt) {
    Hero h;
    h.animator->applyRootMotion = true;
    // Root motion runs along the hero's own forward axis. A yaw of 90 degrees turns +Z to +X, and
    // 1.5 m/s for 2 s gives x = 3.0.
    h.object->GetTransform().SetEulerAngles({0, 90, 0});
    h.animator->SetFloat("Forward", 0.5f);
    h.Run(2.0f);
    EXPECT_NEAR(h.object->GetTransform().Position().x, 3.0f, 0.05f);
}

TEST(HumanoidController, PunchesAndKicksHitAtTheirKeyFrames) {
    Hero h;
    h.animator->SetBool("Fight", true);
    // The test waits for the fighting stance first, so the time that follows is spent on punches
    // and not on getting into the stance.
    ASSERT_TRUE(h.RunUntil("Base Layer.FightIdle", 1.0f));
    h.animator->SetBool("Punch", true);
    h.Run(1.0f);  // held: punch after punch, 0.5 s each
    EXPECT_TRUE(h.In("Base Layer.Punch"));
    // One second has room for two punches of 0.5 s, but the blends between states take a share of
    // it. One or two hits are both correct.
    const int punches = h.events->Count("OnPunch");
    EXPECT_GE(punches, 1);
    EXPECT_LE(punches, 2);
    h.animator->SetBool("Punch", false);
    // A little longer than one punch, so the one under way when the flag drops can finish.
    h.Run(0.6f);
    EXPECT_TRUE(h.In("Base Layer.FightIdle"));
    EXPECT_EQ(h.events->Count("OnKick"), 0);
    h.animator->SetBool("Kick", true);
    // The flag is up for just a tenth of a second and the kick must still play to its end. Exactly
    // one OnKick and one OffKick show that it neither breaks off nor repeats.
    h.Run(0.1f);
    h.animator->SetBool("Kick", false);
    h.Run(1.0f);
    EXPECT_EQ(h.events->Count("OnKick"), 1);
    EXPECT_EQ(h.events->Count("OffKick"), 1);
    EXPECT_TRUE(h.In("Base Layer.FightIdle"));
    h.animator->SetBool("Fight", false);
    EXPECT_TRUE(h.RunUntil("Base Layer.Grounded", 1.0f));
}

TEST(HumanoidController, JumpFallsAndLandsBackOnTheGround) {
    Hero h;
    h.Run(0.2f);
    h.animator->SetBool("OnGround", false);
    h.animator->SetFloat("Jump", 8.0f);
    ASSERT_TRUE(h.RunUntil("Base Layer.Airborne", 0.5f));
    // Going from 8 to -6 changes the value inside the Airborne state but does not leave it. The
    // landing begins with OnGround.
    h.animator->SetFloat("Jump", -6.0f);
    h.Run(0.3f);
    EXPECT_TRUE(h.In("Base Layer.Airborne"));
    h.animator->SetBool("OnGround", true);
    ASSERT_TRUE(h.RunUntil("Base Layer.Land", 0.3f));
    EXPECT_TRUE(h.RunUntil("Base Layer.Grounded", 1.0f));
}

TEST(HumanoidController, CarEntryAndExitPlayTheirStatesAndEventsInOrder) {
    for (bool occupied : {false, true}) {
        SCOPED_TRACE(occupied ? "driver inside" : "empty car");
        Hero h;
        h.Run(0.1f);
        // Both flags are set before the next tick, so the choice between the two entry chains is
        // settled before the door opens.
        h.animator->SetBool("ThrowOutDriver", occupied);
        h.animator->SetBool("UseCar", true);
        std::vector<std::string> entry = {"Base Layer.OpenCarDoor"};
        if (occupied) entry.push_back("Base Layer.ThrowOutDriver");
        for (const char* s : {"Base Layer.GetInCar", "Base Layer.CloseCarDoorFromInside", "Base Layer.SittingInCar"})
            entry.push_back(s);
        // Each wait starts in the state the previous one reached, so the loop checks the order as
        // well. The 2 s limit applies to each state and not to the whole chain.
        for (const std::string& s : entry) ASSERT_TRUE(h.RunUntil(s.c_str(), 2.0f)) << s;
        std::vector<std::string> expected = {"OnOpenDoor"};
        if (occupied) expected.push_back("OnThrowOutDriver");
        expected.push_back("OnCloseDoor");
        // The whole list is compared, so an extra, doubled or swapped event fails too. With a
        // driver inside it must read OnOpenDoor, OnThrowOutDriver, OnCloseDoor.
        EXPECT_EQ(h.events->names, expected);
        h.Run(3.0f);
        EXPECT_TRUE(h.In("Base Layer.SittingInCar"));  // seated until told otherwise
        // The entry already left OnOpenDoor and OnCloseDoor in the list. Clearing it leaves the
        // exit events alone for the comparison below.
        h.events->names.clear();
        h.animator->SetBool("UseCar", false);
        for (const char* s : {"Base Layer.GetOutOffCar", "Base Layer.CloseCarDoor", "Base Layer.Grounded"})
            ASSERT_TRUE(h.RunUntil(s, 2.0f)) << s;
        EXPECT_EQ(h.events->names, (std::vector<std::string>{"OnOpenDoor", "OnCloseDoor"}));
    }
}

TEST(HumanoidController, ThrowingOutOnlyLeavesTheThiefStandingAtTheDoor) {
    Hero h;
    h.animator->SetBool("ThrowOutDriver", true);
    h.animator->SetBool("UseCar", true);
    ASSERT_TRUE(h.RunUntil("Base Layer.ThrowOutDriver", 2.0f));
    h.animator->SetBool("UseCar", false);  // the driver's Stop while the throw-out plays
    ASSERT_TRUE(h.RunUntil("Base Layer.Grounded", 2.0f));
    EXPECT_EQ(h.events->Count("OnThrowOutDriver"), 1);
    // Entry with a driver sends OnCloseDoor after the throw-out. A count of zero shows that he
    // went back to the ground without going through the rest of the entry.
    EXPECT_EQ(h.events->Count("OnCloseDoor"), 0);
}

TEST(HumanoidController, GrenadeLayerThrowsOnItsTriggerAndStandUpReturnsToGround) {
    Hero h;
    h.Run(0.1f);
    h.animator->SetLayerWeight(3, 1.0f);
    h.animator->SetTrigger("ThrowGrenade");
    h.Run(0.4f);
    // The throw runs on layer 3 beside the base layer. In looks at layer 0 only, so the state is
    // read from the animator directly.
    EXPECT_TRUE(h.animator->GetCurrentAnimatorStateInfo(3).IsName("GrenadeTorsoLayer.GrenadeThrow"));
    h.Run(1.0f);
    // By now 1.4 s have passed since the trigger was set. One event and a return to GrenadeIdle
    // show that a single trigger gives a single throw.
    EXPECT_EQ(h.events->Count("OnThrowGrenade"), 1);
    EXPECT_TRUE(h.animator->GetCurrentAnimatorStateInfo(3).IsName("GrenadeTorsoLayer.GrenadeIdle"));

    // Play jumps straight into the state without a parameter. No flag is set afterwards, so the
    // way back to Grounded has to come from the state itself, after it has lasted at least the
    // half second below.
    h.animator->Play("Base Layer.StandUpFromBelly", 0, 0.0f);
    h.Run(0.5f);
    EXPECT_TRUE(h.In("Base Layer.StandUpFromBelly"));
    EXPECT_TRUE(h.RunUntil("Base Layer.Grounded", 2.0f));
}

}  // namespace

namespace {

TEST(HumanoidController, EntryThroughTheOtherSidePlaysTheMirroredAnimation) {
    // Indexed by the mirror flag: 0 holds the right arm of the plain entry, 1 the left arm of the
    // mirrored one.
    Quat reach[2];
    for (bool mirror : {false, true}) {
        Hero h;
        h.animator->SetBool("MirrorGetInVehicle", mirror);
        h.animator->SetBool("UseCar", true);
        ASSERT_TRUE(h.RunUntil("Base Layer.OpenCarDoor", 1.0f));
        // Both passes wait for the same state and then run for the same time, so the two poses
        // come from the same moment of the animation. A different wait in one of them would
        // compare different poses.
        h.Run(0.44f);  // the reach for the handle
        reach[mirror] = h.animator->GetBoneTransform(mirror ? HumanBone::LeftUpperArm : HumanBone::RightUpperArm)
                            ->GetTransform()
                            .LocalRotation();
    }
    // The left arm does what the right arm did, reflected.
    const Quat reflected(reach[0].w, reach[0].x, -reach[0].y, -reach[0].z);
    // Two arms that never moved would also be mirror images. This makes sure that the arm has
    // really swung out before the comparison counts.
    EXPECT_GT(AngleBetween(reach[0], QuatIdentity()), 30.0f);
    // A reflection across the plane between left and right keeps a turn about X and reverses turns
    // about Y and Z, hence the two changed signs. A turn of 30 degrees about Y on one arm becomes
    // -30 on the other.
    EXPECT_LT(AngleBetween(reach[1], reflected), 0.5f);
}

}  // namespace

namespace {

// Every mode of the hero: switching its flag on reaches its states in order, switching it off brings the
// hero back to the ground. A table entry that cannot finish points at a missing or stuck transition.
TEST(HumanoidController, EveryModeIsReachableAndLeadsBackToTheGround) {
    struct Case {
        const char* flag;
        std::vector<const char*> on;   // states reached in order while the flag is set
        std::vector<const char*> off;  // states reached in order after clearing it
        // Entries that leave this out end on the ground. For the others the test clears OnGround
        // first and lands the hero itself at the end.
        bool airborneAfter = false;    // the mode ends in the air
    };
    const Case cases[] = {
        {"UseBike", {"GetOnBike", "SittingOnBike"}, {"GetOffBike", "Grounded"}},
        {"UseBicycle", {"GetOnBicycle", "SittingOnBicycle"}, {"GetOffBicycle", "Grounded"}},
        {"UseGyroboard", {"GetOnGyroboard", "StandingOnGyroboard"}, {"GetOffGyroboard", "Grounded"}},
        {"UseHelicopter", {"SittingInHelicopter"}, {"Grounded"}},
        {"Climb", {"ClimbIdle"}, {"Grounded"}},
        {"Rescue", {"Rescue"}, {"Grounded"}},
        {"Investigate", {"Investigate"}, {"Grounded"}},
        {"Fly", {"Fly"}, {"Airborne"}, true},
        {"PullToRope", {"PullToRope"}, {"Airborne"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        Hero h;
        h.Run(0.1f);
        // This comes before the mode's flag, so that the hero is already off the ground when the
        // mode ends and drops into Airborne instead of going to Grounded.
        if (c.airborneAfter) h.animator->SetBool("OnGround", false);
        h.animator->SetBool(c.flag, true);
        for (const char* s : c.on) ASSERT_TRUE(h.RunUntil((std::string("Base Layer.") + s).c_str(), 3.0f)) << s;
        // Another second with the flag still set: a state that leaves on its own when its clip
        // ends would be caught here.
        h.Run(1.0f);
        EXPECT_TRUE(h.In((std::string("Base Layer.") + c.on.back()).c_str()));  // stays while the flag holds
        h.animator->SetBool(c.flag, false);
        for (const char* s : c.off) ASSERT_TRUE(h.RunUntil((std::string("Base Layer.") + s).c_str(), 3.0f)) << s;
        if (c.airborneAfter) {
            h.animator->SetBool("OnGround", true);
            EXPECT_TRUE(h.RunUntil("Base Layer.Grounded", 2.0f));
        }
    }
}

TEST(HumanoidController, ClimbingMovesWithItsFlagAndStandUpLeavesTheNullState) {
    Hero h;
    h.animator->SetBool("Climb", true);
    ASSERT_TRUE(h.RunUntil("Base Layer.ClimbIdle", 1.0f));
    h.animator->SetBool("ClimbMove", true);
    ASSERT_TRUE(h.RunUntil("Base Layer.ClimbMove", 1.0f));
    h.animator->SetBool("ClimbMove", false);
    ASSERT_TRUE(h.RunUntil("Base Layer.ClimbIdle", 1.0f));

    // Climb is still set at this point, yet NullState must hold for the full second. The StandUp
    // trigger is what releases it.
    h.animator->Play("Base Layer.NullState");
    h.Run(1.0f);
    EXPECT_TRUE(h.In("Base Layer.NullState"));
    h.animator->SetTrigger("StandUp");
    EXPECT_TRUE(h.RunUntil("Base Layer.ClimbIdle", 1.0f));  // still climbing: the ground state hands over
}

}  // namespace
