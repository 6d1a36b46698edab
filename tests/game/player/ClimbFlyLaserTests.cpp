// Climbing, flight and the laser eyes on the hero fixture, stepped by hand: what starts each mode, the
// energy thresholds, and the beam going off when the hero loses control, climbs or ropes.
#include "HeroFixture.h"

#include "game/core/Controls.h"
#include "game/core/DamageTypes.h"
#include "game/core/EnergyScript.h"
#include "game/core/Health.h"
#include "game/core/HeroNoise.h"
#include "game/player/LaserEyesController.h"
#include "game/player/SpeedParticlesManager.h"

#include "engine/physics/BoxCollider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>

using namespace App::Player;

namespace {

// The fixture's controller plus the climbing and flight states and their parameters.
const char* ModesControllerJson = R"({
  "parameters": [
    {"name": "Forward", "type": "float"}, {"name": "Turn", "type": "float"}, {"name": "Jump", "type": "float"},
    {"name": "JumpLeg", "type": "float"}, {"name": "OnGround", "type": "bool", "default": true},
    {"name": "Crouch", "type": "bool"}, {"name": "Fight", "type": "bool"}, {"name": "Kick", "type": "bool"},
    {"name": "Climb", "type": "bool"}, {"name": "ClimbMove", "type": "bool"}, {"name": "Fly", "type": "bool"},
    {"name": "FlyX", "type": "float"}, {"name": "FlyZ", "type": "float"}, {"name": "IdleBlend", "type": "float"},
    {"name": "Punch", "type": "bool"}, {"name": "InvestigateBlend", "type": "float"}
  ],
  "clips": [
    {"name": "idle", "length": 2.0, "loop": true},
    {"name": "walk", "length": 1.0, "loop": true, "rootMotion": [{"time": 0, "velocity": [0, 0, 1.5]}]},
    {"name": "run", "length": 0.8, "loop": true, "rootMotion": [{"time": 0, "velocity": [0, 0, 4.0]}]},
    {"name": "air", "length": 1.0, "loop": true}
  ],
  "layers": [ {"name": "Base Layer", "defaultState": "Grounded", "states": [
    {"name": "Grounded", "motion": {"blend1D": "Forward", "children": [
        {"threshold": 0, "motion": "idle"}, {"threshold": 0.5, "motion": "walk"}, {"threshold": 1, "motion": "run"}]},
     "transitions": [{"to": "ClimbIdle", "duration": 0.1, "conditions": [{"parameter": "Climb", "mode": "if"}]},
                     {"to": "Fly", "duration": 0.1, "conditions": [{"parameter": "Fly", "mode": "if"}]},
                     {"to": "Airborne", "duration": 0.1, "conditions": [{"parameter": "OnGround", "mode": "ifNot"}]}]},
    {"name": "Airborne", "motion": "air",
     "transitions": [{"to": "ClimbIdle", "duration": 0.1, "conditions": [{"parameter": "Climb", "mode": "if"}]},
                     {"to": "Fly", "duration": 0.1, "conditions": [{"parameter": "Fly", "mode": "if"}]},
                     {"to": "Grounded", "duration": 0.1, "conditions": [{"parameter": "OnGround", "mode": "if"}]}]},
    {"name": "ClimbIdle", "motion": "idle",
     "transitions": [{"to": "ClimbMove", "duration": 0.1, "conditions": [{"parameter": "ClimbMove", "mode": "if"}]},
                     {"to": "Grounded", "duration": 0.1, "conditions": [{"parameter": "Climb", "mode": "ifNot"}]}]},
    {"name": "ClimbMove", "motion": "idle",
     "transitions": [{"to": "ClimbIdle", "duration": 0.1, "conditions": [{"parameter": "ClimbMove", "mode": "ifNot"}]},
                     {"to": "Grounded", "duration": 0.1, "conditions": [{"parameter": "Climb", "mode": "ifNot"}]}]},
    {"name": "Fly", "motion": "air",
     "transitions": [{"to": "Airborne", "duration": 0.1, "conditions": [{"parameter": "Fly", "mode": "ifNot"}]}]}
  ]} ]
})";

