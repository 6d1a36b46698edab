// The handler addresses every parameter, layer and state by the name the animator controller uses.
#include "game/player/PlayerAnimatorHandler.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using App::Player::Definition::PlayerAnimatorHandler;
using H = PlayerAnimatorHandler;

namespace {

// Ties a bool parameter's name to the handler's setter and getter through member pointers, so one
// loop can run the same checks on each row.
struct BoolParam {
    const char* name;
    void (H::*set)(bool);
    bool (H::*get)() const;
};
// ControllerJson declares its bool parameters from these rows and the first test checks the
// handler against them. A name that differs from the one the handler uses therefore shows up as a
// failed check. A new bool property needs just one row here.
const BoolParam BoolParams[] = {
    {"Fight", &H::SetFight, &H::Fight},
    {"Kick", &H::SetKick, &H::Kick},
    {"Punch", &H::SetPunch, &H::Punch},
    {"LoopGunFire", &H::SetLoopGunFire, &H::LoopGunFire},
    {"UseCar", &H::SetUseCar, &H::UseCar},
    {"UseBike", &H::SetUseBike, &H::UseBike},
    {"UseBicycle", &H::SetUseBicycle, &H::UseBicycle},
    {"UseGyroboard", &H::SetUseGyroboard, &H::UseGyroboard},
    {"MirrorGetInVehicle", &H::SetMirrorGetInVehicle, &H::MirrorGetInVehicle},
    {"UseHelicopter", &H::SetUseHelicopter, &H::UseHelicopter},
    {"ThrowOutDriver", &H::SetThrowOutDriver, &H::ThrowOutDriver},
    {"Climb", &H::SetClimb, &H::Climb},
    {"ClimbMove", &H::SetClimbMove, &H::ClimbMove},
    {"PullToRope", &H::SetPullToRope, &H::PullToRope},
    {"PullRope", &H::SetPullRope, &H::PullRope},
    {"Roll", &H::SetRoll, &H::Roll},
    {"Fly", &H::SetFly, &H::Fly},
    {"Rescue", &H::SetRescue, &H::Rescue},
    {"Investigate", &H::SetInvestigate, &H::Investigate},
    {"Arrest", &H::SetArrest, &H::Arrest},
};

// Has no getter: the test reads the value back from the animator instead.
struct FloatParam {
    const char* name;
    void (H::*set)(float);
};
// InvestigateBlend is left out because it has no plain setter. It is moved with BlendTo and
// Advance, so ControllerJson declares it by hand and the test checks it separately.
const FloatParam FloatParams[] = {{"IdleBlend", &H::SetIdleBlend},
                                  {"FlyX", &H::SetFlyX},
                                  {"FlyZ", &H::SetFlyZ},
                                  {"SitOnBicycleBlend", &H::SetSItOnBicycleBlend},
                                  {"Gun", &H::SetGun}};

struct TriggerParam {
    const char* name;
    void (H::*fire)();
};
const TriggerParam Triggers[] = {{"StandUp", &H::TriggerStandUp},
                                 {"Shot", &H::TriggerShot},
                                 {"Reload", &H::TriggerReload},
                                 {"ThrowGrenade", &H::TriggerThrowGrenade}};

// The path is the layer name, a dot and the state name. The layer number must agree with the
// position of that layer in ControllerJson, because Play and layerIndex both work with the number.
struct State {
    const char* path;
    App::Util::AnimatorState H::*state;
    int layer;
};
// Four rows share the path "Base Layer.ThrowOutDriver", since four handler members stand for that
// one state. Each member still gets its own check.
const State States[] = {
    {"Base Layer.NullState", &H::NullState, 0},
    {"Base Layer.Grounded", &H::GroundedState, 0},
    {"Base Layer.StandUpFromBack", &H::StandUpFromBackState, 0},
    {"Base Layer.StandUpFromBelly", &H::StandUpFromBellyState, 0},
    {"Base Layer.FightIdle", &H::FightIdleState, 0},
    {"Base Layer.Punch", &H::PunchState, 0},
    {"Base Layer.OpenCarDoor", &H::OpenCarDoorState, 0},
    {"Base Layer.GetInCar", &H::GetInCarState, 0},
    {"Base Layer.CloseCarDoorFromInside", &H::CloseCarDoorFromInsideState, 0},
    {"Base Layer.SittingInCar", &H::SittingInCarState, 0},
    {"Base Layer.GetOutOffCar", &H::GetOutOffCarState, 0},
    {"Base Layer.CloseCarDoor", &H::CloseCarDoorState, 0},
    {"Base Layer.ThrowOutDriver", &H::ThrowOutDriverState, 0},
    {"Base Layer.ThrowOutDriver", &H::ThrowOutBikeDriverState, 0},
    {"Base Layer.ThrowOutDriver", &H::ThrowOutBicycleDriverState, 0},
    {"Base Layer.ThrowOutDriver", &H::ThrowOutGyroboardDriverState, 0},
    {"Base Layer.GetOnBike", &H::GetOnBikeState, 0},
    {"Base Layer.SittingOnBike", &H::SittingOnBikeState, 0},
    {"Base Layer.GetOffBike", &H::GetOffBikeState, 0},
    {"Base Layer.SittingInHelicopter", &H::SittingInHelicopterState, 0},
    {"Base Layer.GetOnGyroboard", &H::GetOnGyroboardState, 0},
    {"Base Layer.StandingOnGyroboard", &H::StandingOnGyroboardState, 0},
    {"Base Layer.GetOffGyroboard", &H::GetOffGyroboardState, 0},
    {"Base Layer.GetOnBicycle", &H::GetOnBicycleState, 0},
    {"Base Layer.SittingOnBicycle", &H::SittingOnBicycleState, 0},
    {"Base Layer.GetOffBicycle", &H::GetOffBicycleState, 0},
    {"Base Layer.ClimbIdle", &H::ClimbIdleState, 0},
    {"Base Layer.ClimbMove", &H::ClimbMoveState, 0},
    {"Base Layer.PullToRope", &H::PullToRopeState, 0},
    {"Base Layer.PullRope", &H::PullRopeState, 0},
    {"Base Layer.Fly", &H::FlyState, 0},
    {"GrenadeTorsoLayer.GrenadeIdle", &H::GrenadeIdleState, 3},
    {"GrenadeTorsoLayer.GrenadeThrow", &H::GrenadeThrowState, 3},
};

// A controller with every written parameter and state, and the four layers in their order.
std::string ControllerJson() {
    std::string params;
    auto param = [&](const char* name, const char* type) {
        // Puts a comma before each entry except the first, so the joined list stays valid JSON.
        params += std::string(params.empty() ? "" : ", ") + R"({"name": ")" + name + R"(", "type": ")" + type + R"("})";
    };
    for (const BoolParam& p : BoolParams) param(p.name, "bool");
    for (const FloatParam& p : FloatParams) param(p.name, "float");
    param("InvestigateBlend", "float");
    for (const TriggerParam& p : Triggers) param(p.name, "trigger");
    std::string base, grenade;
    for (const State& s : States) {
        const std::string path = s.path;
        // Cuts the layer name off at the first dot: "Base Layer.Punch" becomes "Punch", the name a
        // state has inside its layer.
        const std::string name = path.substr(path.find('.') + 1);
        // Any layer other than 0 lands in the grenade list. That holds as long as the table uses
        // just 0 and 3; a state on layer 1 or 2 would need a list of its own.
        std::string& list = s.layer == 0 ? base : grenade;
        // Skips the repeated ThrowOutDriver rows, so the state is declared once. The quotes in the
        // search matter: without them "CloseCarDoor" would be found inside the earlier
        // "CloseCarDoorFromInside" and never be declared.
        if (list.find("\"" + name + "\"") != std::string::npos) continue;
        list += std::string(list.empty() ? "" : ", ") + R"({"name": ")" + name + R"(", "motion": "c"})";
    }
    // The order of the layers gives their numbers: Base Layer is 0, TorsoGunLayer 1,
    // LaserHandLayer 2 and GrenadeTorsoLayer 3. The States table and the layer weight test rely on
    // this order. The listed states share one looping clip.
    return R"({"parameters": [)" + params + R"(], "clips": [{"name": "c", "length": 1.0, "loop": true}], "layers": [)" +
           R"({"name": "Base Layer", "defaultState": "Grounded", "states": [)" + base + "]}, " +
           R"({"name": "TorsoGunLayer", "defaultState": "Idle", "states": [{"name": "Idle"}]}, )" +
           R"({"name": "LaserHandLayer", "defaultState": "Idle", "states": [{"name": "Idle"}]}, )" +
           R"({"name": "GrenadeTorsoLayer", "defaultState": "GrenadeIdle", "states": [)" + grenade + "]}]}";
}

// Builds a humanoid whose animator sits on a child object, with the handler on the parent. The
// handler is not given the animator, so it has to find it by itself. Creation is flushed and one
// step run before a test starts, so the handler has gone through its start-up.
struct Rig {
    Engine::World world{2};
    Engine::Animator* animator = nullptr;
    H* handler = nullptr;
    Rig() {
        Engine::GameObject& o = world.CreateObject("Humanoid");
        Engine::GameObject& model = world.CreateObject("Model", &o);
        animator =
            &model.AddComponent<Engine::Animator>(Engine::AnimatorController::Parse(ControllerJson(), "handler.json"));
        handler = &o.AddComponent<H>();
        world.FlushCreations();
        world.Tick(0.02f);
    }
};

}  // namespace

