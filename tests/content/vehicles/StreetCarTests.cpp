// A real street car (the sedan) with its seated street driver on a flat yard, driven by its traffic brain
// and AICarControl, stepped by hand: the speed limits, the handbrake at a stop, and the driver sent out
// of a hurt car.
#include "content/ContentRegistry.h"
#include "content/characters/HeroTemplate.h"
#include "content/characters/PersonTemplates.h"
#include "content/scenes/CityServices.h"

#include "game/ai/AITransitions.h"
#include "game/ai/FreeWalkAIModule.h"
#include "game/ai/StreetVehicleAIModule.h"
#include "game/core/DamageTypes.h"
#include "game/core/Health.h"
#include "game/core/Layers.h"
#include "game/core/Tags.h"
#include "game/player/drivers/CarDriver.h"
#include "game/vehicles/AICarControl.h"
#include "game/vehicles/AIVehicle.h"
#include "game/vehicles/DoorReservator.h"
#include "game/vehicles/VehicleComponents.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/TouchControls.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/SceneLoader.h"
#include "engine/platform/SceneRegistry.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <string>

namespace {

using App::Vehicles::AIVehicle;
using App::Vehicles::Car::AICarControl;
using Engine::Vec3;

// Drive divides its seconds by this step and drops the fraction, so 0.4 s is about 24 frames, and
// a quotient that rounds to just under a whole number runs one frame fewer. Checks should not
// depend on an exact frame count.
constexpr float Frame = 1.0f / 60.0f;

// Each test builds its own yard. The pointers are plain views of objects that belong to the world,
// so they are good only while the world lives and the object has not been destroyed.
struct StreetYard {
    Engine::World world{3};
    Engine::GameObject* hero = nullptr;
    Engine::GameObject* car = nullptr;
    Engine::GameObject* person = nullptr;
    AIVehicle* ai = nullptr;
    AICarControl* control = nullptr;
    // Keeps the result of SeatIn for a test to assert, since the fatal ASSERT macros of GoogleTest
    // cannot be used in a constructor.
    bool seated = false;
    App::AI::StreetVehicleAIModule* module = nullptr;
    App::AI::AITransitions* transitions = nullptr;

