// The game logic of a seated car per frame (budget <= 5 us, on top of the physics step): the hero's car
// driver, the player's car control (its read of the controls and the Move call), the stopper, the vehicle
// camera, the light bar and the follow anchor, called as the frame and the physics step call them, on a
// police car the hero drives on a flat yard. The physics step itself is not counted.
#include "content/ContentRegistry.h"
#include "content/characters/HeroTemplate.h"
#include "content/scenes/CityServices.h"

#include "game/core/ICameraSwitch.h"
#include "game/core/Layers.h"
#include "game/core/ServiceLocator.h"
#include "game/core/Tags.h"
#include "game/gui/CameraBehaviours.h"
#include "game/player/drivers/CarDriver.h"
#include "game/vehicles/CarStopper.h"
#include "game/vehicles/PlayerCarControl.h"
#include "game/vehicles/SireneController.h"
#include "game/vehicles/VehicleComponents.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/SceneLoader.h"
#include "engine/platform/SceneRegistry.h"

#include <benchmark/benchmark.h>

#include <ctime>

namespace {

double ThreadMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e6 + t.tv_nsec * 1e-3;
}

void BM_SeatedCarGameLogic(benchmark::State& state) {
    Engine::World world{5};
    Content::RegisterAllContent(world);
    Engine::SceneRegistry::Register("CarBenchYard", -1, [](Engine::Scene& s) {
        Content::Scenes::BuildCityServices(s);
        Engine::GameObject& ground = s.CreateObject("Ground");
        ground.SetLayer(App::Layers::Ground);
        ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        ground.AddComponent<Engine::BoxCollider>().SetSize({2000.0f, 1.0f, 2000.0f});
        Content::Characters::PlaceHero(s);
    });
    Engine::SceneLoader::Of(world).LoadScene("CarBenchYard");
    Engine::GameObject* hero = world.FindWithTag(App::Tags::Player);
    Engine::GameObject* car = world.Instantiate("Vehicles/PoliceCar", {0.0f, 0.0f, 10.0f}, Engine::QuatIdentity());
    auto* vc = car->GetComponent<App::Vehicles::VehicleComponents>();
    auto* driver = hero->GetComponent<App::Player::CarDriver>();
    driver->RunDirectlySitting(vc);
    Engine::TouchControls& kit = Engine::TouchControls::Of(world);
    for (int i = 0; i < 30; ++i) {
        kit.BeginFrame();
        kit.SetAxis("VerticalJoystick", 1.0f, Engine::InputSource::Script);
        world.Tick(Engine::Time::FixedStep);
    }
    App::VehicleCameraSetup setup;
    setup.target = car;
    setup.cameraViews = vc->cameraViewSetting.cameraViews;
    setup.distance = vc->cameraViewSetting.distance;
    setup.height = vc->cameraViewSetting.height;
    setup.angle = vc->cameraViewSetting.angle;
    App::ServiceLocator::Get<App::ICameraSwitch>()->SetVehicleCamera(setup);
    auto* control = car->GetComponent<App::Vehicles::Car::PlayerCarControl>();
    auto* stopper = car->GetComponent<App::Vehicles::Car::CarStopper>();
    auto* sirene = car->GetComponentInChildren<App::Vehicles::Sirene::SireneController>();
    Engine::GameObject* cam = world.FindWithTag(App::Tags::MainCamera);
    auto* vehicleCamera = cam->GetComponent<App::GUI::VehicleCamera>();
    auto* follow = cam->GetComponent<App::GUI::FollowRigCamera>();
    if (!driver->SittingInVehicle() || !vehicleCamera->Enabled()) {
        state.SkipWithError("the hero is not seated in the car");
        return;
    }
    constexpr int Frames = 1000;
    double us = 0.0;
    long frames = 0;
    for (auto _ : state) {
        const double t0 = ThreadMicros();
        for (int f = 0; f < Frames; ++f) {
            driver->OnFrame();
            control->OnPhysicsStep();
            stopper->OnFrame();
            sirene->OnFrame();
            follow->UpdateAnchor();
            vehicleCamera->Step(Engine::Time::FixedStep, false);
        }
        us += ThreadMicros() - t0;
        frames += Frames;
    }
    state.counters["us_per_frame"] = us / static_cast<double>(frames);
}

}  // namespace

BENCHMARK(BM_SeatedCarGameLogic)->Unit(benchmark::kMillisecond);