// Writes through the handler and reads the animator by name, then does the reverse for bools.
// Agreement between handler setter and getter alone would not be enough, as both could use the
// same wrong name.
TEST(PlayerAnimatorHandler, EveryPropertyReadsAndWritesTheParameterOfItsWrittenName) {
    Rig r;
    for (const BoolParam& p : BoolParams) {
        SCOPED_TRACE(p.name);
        (r.handler->*p.set)(true);
        EXPECT_TRUE(r.animator->GetBool(p.name));
        EXPECT_TRUE((r.handler->*p.get)());
        (r.handler->*p.set)(false);
        EXPECT_FALSE(r.animator->GetBool(p.name));
        // Changes the parameter without the handler. A handler that kept its own copy would still
        // answer false from the last set call.
        r.animator->SetBool(p.name, true);
        EXPECT_TRUE((r.handler->*p.get)()) << "read back from the animator";
        r.animator->SetBool(p.name, false);
    }
    for (const FloatParam& p : FloatParams) {
        SCOPED_TRACE(p.name);
        (r.handler->*p.set)(0.625f);
        EXPECT_FLOAT_EQ(r.animator->GetFloat(p.name), 0.625f);
    }
    for (const TriggerParam& p : Triggers) {
        SCOPED_TRACE(p.name);
        // The trigger must be unset beforehand, or the check after firing would prove nothing. No
        // step runs between firing and checking, so no transition can use the trigger up.
        EXPECT_FALSE(r.animator->GetTrigger(Engine::AnimatorHash(p.name)));
        (r.handler->*p.fire)();
        EXPECT_TRUE(r.animator->GetTrigger(Engine::AnimatorHash(p.name))) << "the trigger is set";
        r.animator->ResetTrigger(p.name);
    }
    // The blend starts at 0 and moves towards 1 at 2 per second, so 0.25 s brings it to 0.5. The
    // value must reach the animator without a world step.
    r.handler->InvestigateBlend.BlendTo(1.0f);
    r.handler->InvestigateBlend.Advance(0.25f);
    EXPECT_NEAR(r.animator->GetFloat("InvestigateBlend"), 0.5f, 1e-5f) << "2 per second";
}