// The hero fixture with energy, climbing rays (chest and knee, at the capsule's front), laser eyes and
// speed lines, and a 6 m high wall 2 m ahead (its near face at z = 2).
struct ModesWorld : HeroTest::World {
    // These pointers are borrowed: the world holds the objects and components, so they are valid
    // only as long as this fixture.
    App::Util::EnergyScript* energy = nullptr;
    ClimbController* climb = nullptr;
    FlyController* fly = nullptr;
    LaserEyesController* eyes = nullptr;
    // The component on the beam object, kept for setting its length. The controller's own laser
    // field refers to the object instead.
    laser* beam = nullptr;
    SpeedParticlesManager* lines = nullptr;
    Engine::GameObject* wall = nullptr;

    // The layer is a parameter so that a test can build the same wall as one he must not climb.
    // The energy component is added through the base's hook, and the lookup in the body relies on
    // it being there.
    explicit ModesWorld(int wallLayer = App::Layers::Climbable)
        : World(true, ModesControllerJson, [](Engine::GameObject& h) { h.AddComponent<App::Util::EnergyScript>(); }) {
        energy = hero->GetComponent<App::Util::EnergyScript>();
        climb = hero->GetComponent<ClimbController>();
        fly = hero->GetComponent<FlyController>();
        // The hero template's forces for a body of this weight.
        fly->upForce = 750.0f;
        fly->downForce = 1500.0f;
        fly->horizontalForce = 1500.0f;
        // Both ray origins are children of the hero, so they move and turn with him.
        Engine::GameObject& top = world.CreateObject("RayTop", hero);
        top.GetTransform().SetLocalPosition({0.0f, 1.3f, 0.3f});
        Engine::GameObject& bottom = world.CreateObject("RayBottom", hero);
        bottom.GetTransform().SetLocalPosition({0.0f, 0.5f, 0.3f});
        climb->topRayObject.Set(&top);
        climb->bottomRayObject.Set(&bottom);

        Engine::GameObject& w = world.CreateObject("Wall");
        wall = &w;
        w.SetLayer(wallLayer);
        // Centre and size together put the wall from y = 0 to 6 and from z = 2 to 7, which leaves
        // a roof 5 m deep to step onto.
        w.GetTransform().SetPosition({0.0f, 3.0f, 4.5f});
        w.AddComponent<Engine::BoxCollider>().SetSize({10.0f, 6.0f, 5.0f});

        Engine::GameObject& b = world.CreateObject("Beam");
        auto& rb = b.AddComponent<Engine::Rigidbody>();
        // Kinematic and a trigger: the beam is placed by code and reports overlaps without shoving
        // what it touches.
        rb.SetIsKinematic(true);
        b.AddComponent<Engine::BoxCollider>().SetIsTrigger(true);
        beam = &b.AddComponent<laser>();
        eyes = &hero->AddComponent<LaserEyesController>();
        eyes->laser.Set(&b);
        Engine::GameObject& mount = world.CreateObject("Mount", hero);
        Engine::GameObject& effect = world.CreateObject("SpeedLines", &mount);
        lines = &hero->AddComponent<SpeedParticlesManager>();
        lines->partiklyAir.Set(&effect);
        // Brings the new objects into the world before a test reads or moves them.
        world.FlushCreations();
    }

