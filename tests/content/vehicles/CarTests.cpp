// Cars the hero and pedestrians take: the real hero and a real sedan in a flat yard, stepped by hand.
#include "content/ContentRegistry.h"
#include "content/characters/CharacterDef.h"
#include "content/characters/HeroTemplate.h"
#include "content/scenes/CityServices.h"

#include "game/core/AnimatorState.h"
#include "game/core/ICameraSwitch.h"
#include "game/core/Layers.h"
#include "game/core/ServiceLocator.h"
#include "game/core/Tags.h"
#include "game/gui/PlayerCamera.h"
#include "game/player/CharacterControl.h"
#include "game/player/RagdollHelper.h"
#include "game/player/drivers/CarDriver.h"
#include "game/player/drivers/HelicopterDriver.h"
#include "game/player/drivers/VehicleHandleSensor.h"
#include "game/player/hideDistance.h"
#include "game/vehicles/AIVehicle.h"
#include "game/vehicles/CarSounds.h"
#include "game/vehicles/CarStopper.h"
#include "game/vehicles/DoorReservator.h"
#include "game/vehicles/SireneController.h"
#include "game/vehicles/VehicleComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/VehicleController.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/SceneLoader.h"
#include "engine/platform/SceneRegistry.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <cmath>

namespace {

using App::Player::CarDriver;
using App::Vehicles::VehicleComponents;
using Engine::Vec3;

constexpr float Step = 0.02f;

// What the pedestrian's walker does for his locomotion when he stands: a still move each step.
class StandStill : public Engine::Component {
public:
    void OnPhysicsStep() override {
        auto* cc = Owner().GetComponent<App::Player::CharacterControl>();
        if (cc && cc->Enabled()) cc->Move(Vec3(0.0f), false, false);
    }
};

// A pedestrian who can take cars: the shared body with a handle sensor and a car driver.
void BuildPedestrian(Engine::GameObject& root) {
    Content::Characters::CharacterDef def;
    def.name = "Pedestrian";
    def.tag = App::Tags::Enemy;
    def.layer = App::Layers::Enemy;
    Content::Characters::BuildCharacterBody(root, def);
    root.AddComponent<App::Player::VehicleHandleSensor>();
    root.AddComponent<hideDistance>();
    root.AddComponent<CarDriver>();
    root.AddComponent<StandStill>();
}

struct CarYard {
    Engine::World world{5};
    Engine::TouchControls* kit = nullptr;
    Engine::GameObject* hero = nullptr;
    Engine::GameObject* car = nullptr;
    VehicleComponents* vc = nullptr;
    CarDriver* driver = nullptr;