TEST(PlayerAnimatorHandler, EveryStateIsHeldByItsFullPathOnItsLayerAndRunsWhenPlayed) {
    Rig r;
    for (const State& s : States) {
        SCOPED_TRACE(s.path);
        // A reference to the handler's own member, so Running() is asked of the object the game
        // code uses.
        const App::Util::AnimatorState& state = r.handler->*s.state;
        // The hash covers the full path with the layer name; hashing "Punch" alone would not
        // match.
        EXPECT_EQ(state.hash, Engine::AnimatorHash(s.path));
        EXPECT_EQ(state.layerIndex, s.layer);
        r.animator->Play(s.path, s.layer);
        // Play is followed by a step before Running() is asked, so the animator has been updated
        // with the requested state.
        r.world.Tick(0.02f);
        EXPECT_TRUE(state.Running());
    }
}

TEST(PlayerAnimatorHandler, LayerWeightsGoToTheTorsoGunLaserHandAndGrenadeLayers) {
    struct Case {
        void (H::*set)(float);
        float (H::*get)() const;
        int layer;
    };
    const Case cases[] = {{&H::SetTorsoGunLayerWeight, &H::TorsoGunLayerWeight, 1},
                          {&H::SetLaserHandLayerWeight, &H::LaserHandLayerWeight, 2},
                          {&H::SetGrenadeLayerWeight, &H::GrenadeLayerWeight, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        // A fresh rig for each case, because a weight set earlier would stay: layer 1 would still
        // hold 0.75 while layer 2 is being checked, and the loop below would fail.
        Rig r;
        (r.handler->*c.set)(0.75f);
        // Starts at 1 because the handler has no weight setter under test for the base layer.
        for (int l = 1; l < 4; ++l) {
            if (l != c.layer) {
                EXPECT_NE(r.animator->GetLayerWeight(l), 0.75f) << "layer " << l;
            }
        }
        EXPECT_FLOAT_EQ(r.animator->GetLayerWeight(c.layer), 0.75f);
        EXPECT_FLOAT_EQ((r.handler->*c.get)(), 0.75f);
    }
}

// Plays the base layer states one after another and compares each group with its member list. A
// state outside the groups, such as Grounded, must leave all five not running.
TEST(PlayerAnimatorHandler, StateGroupsRunExactlyWhileOneOfTheirStatesRuns) {
    struct Group {
        const char* name;
        App::Util::AnimatorMachine H::*machine;
        std::vector<const char*> members;
    };
    // ThrowOutDriver belongs to the car, bike and bicycle groups at once, so playing it must make
    // three machines run together.
    const Group groups[] = {
        {"fight", &H::FightMachine, {"FightIdle", "Punch"}},
        {"car",
         &H::CarMachine,
         {"OpenCarDoor", "GetInCar", "CloseCarDoorFromInside", "SittingInCar", "GetOutOffCar", "CloseCarDoor",
          "ThrowOutDriver"}},
        {"bike", &H::BikeMachine, {"GetOnBike", "SittingOnBike", "GetOffBike", "ThrowOutDriver"}},
        {"bicycle", &H::BicycleMachine, {"GetOnBicycle", "SittingOnBicycle", "GetOffBicycle", "ThrowOutDriver"}},
        {"climb", &H::ClimbMachine, {"ClimbIdle", "ClimbMove"}},
    };
    // One rig serves the whole walk through the states, so leaving a group is tested as well as
    // entering it.
    Rig r;
    for (const State& s : States) {
        if (s.layer != 0) continue;
        r.animator->Play(s.path, 0);
        r.world.Tick(0.02f);
        // "Base Layer." is 11 characters long, so this leaves the bare state name used in the
        // member lists.
        const std::string name = std::string(s.path).substr(11);
        for (const Group& g : groups) {
            bool member = false;
            // Comparing a std::string with a C string compares the text, not the pointers.
            for (const char* m : g.members) member |= name == m;
            EXPECT_EQ((r.handler->*g.machine).Running(), member) << g.name << " in " << name;
        }
    }
}