    void Press(std::string_view button, bool down) { controls->SetButton(button, down, Engine::InputSource::Script); }
    // A frame with buttons held (all others released).
    void FrameWith(std::initializer_list<std::string_view> held, float h = 0.0f, float v = 0.0f) {
        // Only the five buttons listed below are released, so a test that needs another one must
        // add it to the list. The release comes before the presses, so a button in held ends up
        // down even if it was down already.
        controls->BeginFrame();
        for (std::string_view b : {App::Controls::FlyButton, App::Controls::FlyUpButton, App::Controls::FlyDownButton,
                                   App::Controls::LaserEyes, App::Controls::JumpButton})
            Press(b, false);
        for (std::string_view b : held) Press(b, true);
        controls->SetAxis("HorizontalJoystick", h, Engine::InputSource::Script);
        controls->SetAxis("VerticalJoystick", v, Engine::InputSource::Script);
        world.Tick(1.0f / 60.0f);
    }
    // Two frames, down and then up, so that calling it again counts as a new press and not as a
    // button still held.
    void PressFly() {
        FrameWith({App::Controls::FlyButton});
        FrameWith({});
    }
    // Walks into the wall (the stick forward) for n frames.
    void WalkIntoWall(int n) { Frames(n, 0.0f, 1.0f); }
};

}  // namespace

TEST(ClimbController, StartsOnlyPushingForwardAgainstAClimbableWallWhileStandingOrFlying) {
    struct Case {
        const char* what;
        int wallLayer;
        float push;
        bool flying;
        bool climbs;
    };
    // The second row changes how he starts and the last two each spoil one condition, so a failing
    // row points at the rule that broke.
    const Case cases[] = {
        {"standing, full push, climbable", App::Layers::Climbable, 1.0f, false, true},
        {"flying, full push, climbable", App::Layers::Climbable, 1.0f, true, true},
        {"standing, push 0.6 (not above 0.7)", App::Layers::Climbable, 0.6f, false, false},
        {"standing, full push, wall of another layer", App::Layers::Default, 1.0f, false, false},
    };
    for (const Case& c : cases) {
        ModesWorld w(c.wallLayer);
        w.Frames(10);
        // Up to the wall, then stand against it.
        w.hero->GetTransform().SetPosition({0.0f, 0.0f, 1.65f});
        w.Frames(10);
        // The flight has to be running before the push begins. The half second lifts him off while
        // keeping him in front of the wall.
        if (c.flying) {
            w.PressFly();
            ASSERT_TRUE(w.fly->Running()) << c.what;
            w.Frames(30);
        }
        // Checked before the stick moves: finding the wall depends on its layer alone. In the row
        // with push 0.6 the wall is therefore seen, and only the weak push can prevent the climb.
        ASSERT_EQ(w.climb->HittingWall(), c.wallLayer == App::Layers::Climbable) << c.what;
        w.Frames(3, 0.0f, c.push);
        EXPECT_EQ(w.climb->Running(), c.climbs) << c.what;
        if (c.climbs) {
            EXPECT_FALSE(w.fly->Running()) << c.what << ": climbing stops the flight";
            EXPECT_FALSE(w.body->UseGravity()) << c.what;
        }
    }
}

TEST(ClimbController, ClimbsAtOneMetrePerSecondFacingTheWallAndHangsWithTheStickAtRest) {
    ModesWorld w;
    // The ray origins lie 0.3 m ahead of him, so from here they are about 5 cm short of the wall.
    w.hero->GetTransform().SetPosition({0.0f, 0.0f, 1.65f});
    w.hero->GetTransform().SetEulerAngles({0.0f, 20.0f, 0.0f});  // a little askew; the knee ray still sees it
    w.Frames(5);
    w.Frames(5, 0.0f, 1.0f);
    // On failure the message prints what the start depends on: ground contact, the wall ray and
    // the forward push.
    ASSERT_TRUE(w.climb->Running()) << w.locomotion->Grounded() << " " << w.climb->HittingWall() << " "
                                    << w.controller->LocalMove().z;
    // The blend into the moving state takes 0.1 s; these 20 frames get past it, so the next second
    // measures a steady climb.
    w.Frames(20, 0.0f, 1.0f);  // into the climb animation
    const float y0 = w.Position().y;
    w.Frames(60, 0.0f, 1.0f);
    EXPECT_NEAR(w.Position().y - y0, 1.0f, 0.12f) << "1 m/s at full stick; from " << y0;
    // A cosine of 0.9998 is about 1.1 degrees. He began 20 degrees off, a cosine of 0.94, so he
    // must have been turned.
    EXPECT_GT(w.hero->GetTransform().Forward().z, 0.9998f) << "turned to face the wall";
    EXPECT_TRUE(w.anim->ClimbMove());

    // Two frames for the movement to stop before the height is taken as the reference for hanging.
    w.Frames(2, 0.0f, 0.05f);
    const float y1 = w.Position().y;
    w.Frames(60, 0.0f, 0.05f);
    EXPECT_FALSE(w.anim->ClimbMove()) << "below a deflection of 0.1";
    EXPECT_NEAR(w.Position().y, y1, 0.1f) << "hangs without gravity";
    EXPECT_TRUE(w.climb->Running());
    EXPECT_LT(w.Position().z, 1.75f) << "pressed to the wall, not through it";
}