    // The hero stands at the sedan's left handle; the sedan faces +Z at the origin.
    explicit CarYard(Vec3 origin = Vec3(0.0f)) {
        Content::RegisterAllContent(world);
        world.Templates().Register("Tests/Pedestrian", BuildPedestrian);
        Engine::SceneRegistry::Register("CarYard", -1, [origin](Engine::Scene& s) {
            Content::Scenes::BuildCityServices(s);
            Engine::GameObject& ground = s.CreateObject("Ground");
            ground.SetLayer(App::Layers::Ground);
            ground.GetTransform().SetPosition(origin + Vec3(0.0f, -0.5f, 0.0f));
            ground.AddComponent<Engine::BoxCollider>().SetSize({400.0f, 1.0f, 400.0f});
            Engine::GameObject& marker = s.CreateObject("PlayerInitPosition");
            marker.SetTag(App::Tags::PlayerInitPosition);
            marker.GetTransform().SetPosition(origin + Vec3(-10.0f, 0.0f, 0.0f));
            Content::Characters::PlaceHero(s);
        });
        Engine::SceneLoader::Of(world).LoadScene("CarYard");
        kit = &Engine::TouchControls::Of(world);
        hero = world.FindWithTag(App::Tags::Player);
        car = world.Instantiate("Vehicles/Sedan", origin, Engine::QuatIdentity());
        vc = car ? car->GetComponent<VehicleComponents>() : nullptr;
        driver = hero ? hero->GetComponent<CarDriver>() : nullptr;
        Frames(60);  // the car settles on its wheels and is put to sleep
    }
    void Frame() {
        kit->BeginFrame();
        world.Tick(Step);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Steps until `done` holds or `limit` frames have passed; true when it held.
    template <class F>
    bool Until(F done, int limit = 1000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    void PlaceAt(Engine::GameObject& who, Engine::GameObject* handle) {
        who.GetTransform().SetPositionAndRotation(handle->GetTransform().Position(), Engine::QuatIdentity());
        if (auto* b = who.GetComponent<Engine::Rigidbody>()) b->SetVelocity(Vec3(0.0f));
        Frames(3);  // the handle sensor sees the trigger, the body stands
    }
    Engine::GameObject& Pedestrian(Engine::GameObject* handle) {
        Engine::GameObject& p =
            *world.Instantiate("Tests/Pedestrian", handle->GetTransform().Position(), Engine::QuatIdentity());
        Frames(3);
        return p;
    }
    std::string_view Camera() const {
        const auto* c = App::ServiceLocator::Get<App::ICameraSwitch>(false);
        return c ? c->EnabledBehaviour() : "none";
    }
    VehicleStatus Status() const { return vc->aiVehicle->vehicleStatus; }
};

TEST(Cars, ParkedCarIsEmptyAndAsleep) {
    CarYard y;
    ASSERT_TRUE(y.vc && y.driver);
    EXPECT_EQ(y.Status(), VehicleStatus::EmptyOff);  // not the controller's default Player
    EXPECT_TRUE(y.car->GetComponent<Engine::Rigidbody>()->IsSleeping());
    EXPECT_TRUE(y.car->GetComponent<App::Vehicles::Car::CarStopper>()->stoped);
    EXPECT_EQ(y.Camera(), "FollowRigCamera");
}

// The whole cycle: handle, door open, seat, door shut, camera; then out again and the follow rig back.
TEST(Cars, HeroGetsInAndOut) {
    CarYard y;
    y.PlaceAt(*y.hero, y.vc->handleTrigger.Get());
    y.driver->Run(false, false, false);
    ASSERT_TRUE(y.driver->running);
    EXPECT_TRUE(y.vc->doorReservator->Reserved());
    bool doorOpened = false;
    ASSERT_TRUE(y.Until([&] {
        const float yaw = Engine::QuatToEuler(y.vc->door->GetTransform().LocalRotation()).y;
        doorOpened = doorOpened || std::fabs(yaw - 45.0f) < 0.5f;
        return y.driver->SittingInVehicle() && y.vc->driver.Get() == y.hero;
    }));
    EXPECT_TRUE(doorOpened);
    EXPECT_EQ(y.Status(), VehicleStatus::Player);
    EXPECT_EQ(y.car->Name(), "stolen");
    EXPECT_FALSE(y.vc->doorReservator->Reserved());  // released once seated
    EXPECT_EQ(y.Camera(), "VehicleCamera");
    EXPECT_TRUE(y.vc->carSounds->idleEngine->IsPlaying());  // the engine runs while he drives
    EXPECT_LT(glm::length(y.hero->GetTransform().Position() - y.vc->sitPoint->GetTransform().Position()), 0.01f);
    EXPECT_NEAR(Engine::QuatToEuler(y.vc->door->GetTransform().LocalRotation()).y, 0.0f, 0.5f);  // shut

    y.driver->Stop();
    ASSERT_TRUE(y.Until([&] { return !y.driver->running; }));
    EXPECT_EQ(y.Status(), VehicleStatus::EmptyOff);
    EXPECT_EQ(y.vc->driver.Get(), nullptr);
    EXPECT_FALSE(y.vc->carSounds->idleEngine->IsPlaying());
    EXPECT_FALSE(y.vc->doorReservator->Reserved());
    EXPECT_EQ(y.Camera(), "FollowRigCamera");
    EXPECT_EQ(y.hero->Parent(), nullptr);
    EXPECT_LT(glm::length(y.hero->GetTransform().Position() - y.vc->handleTrigger->GetTransform().Position()), 0.3f);
}

// Somebody at a reserved door waits: his Run is refused until the hero is seated and lets the door go.
// Then he pulls the hero out (the car is occupied): the hero lands beside the driver's handle, ragdolled.
TEST(Cars, SecondCharacterWaitsAtReservedDoorThenThrowsTheDriverOut) {
    CarYard y;
    y.PlaceAt(*y.hero, y.vc->handleTrigger.Get());
    y.driver->Run(false, false, false);
    ASSERT_TRUE(y.driver->running);
    Engine::GameObject& p = y.Pedestrian(y.vc->handleTrigger.Get());
    auto* thief = p.GetComponent<CarDriver>();
    int kicked = 0;
    Engine::Connection c = y.driver->OnKickedOutOffVehicle.Connect([&] { ++kicked; });
    thief->Run(false, false, false);
    EXPECT_FALSE(thief->running);  // the door is the hero's
    ASSERT_TRUE(y.Until([&] { return y.vc->driver.Get() == y.hero; }));
    y.PlaceAt(p, y.vc->handleTrigger.Get());
    thief->Run(false, false, false);
    ASSERT_TRUE(thief->running);
    ASSERT_TRUE(y.Until([&] { return kicked > 0; }));
    EXPECT_EQ(kicked, 1);
    EXPECT_FALSE(y.driver->running);
    EXPECT_TRUE(y.hero->GetComponent<App::Player::RagdollHelper>()->Ragdolled());
    EXPECT_EQ(y.Camera(), "FollowRigCamera");
    // Half a metre further out than the driver's handle, on the car's left.
    const Vec3 local = y.car->GetTransform().InverseTransformPoint(y.hero->GetTransform().Position());
    const Vec3 handle = y.car->GetTransform().InverseTransformPoint(y.vc->handleTrigger->GetTransform().Position());
    EXPECT_NEAR(local.x, handle.x - 0.5f, 0.05f);
    // The thief takes the seat.
    ASSERT_TRUE(y.Until([&] { return y.vc->driver.Get() == &p; }));
    EXPECT_EQ(y.Status(), VehicleStatus::AI);
}

// A passenger sits on the other side; thrown out, he lands half a metre outside the passenger handle,
// ragdolled, and a hidden rider is made visible again. A passenger entry never plays the throw-out even
// when the car is occupied.
TEST(Cars, PassengerThrownOutOnHisSide) {
    CarYard y;
    y.PlaceAt(*y.hero, y.vc->handleTrigger.Get());
    y.driver->Run(false, false, false);
    ASSERT_TRUE(y.Until([&] { return y.vc->driver.Get() == y.hero; }));
    Engine::GameObject& p = y.Pedestrian(y.vc->passengerHandleTrigger.Get());
    auto* rider = p.GetComponent<CarDriver>();
    rider->Run(false, false, true);
    ASSERT_TRUE(rider->running);
    bool threwOut = false;
    ASSERT_TRUE(y.Until([&] {
        threwOut = threwOut || rider->GetThrowOutDriverState()->Running();
        return y.vc->passenger.Get() == &p;
    }));
    EXPECT_FALSE(threwOut);
    EXPECT_EQ(y.vc->driver.Get(), y.hero);  // the driver stays
    EXPECT_FALSE(y.vc->passengerDoorReservator->Reserved());

    auto* hider = p.GetComponent<hideDistance>();
    hider->Check();  // the hero sits beside him: visible
    hider->maxDistance = 0;
    hider->Check();  // now "far": hidden
    ASSERT_FALSE(hider->visible);
    ASSERT_NE(y.vc->KickOffPassenger(true), nullptr);
    EXPECT_TRUE(hider->visible);  // back in view, not lost to the pool
    EXPECT_FALSE(rider->running);
    EXPECT_EQ(y.vc->passenger.Get(), nullptr);
    EXPECT_TRUE(p.GetComponent<App::Player::RagdollHelper>()->Ragdolled());
    const Vec3 local = y.car->GetTransform().InverseTransformPoint(p.GetTransform().Position());
    const Vec3 handle =
        y.car->GetTransform().InverseTransformPoint(y.vc->passengerHandleTrigger->GetTransform().Position());
    EXPECT_NEAR(local.x, handle.x + 0.5f, 0.05f);
}

// Far from the origin a parented transform does not give back the float position it was set to; the
// approach must still end (and q, -q are one rotation).
TEST(Cars, ApproachEndsFarFromTheOrigin) {
    CarYard y(Vec3(400.0f, 0.0f, 400.0f));
    y.PlaceAt(*y.hero, y.vc->handleTrigger.Get());
    y.hero->GetTransform().SetPosition(y.hero->GetTransform().Position() + Vec3(0.3f, 0.0f, -0.2f));
    y.Frames(2);
    y.driver->Run(false, false, false);
    ASSERT_TRUE(y.driver->running);
    EXPECT_TRUE(y.Until([&] { return !y.driver->moveTowardVehicleHandle; }, 200));
}

TEST(Cars, SamePlacement) {
    const Engine::Quat q = Engine::EulerToQuat({0.0f, 37.0f, 0.0f});
    struct Case {
        Vec3 a, b;
        Engine::Quat qa, qb;
        bool same;
    } cases[] = {
        {{400.0f, 0.0f, 400.0f}, {400.0f, 0.0f, 400.0001f}, q, q, true},  // a float step at 400 m
        {{400.0f, 0.0f, 400.0f}, {400.0f, 0.0f, 400.01f}, q, q, false},   // a centimetre
        {{1.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 1.0f}, q, -q, true},            // the same rotation
        {{1.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 1.0f}, q, Engine::EulerToQuat({0.0f, 38.0f, 0.0f}), false},
    };
    for (const Case& c : cases) EXPECT_EQ(CarDriver::SamePlacement(c.a, c.qa, c.b, c.qb), c.same);
}

// A driverless car rolling forward at 5 m/s is braked every frame and, below 0.1 m/s forward, stopped
// dead and put to sleep; sliding sideways does not count as rolling.
TEST(Cars, StopperParksADriverlessCar) {
    CarYard y;
    auto* body = y.car->GetComponent<Engine::Rigidbody>();
    auto* stopper = y.car->GetComponent<App::Vehicles::Car::CarStopper>();
    body->WakeUp();
    body->SetVelocity({0.0f, 0.0f, 5.0f});
    y.Frame();
    EXPECT_TRUE(stopper->Stopping());
    EXPECT_FALSE(stopper->stoped);
    ASSERT_TRUE(y.Until([&] { return stopper->stoped; }, 500));
    EXPECT_TRUE(body->IsSleeping());
    EXPECT_LT(glm::length(body->Velocity()), 0.01f);

    body->WakeUp();
    body->SetVelocity({0.5f, 0.0f, 0.0f});  // sideways
    y.Frame();
    EXPECT_TRUE(stopper->stoped);
}

TEST(Cars, LightBarFadesInOneSecondAtSpeedOne) {
    App::Vehicles::Sirene::SireneController s;
    struct Case {
        float seconds, current;
        int direction;
    } cases[] = {{0.5f, 0.5f, 1}, {0.5f, 1.0f, -1}, {0.25f, 0.75f, -1}, {0.75f, 0.0f, 1}};
    for (const Case& c : cases) {
        s.Advance(c.seconds);
        EXPECT_NEAR(s.current, c.current, 1e-5f);
        EXPECT_EQ(s.direction, c.direction);
        EXPECT_NEAR(s.Intensity1() + s.Intensity2(), s.maxLightIntensity, 1e-5f);
    }
}

TEST(Cars, DoorReservation) {
    Engine::World world{1};
    Engine::GameObject& a = world.CreateObject("A");
    Engine::GameObject& b = world.CreateObject("B");
    App::Vehicles::DoorReservator d;
    EXPECT_TRUE(d.Reserve(&a));
    EXPECT_FALSE(d.Reserve(&b));
    EXPECT_FALSE(d.ReleaseReservation(&b));
    EXPECT_EQ(d.Reservator(), &a);
    EXPECT_TRUE(d.ReleaseReservation(&a));
    EXPECT_FALSE(d.Reserved());
    EXPECT_TRUE(d.Reserve(&b));
}

TEST(Cars, HelicopterHasNoThrowOut) {
    CarYard y;
    auto* heli = y.hero->GetComponent<App::Player::HelicopterDriver>();
    Engine::LogCapture log;
    EXPECT_EQ(heli->GetThrowOutDriverState(), nullptr);
    EXPECT_TRUE(log.Contains("not implemented"));
    heli->Stop();  // not running: nothing, and no question about the throw-out
}

}  // namespace

namespace {

// Every car of the catalogue on a flat yard, driven by the car controller as the player's control does.
struct Tuning {
    const char* path;
    float minTop, maxTop;  // km/h after 20 s at full throttle
};

struct Track {
    Engine::World world{5};
    Engine::GameObject* car = nullptr;
    Engine::VehicleController* controller = nullptr;
    explicit Track(const char* path) {
        Content::RegisterAllContent(world);
        Engine::GameObject& ground = world.CreateObject("Ground");
        ground.SetLayer(App::Layers::Ground);
        ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        // As large as the city's island (a far larger box makes the wheels' contacts jitter).
        ground.AddComponent<Engine::BoxCollider>().SetSize({600.0f, 1.0f, 600.0f});
        car = world.Instantiate(path, {0.0f, 0.0f, -250.0f}, Engine::QuatIdentity());
        controller = car ? car->GetComponent<Engine::VehicleController>() : nullptr;
        // Somebody at the wheel: the stopper lets go.
        if (car) car->GetComponent<VehicleComponents>()->driver = &ground;
        Steps(25);
    }
    void Steps(int n, float steer = 0.0f, float accel = 0.0f, float handbrake = 0.0f) {
        for (int i = 0; i < n; ++i) {
            if (controller) controller->Move(steer, accel, accel, handbrake);
            world.Tick(Step);
        }
    }
    float Speed() const { return controller->CurrentSpeed(); }
    float Upright() const { return car->GetTransform().Up().y; }
};

const Tuning Cars[] = {
    {"Vehicles/SportsCar", 90.0f, 130.0f}, {"Vehicles/Sedan", 90.0f, 110.0f},     {"Vehicles/PoliceCar", 90.0f, 110.0f},
    {"Vehicles/Taxi", 90.0f, 110.0f},      {"Vehicles/Ambulance", 80.0f, 110.0f}, {"Vehicles/FireTruck", 70.0f, 110.0f},
};

}  // namespace

// About 100 km/h on a long straight, a full brake stops it within 60 m, and a handbrake turn at speed
// slides without rolling over.
TEST(Cars, EveryCarReachesItsSpeedBrakesAndTurnsOnTheHandbrakeUpright) {
    for (const Tuning& t : Cars) {
        SCOPED_TRACE(t.path);
        Track track(t.path);
        ASSERT_TRUE(track.controller);
        track.Steps(1000, 0.0f, 1.0f);
        EXPECT_GE(track.Speed(), t.minTop);
        EXPECT_LE(track.Speed(), t.maxTop);
        // Full foot brake until it stands (it would then reverse).
        const Vec3 start = track.car->GetTransform().Position();
        for (int i = 0; i < 600 && track.controller->ForwardSpeed() > 0.3f; ++i) track.Steps(1, 0.0f, -1.0f);
        EXPECT_LT(glm::length(track.car->GetTransform().Position() - start), 60.0f);

        Track turn(t.path);
        turn.Steps(300, 0.0f, 1.0f);  // about 60 km/h
        float lowest = 1.0f;
        for (int i = 0; i < 150; ++i) {
            turn.Steps(1, 1.0f, 0.0f, 1.0f);
            lowest = std::min(lowest, turn.Upright());
        }
        EXPECT_GT(lowest, 0.7f) << "rolled over";
    }
}

// Started without the menu, the city reads "Sight" as 1: the far clip plane is 500 m.
TEST(Cars, PlayerCameraSightDefaultsToFiveHundredMetres) {
    Engine::PreferenceStore::Instance().DeleteKey("Sight");
    CarYard y;
    Engine::GameObject* cam = y.world.FindWithTag(App::Tags::MainCamera);
    auto* settings = cam->GetComponent<PlayerCamera>();
    ASSERT_TRUE(settings);
    EXPECT_FLOAT_EQ(settings->FarClip(), 500.0f);
}