    // A sedan at the origin facing +Z with a civilian at the wheel, status AI; the hero 40 m behind.
    StreetYard() {
        Content::RegisterAllContent(world);
        Engine::SceneRegistry::Register("StreetYard", -1, [](Engine::Scene& s) {
            Content::Scenes::BuildCityServices(s);
            Engine::GameObject& ground = s.CreateObject("Ground");
            ground.SetLayer(App::Layers::Ground);
            // The box is 1 m thick and centred half a metre down, so its top lies at y = 0, the
            // height at which the car and the people are placed.
            ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
            ground.AddComponent<Engine::BoxCollider>().SetSize({2000.0f, 1.0f, 2000.0f});
            Engine::GameObject& marker = s.CreateObject("PlayerInitPosition");
            marker.SetTag(App::Tags::PlayerInitPosition);
            // Besides being 40 m back, the marker is 6 m to the side, off the line the car drives
            // along.
            marker.GetTransform().SetPosition({6.0f, 0.0f, -40.0f});
            Content::Characters::PlaceHero(s);
        });
        Engine::SceneLoader::Of(world).LoadScene("StreetYard");
        hero = world.FindWithTag(App::Tags::Player);
        car = world.Instantiate("Vehicles/Sedan", Vec3(0.0f), Engine::QuatIdentity());
        person = world.Instantiate(Content::Characters::CivilianTemplatePath, Vec3(0.0f), Engine::QuatIdentity());
        auto* vc = car->GetComponent<App::Vehicles::VehicleComponents>();
        seated = App::AI::StreetVehicleAIModule::SeatIn(*person, *vc);
        module = person->GetComponentInChildren<App::AI::StreetVehicleAIModule>(true);
        transitions = person->GetComponentInChildren<App::AI::AITransitions>(true);
        ai = car->GetComponent<AIVehicle>();
        // Written after the seating, so the tests start from AI whatever status the car had until
        // then.
        ai->vehicleStatus = VehicleStatus::AI;
        control = car->GetComponent<AICarControl>();
    }
    // The length of the whole velocity: reversing, sliding and falling count as positive speed
    // too. 10 m/s reads as 36 km/h.
    float SpeedKmh() const { return glm::length(car->GetComponent<Engine::Rigidbody>()->Velocity()) * 3.6f; }
    // The top speed over `seconds` of driving.
    float Drive(float seconds) {
        float top = 0.0f;
        for (int i = 0; i < static_cast<int>(seconds / Frame); ++i) {
            Engine::TouchControls::Of(world).BeginFrame();
            world.Tick(Frame);
            // Sampled after each tick, and the peak starts from zero on every call. The result can
            // therefore be higher than the speed at the end, which SpeedKmh gives.
            top = std::max(top, SpeedKmh());
        }
        return top;
    }
};

TEST(StreetCar, DrivesAtTheRouteLimitAndHalfAsFastAgainWhenChasing) {
    struct Case {
        bool chasing;
        float limit;  // km/h
    };
    // A fresh yard for each case, so the chase also starts from rest and inherits no speed from
    // the route. The chasing limit is 25 * 1.5 = 37.5 km/h.
    for (const Case c : {Case{false, 25.0f}, Case{true, 37.5f}}) {
        StreetYard y;
        ASSERT_TRUE(y.ai && y.control);
        Engine::GameObject* target = nullptr;
        if (c.chasing) {
            target = &y.world.CreateObject("Target");
            // Too far to be reached: at 37.5 km/h, about 10.4 m/s, twelve seconds cover less than
            // 130 m.
            target->GetTransform().SetPosition({0.0f, 0.5f, 2000.0f});
            y.ai->SetTargetTransform(target);
        }
        EXPECT_FLOAT_EQ(y.control->SpeedLimit(), c.limit);
        const float top = y.Drive(12.0f);
        // Because Drive returns the peak, the lower bound shows that the limit was reached and the
        // upper one that it was not overshot at any frame: 24 to 27 km/h on the route, 36.5 to
        // 39.5 when chasing.
        EXPECT_GT(top, c.limit - 1.0f) << (c.chasing ? "chasing" : "route");
        EXPECT_LT(top, c.limit + 2.0f) << (c.chasing ? "chasing" : "route");
        EXPECT_EQ(y.control->handbrake, 0.0f);
    }
}

TEST(StreetCar, TheHeroAtTheNoseStopsItOnTheHandbrake) {
    StreetYard y;
    y.Drive(6.0f);
    ASSERT_GT(y.SpeedKmh(), 20.0f);
    const Vec3 nose = y.ai->raycastPoint->GetTransform().Position();
    // The hero is put there directly, 4 m ahead of the ray point and 3 m to the side. At about 25
    // km/h the car covers some 2.8 m in the 0.4 s that follow, so the brake has to come on before
    // it draws level with him.
    y.hero->GetTransform().SetPosition(nose + y.car->GetTransform().Forward() * 4.0f + Vec3(3.0f, 0.0f, 0.0f));
    y.Drive(0.4f);
    EXPECT_TRUE(y.ai->AIBrake);
    EXPECT_EQ(y.control->handbrake, 1.0f);
    EXPECT_EQ(y.control->accel, 0.0f);
}

TEST(StreetCar, AHurtCarLosesItsStreetDriverOnceAndNoCrimeIsCharged) {
    StreetYard y;
    y.Drive(1.0f);
    auto* health = y.car->GetComponent<App::Util::Health>();
    auto* personHealth = y.person->GetComponent<App::Util::Health>();
    const float before = personHealth->GetCurrentHealthNumeric();
    // Two hits straddle the threshold: 5 % leaves 95 % and the driver stays, then 6 % more leaves
    // 89 %, which sends him out.
    health->ApplyDamage(health->maxHealth * 0.05f, App::DamageTypes::Shot, nullptr);
    y.Drive(0.2f);
    EXPECT_FALSE(y.control->carDriverStoped) << "90 % or more: the driver stays";
    health->ApplyDamage(health->maxHealth * 0.06f, App::DamageTypes::Shot, nullptr);
    y.Drive(0.2f);
    EXPECT_TRUE(y.control->carDriverStoped);
    // About a dozen frames have run with the car below the threshold, so a loss of exactly one
    // point shows that the charge is not repeated each frame.
    EXPECT_FLOAT_EQ(personHealth->GetCurrentHealthNumeric(), before - 1.0f);
    // The six seconds give him time to climb out; the seat and the status are read only after
    // that.
    EXPECT_TRUE(y.Drive(6.0f) >= 0.0f);
    EXPECT_EQ(y.car->GetComponent<App::Vehicles::VehicleComponents>()->driver.Get(), nullptr) << "he got out";
    EXPECT_EQ(y.ai->vehicleStatus, VehicleStatus::EmptyOff);
}

TEST(StreetCar, ACivilianSeatedAtTheWheelDrivesWithHisStreetVehicleModuleOn) {
    StreetYard y;
    ASSERT_TRUE(y.seated && y.module && y.transitions);
    y.Drive(4.0f);
    EXPECT_TRUE(y.module->Enabled());
    EXPECT_TRUE(y.module->Riding());
    // While he rides, both the walking module and the navigation agent must be off, or they would
    // compete with the seat for his position.
    EXPECT_FALSE(y.transitions->freeWalkAIModule->Enabled()) << "no walking from the seat";
    EXPECT_FALSE(y.person->GetComponent<Engine::NavMeshAgent>()->Enabled());
    EXPECT_EQ(y.car->GetComponent<App::Vehicles::VehicleComponents>()->driver.Get(), y.person);
    EXPECT_GT(y.SpeedKmh(), 10.0f);
    // A second person cannot take the taken seat.
    Engine::GameObject* other =
        y.world.Instantiate(Content::Characters::CivilianTemplatePath, Vec3(5.0f, 0.0f, 0.0f), Engine::QuatIdentity());
    // The driver was checked just above, so the refusal here comes with the seat still occupied.
    EXPECT_FALSE(
        App::AI::StreetVehicleAIModule::SeatIn(*other, *y.car->GetComponent<App::Vehicles::VehicleComponents>()));
}

TEST(StreetCar, AStreetDriverOutOfHisCarIsAPedestrianAgain) {
    StreetYard y;
    y.Drive(1.0f);
    auto* health = y.car->GetComponent<App::Util::Health>();
    // One hit takes the car to 80 %, past the 90 % mark at once, and the four seconds after it
    // cover his getting out.
    health->ApplyDamage(health->maxHealth * 0.2f, App::DamageTypes::Shot, nullptr);
    y.Drive(4.0f);
    EXPECT_FALSE(y.module->Enabled()) << "the transitions took him back when he got out";
    EXPECT_FALSE(y.module->Riding());
    EXPECT_NE(y.transitions->EnabledModuleName(), std::string(""));
    EXPECT_TRUE(y.person->GetComponent<Engine::NavMeshAgent>()->Enabled());
}

TEST(StreetCar, APersonWhoseVehicleIsGoneWalksOn) {
    StreetYard y;
    Engine::GameObject* walker = y.world.Instantiate(Content::Characters::CivilianTemplatePath,
                                                     Vec3(-20.0f, 0.0f, 0.0f), Engine::QuatIdentity());
    Engine::GameObject* other = y.world.Instantiate("Vehicles/Sedan", Vec3(-25.0f, 0.0f, 0.0f), Engine::QuatIdentity());
    y.Drive(0.1f);
    auto* module = walker->GetComponentInChildren<App::AI::StreetVehicleAIModule>(true);
    auto* transitions = walker->GetComponentInChildren<App::AI::AITransitions>(true);
    // With everything switched off first, free walking can be on at the end only if it was started
    // again after the car had gone.
    transitions->DisableAllModules(true, true);
    // The vehicle is assigned before the module is enabled, so the module already has a car at its
    // first step. He is not seated in it: he stands 5 m away.
    module->myVehicle = other->GetComponent<App::Vehicles::VehicleComponents>();
    module->SetEnabled(true);
    y.Drive(0.1f);
    EXPECT_TRUE(module->Enabled()) << "a car to stand by";
    EXPECT_FALSE(transitions->freeWalkAIModule->Enabled());
    // From here on the other pointer dangles and must not be used; the module has to notice the
    // loss by itself.
    y.world.Destroy(other);
    y.Drive(0.1f);
    EXPECT_FALSE(module->Enabled());
    EXPECT_TRUE(transitions->freeWalkAIModule->Enabled());
}

TEST(StreetCar, AHandOnTheDriversDoorHoldsTheCarOnTheHandbrake) {
    StreetYard y;
    y.Drive(3.0f);
    auto* vc = y.car->GetComponent<App::Vehicles::VehicleComponents>();
    ASSERT_TRUE(vc->doorReservator.Get());
    EXPECT_FALSE(y.control->DoorHeldFromOutside()) << "free door";
    vc->doorReservator->Reserve(y.person);
    y.Drive(0.2f);
    EXPECT_FALSE(y.control->DoorHeldFromOutside()) << "his own hand";
    EXPECT_EQ(y.control->handbrake, 0.0f);
    // The driver's reservation has to go first, because a door that is held refuses a second
    // person and the hero's Reserve would fail.
    vc->doorReservator->ReleaseReservation(y.person);
    vc->doorReservator->Reserve(y.hero);
    y.Drive(0.2f);
    EXPECT_TRUE(y.control->DoorHeldFromOutside());
    EXPECT_EQ(y.control->handbrake, 1.0f);
    EXPECT_EQ(y.control->accel, 0.0f);
    y.ai->AIAccel = -0.1f;  // the brain asking to reverse changes nothing
    y.Drive(2.0f);
    EXPECT_LT(y.SpeedKmh(), 1.0f);
}

TEST(StreetCar, AHeroDriverIsNeverSentOut) {
    StreetYard y;
    y.Drive(0.5f);
    y.ai->vehicleStatus = VehicleStatus::AI;
    // The driver is swapped directly, without the hero getting in, while the status stays AI. That
    // leaves the person at the wheel as the reason for not sending anyone out.
    y.car->GetComponent<App::Vehicles::VehicleComponents>()->driver = y.hero;
    auto* health = y.car->GetComponent<App::Util::Health>();
    // Half the health is far below the 90 % at which a street driver leaves, so the damage alone
    // would be enough.
    health->ApplyDamage(health->maxHealth * 0.5f, App::DamageTypes::Shot, nullptr);
    y.Drive(0.5f);
    EXPECT_FALSE(y.control->carDriverStoped);
}

}  // namespace