TEST(ClimbController, ClimbsOverTheTopEdgeOntoTheRoof) {
    ModesWorld w;
    // With his feet at 3.5 m the rays leave at 4.0 and 4.8 m, both still below the top edge at 6
    // m.
    w.hero->GetTransform().SetPosition({0.0f, 3.5f, 1.65f});
    Engine::RaycastHit onWall;
    // The normal points back at the hero, out of the wall's near face. It is the only part of the
    // hit that is filled in.
    onWall.normal = {0.0f, 0.0f, -1.0f};
    w.climb->RunForced(onWall);  // hung on the wall just under its top
    w.Frames(2);
    ASSERT_TRUE(w.climb->Running());
    // About 2.5 m remain at 1 m/s, some 150 frames; the limit of 400 leaves room for the step over
    // the edge and ends the loop if he gets stuck.
    for (int i = 0; i < 400 && w.climb->Running(); ++i) w.Frame(0.0f, 1.0f);
    EXPECT_FALSE(w.climb->Running());
    // Tells a climb over the edge from one that ended for another reason, such as losing the wall.
    EXPECT_EQ(w.climb->ClimbedOver(), 1);
    w.Frames(30);
    EXPECT_NEAR(w.Position().y, 6.0f, 0.15f) << "standing on the roof";
    EXPECT_GT(w.Position().z, 2.0f);
    EXPECT_TRUE(w.body->UseGravity());
}

TEST(ClimbController, ANoClimbZoneStopsAClimbAtOnceAndKeepsItFromStarting) {
    ModesWorld w;
    w.hero->GetTransform().SetPosition({0.0f, 0.0f, 1.65f});
    w.Frames(5);
    w.Frames(5, 0.0f, 1.0f);
    ASSERT_TRUE(w.climb->Running());
    // The tag is defined before an object is given it.
    Engine::Tag::Define(App::Tags::NotClimb);
    Engine::GameObject& zone = w.world.CreateObject("NoClimb");
    zone.SetTag(App::Tags::NotClimb);
    // The zone spans z from 0 to 2 and y from -2 to 4, so it encloses him where he hangs. It is a
    // trigger and does not push him away from the wall.
    zone.GetTransform().SetPosition({0.0f, 1.0f, 1.0f});
    zone.AddComponent<Engine::BoxCollider>().SetSize({4.0f, 6.0f, 2.0f});
    zone.GetComponent<Engine::BoxCollider>()->SetIsTrigger(true);
    w.Frames(3, 0.0f, 1.0f);
    EXPECT_TRUE(w.climb->NotClimb());
    EXPECT_FALSE(w.climb->Running());
    // Half a second of the same push that started the climb in five frames before, so only the
    // zone can be holding him back.
    w.Frames(30, 0.0f, 1.0f);
    EXPECT_FALSE(w.climb->Running()) << "cannot start inside the zone";
    // He does not walk out: switching the zone off must clear the flag just as leaving it would,
    // or he could not climb again.
    zone.SetActive(false);
    w.Frames(5, 0.0f, 1.0f);
    EXPECT_FALSE(w.climb->NotClimb());
    EXPECT_TRUE(w.climb->Running()) << "starts again once out of the zone";
}

TEST(ClimbController, ARopeHandOverClimbsForTheGraceTimeWithoutAWall) {
    ModesWorld w;
    // With no wall in reach, only the forced start can keep the climb alive, so the time at which
    // it ends is the grace time.
    w.hero->GetTransform().SetPosition({20.0f, 2.0f, 0.0f});  // nowhere near the wall
    Engine::RaycastHit hit;
    hit.normal = {0.0f, 0.0f, -1.0f};
    w.climb->RunForced(hit);
    w.Frames(30);  // 0.5 s
    EXPECT_TRUE(w.climb->Running()) << "0.5 s in: still within the 0.65 s";
    EXPECT_FALSE(w.climb->HittingWall());
    // 42 frames in all, 0.7 s, just past the limit of 0.65 s.
    w.Frames(12);  // 0.7 s
    EXPECT_FALSE(w.climb->Running()) << "the grace is over and no wall is found";
}

TEST(FlyController, NeedsThirtyPercentToStartAndEndsBelowFive) {
    struct Case {
        float energy;
        bool starts;
    };
    // The two values bracket the threshold of 0.3. The press takes two frames, and energy coming
    // back at 0.08 per second adds less than 0.003 in that time, so 0.29 stays below.
    for (Case c : {Case{0.29f, false}, Case{0.31f, true}}) {
        ModesWorld w;
        w.Frames(5);
        w.energy->currentEnergy = c.energy;
        w.PressFly();
        EXPECT_EQ(w.fly->Running(), c.starts) << c.energy;
    }
    ModesWorld w;
    w.Frames(5);
    w.PressFly();
    ASSERT_TRUE(w.fly->Running());
    // A second in the air first, so that the later end comes from the energy and not from landing
    // or the lift-off.
    w.Frames(60, 0.0f, 0.0f);
    ASSERT_TRUE(w.fly->Running()) << w.Position().y;
    w.energy->currentEnergy = 0.06f;
    w.FrameWith({App::Controls::FlyUpButton});
    EXPECT_TRUE(w.fly->Running()) << "0.06 is not below 0.05";
    // Set right before a single frame: at 0.08 per second one frame returns about 0.0013, not
    // enough to lift it back to 0.05.
    w.energy->currentEnergy = 0.045f;
    w.FrameWith({App::Controls::FlyUpButton});
    EXPECT_FALSE(w.fly->Running());
    EXPECT_TRUE(w.body->UseGravity());
}

TEST(FlyController, LiftsOffForFourTenthsOfASecondThenLandsOrEndsOnASecondPress) {
    ModesWorld w;
    w.Frames(5);
    // Flying replaces the body's drag, so the old value is kept here to check that both ways of
    // ending the flight put it back.
    const float drag0 = w.body->Drag();
    w.PressFly();
    ASSERT_TRUE(w.fly->Running());
    EXPECT_TRUE(w.fly->LiftingOff());
    EXPECT_FALSE(w.body->UseGravity());
    EXPECT_FLOAT_EQ(w.body->Drag(), w.fly->drag);
    w.Frames(18);  // 0.33 s: on the ground at first, still lifting
    EXPECT_TRUE(w.fly->Running()) << "touching the ground during the lift-off does not land";
    EXPECT_TRUE(w.fly->LiftingOff());
    // With the two frames of the press this makes 30, or 0.5 s, past the 0.4 s of the lift-off.
    w.Frames(10);
    EXPECT_FALSE(w.fly->LiftingOff());
    EXPECT_GT(w.Position().y, 0.3f) << "risen without input";
    // Two seconds without input: neither the end of the lift-off nor a stick at rest may end the
    // flight.
    w.Frames(120);
    EXPECT_TRUE(w.fly->Running()) << "drifts in the air";

    // Down to the ground: landing ends the flight.
    for (int i = 0; i < 300 && w.fly->Running(); ++i) w.FrameWith({App::Controls::FlyDownButton});
    EXPECT_FALSE(w.fly->Running());
    EXPECT_TRUE(w.body->UseGravity());
    EXPECT_FLOAT_EQ(w.body->Drag(), drag0);

    // Up again and a second press in the air ends it.
    w.Frames(10);
    w.PressFly();
    ASSERT_TRUE(w.fly->Running());
    // Well past the lift-off and off the ground, so it is the second press that ends the flight
    // and not a landing.
    w.Frames(60);
    w.PressFly();
    EXPECT_FALSE(w.fly->Running());
    EXPECT_TRUE(w.body->UseGravity());
    EXPECT_FLOAT_EQ(w.body->Drag(), drag0);
}

TEST(FlyController, PushesAlongTheCameraViewForwardAndLevelBackwards) {
    ModesWorld w;
    Engine::GameObject* cam = w.world.FindWithTag(App::Tags::MainCamera);
    // The pitch and the yaw both differ from the hero's own heading, so a push along his body and
    // not the camera would give other numbers.
    cam->GetTransform().SetEulerAngles({30.0f, 90.0f, 0.0f});  // looking east, 30 degrees down
    w.Frames(5);
    w.PressFly();
    w.Frames(30);
    w.hero->GetTransform().SetPosition({0.0f, 20.0f, 0.0f});  // room to dive
    // The frame hands the stick to the next physics step.
    w.Frames(3, 0.0f, 1.0f);
    // Dividing by the full force leaves the direction. Forward should be about (0.87, -0.5, 0),
    // the camera's view with its downward tilt.
    Engine::Vec3 f = w.fly->LastForce() / w.fly->horizontalForce;
    EXPECT_NEAR(f.x, std::cos(glm::radians(30.0f)), 0.02f);
    EXPECT_NEAR(f.y, -std::sin(glm::radians(30.0f)), 0.02f) << "forward dives with the camera";
    // Simply reversing the view would give (-0.87, 0.5, 0) and lift him. The expected -1 and 0
    // show that the tilt is removed and the push keeps its full strength.
    w.Frames(3, 0.0f, -1.0f);
    f = w.fly->LastForce() / w.fly->horizontalForce;
    EXPECT_NEAR(f.x, -1.0f, 0.02f);
    EXPECT_NEAR(f.y, 0.0f, 0.02f) << "back is level";
    // Three frames of a 60th are 0.05 s, enough for at least two physics steps to see the button.
    for (int i = 0; i < 3; ++i) w.FrameWith({App::Controls::FlyUpButton});
    EXPECT_NEAR(w.fly->LastForce().y, w.fly->upForce, 0.01f);
    for (int i = 0; i < 3; ++i) w.FrameWith({App::Controls::FlyDownButton});
    EXPECT_NEAR(w.fly->LastForce().y, -w.fly->downForce, 0.01f);
    EXPECT_TRUE(w.fly->Running());
    EXPECT_GT(w.hero->GetTransform().Forward().x, 0.9998f) << "the body faces the flat view";
}

TEST(LaserEyesController, GoesOffBelowFivePercentAndComesBackOnlyAtTwenty) {
    ModesWorld w;
    w.Frames(5);
    w.FrameWith({App::Controls::LaserEyes});
    ASSERT_TRUE(w.eyes->Running());
    // Taken after the first firing frame, so the difference covers exactly one frame of steady
    // fire: 0.27 / 60 = 0.0045.
    const float before = w.energy->currentEnergy;
    w.FrameWith({App::Controls::LaserEyes});
    EXPECT_NEAR(before - w.energy->currentEnergy, (0.35f - 0.08f) / 60.0f, 1e-4f) << "net 0.27 per second";

    w.energy->currentEnergy = 0.04f;
    w.FrameWith({App::Controls::LaserEyes});
    EXPECT_FALSE(w.eyes->Running());
    // This flag goes false with the shut-off; the steps below show that the beam then stays off
    // until the energy has recovered.
    EXPECT_FALSE(w.eyes->min);
    const struct {
        float energy;
        // Values above the shut-off level of 0.05 but below 0.2 must not fire. The energy
        // returning in the released frame takes 0.195 only to about 0.196, so it stays under the
        // limit.
        bool fires;
    } steps[] = {{0.1f, false}, {0.195f, false}, {0.21f, true}};
    for (auto s : steps) {
        w.energy->currentEnergy = s.energy;
        w.FrameWith({});  // released: re-arms only from 0.2
        w.FrameWith({App::Controls::LaserEyes});
        EXPECT_EQ(w.eyes->Running(), s.fires) << s.energy;
    }
}

TEST(LaserEyesController, EveryFrameOfFiringIsANoiseOfTheHero) {
    ModesWorld w;
    // Lets 2.5 s pass first, so that a last noise time of 0 means no noise so far and cannot be
    // mistaken for the current time.
    w.Frames(150);
    EXPECT_FLOAT_EQ(App::HeroNoise::LastNoiseTime(w.world), 0.0f);
    for (int i = 0; i < 3; ++i) {
        w.FrameWith({App::Controls::LaserEyes});
        ASSERT_TRUE(w.eyes->Running());
        // The noise time has to match the clock in each firing frame; a noise made only at the
        // first press would fall behind in the second.
        EXPECT_FLOAT_EQ(App::HeroNoise::LastNoiseTime(w.world), w.world.GetTime().GameTime());
    }
    const float last = App::HeroNoise::LastNoiseTime(w.world);
    w.FrameWith({});
    EXPECT_FLOAT_EQ(App::HeroNoise::LastNoiseTime(w.world), last) << "released: silent";
}

TEST(LaserEyesController, TheBeamDamagesEachStepByKindAndPushesVehiclesAboutHalfTheTime) {
    ModesWorld w;
    Engine::Tag::Define(App::Tags::Enemy);
    Engine::Tag::Define(App::Tags::Vehicle);
    struct Target {
        const char* tag;
        // Damage expected from one physics step of contact.
        float perStep;
    };
    for (Target t : {Target{App::Tags::Enemy, 30.0f}, Target{App::Tags::Vehicle, 70.0f}}) {
        Engine::GameObject& o = w.world.CreateObject(t.tag);
        o.SetTag(t.tag);
        o.GetTransform().SetPosition({30.0f, 1.0f, 0.0f});
        o.AddComponent<Engine::BoxCollider>().SetSize({1.0f, 1.0f, 1.0f});
        auto& hp = o.AddComponent<App::Util::Health>();
        // Large enough that 200 steps at 70, which is 14000, come nowhere near killing the target,
        // so every step can take its full damage.
        hp.maxHealth = 100000.0f;
        // Records the push messages sent to the target and ignores the others. The count and the
        // last force are what the vehicle checks below read.
        struct Pushes : Engine::Component {
            int count = 0;
            float last = 0.0f;
            void OnMessage(std::string_view name, const Engine::MessageValue& v) override {
                if (name != "AddForceVehicle") return;
                ++count;
                if (const float* f = std::get_if<float>(&v)) last = *f;
            }
        };
        auto& pushes = o.AddComponent<Pushes>();
        w.world.FlushCreations();
        Engine::GameObject* b = w.eyes->laser.Get();
        // The beam starts at x = 28 and is turned to point along +X; 4 m of length take it to 32,
        // right through the box between 29.5 and 30.5.
        b->GetTransform().SetPosition({28.0f, 1.0f, 0.0f});
        b->GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
        w.beam->SetLength(4.0f);
        b->SetActive(true);
        w.eyes->SetEnabled(false);  // the beam is held on by hand here
        const int steps = 200;
        // Each tick is one fixed step long, so the number of ticks equals the number of damage
        // steps.
        for (int i = 0; i < steps; ++i) w.world.Tick(Engine::Time::FixedStep);
        b->SetActive(false);
        const float taken = hp.maxHealth - hp.GetCurrentHealthNumeric();
        // Allows two steps of difference for the contact beginning and ending: 6000 within 60 for
        // the enemy, 14000 within 140 for the vehicle.
        EXPECT_NEAR(taken, t.perStep * steps, t.perStep * 2.0f) << t.tag;
        if (std::string(t.tag) == App::Tags::Vehicle) {
            // If each step pushes with an even chance, 200 steps give about 100 pushes with a
            // spread of about 7. The limits of 70 and 130 are some four spreads away, so chance
            // alone hardly ever fails this.
            EXPECT_GT(pushes.count, steps * 0.35) << "about half of the steps";
            EXPECT_LT(pushes.count, steps * 0.65);
            EXPECT_FLOAT_EQ(pushes.last, 250.0f);
        } else {
            EXPECT_EQ(pushes.count, 0);
        }
        // The next target stands in the same place, so this one is switched off to keep the beam
        // from hitting both.
        o.SetActive(false);
    }
}

TEST(LaserEyesController, ABeamThatIsOnGoesOffWhenTheHeroIsUncontrolledClimbsOrRopes) {
    enum class Cause { Uncontrolled, Climbing };
    // Each cause gets a new world in which the beam is already on, so what is tested is the
    // switching off and not a refusal to start.
    for (Cause cause : {Cause::Uncontrolled, Cause::Climbing}) {
        ModesWorld w;
        w.Frames(5);
        w.FrameWith({App::Controls::LaserEyes});
        ASSERT_TRUE(w.eyes->Running());
        if (cause == Cause::Uncontrolled) w.controller->controlled = false;
        else w.climb->RunForced({});
        // Read after the cause is set and before the next frame. The button stays held in that
        // frame, so a beam still being paid for would show as a drop.
        const float e = w.energy->currentEnergy;
        w.FrameWith({App::Controls::LaserEyes});
        EXPECT_FALSE(w.eyes->Running()) << static_cast<int>(cause);
        EXPECT_FALSE(w.eyes->laser->ActiveSelf()) << static_cast<int>(cause);
        EXPECT_GE(w.energy->currentEnergy, e) << "nothing is paid for a beam that is off";
        // A second held frame checks that the beam does not flicker back on while the cause lasts.
        w.FrameWith({App::Controls::LaserEyes});
        EXPECT_FALSE(w.eyes->Running()) << "held: still off";
    }
}

TEST(SpeedParticlesManager, ShowsLinesAboveTheSpeedForTheModeAndHidesThemOnTheGround) {
    ModesWorld w;
    w.Frames(5);
    EXPECT_FALSE(w.lines->Shown());
    // High above the ground and 50 m back from the fixture's origin, so neither the ground nor the
    // wall interferes with the speeds set by hand.
    w.hero->GetTransform().SetPosition({0.0f, 50.0f, -50.0f});
    w.body->SetVelocity({0.0f, -13.0f, 0.0f});
    w.Frame();
    EXPECT_TRUE(w.lines->Shown()) << "falling faster than 12 m/s";
    w.PressFly();
    ASSERT_TRUE(w.fly->Running());
    // 13 m/s would be enough in a fall but not in flight, so hiding the lines here proves that the
    // limit follows the mode.
    w.body->SetVelocity({0.0f, 0.0f, 13.0f});
    w.Frame();
    EXPECT_FALSE(w.lines->Shown()) << "flying needs more than 15 m/s";
    // Just above the flight limit, and set again because the frame before may have changed the
    // velocity.
    w.body->SetVelocity({0.0f, 0.0f, 16.0f});
    w.Frame();
    EXPECT_TRUE(w.lines->Shown());
}
