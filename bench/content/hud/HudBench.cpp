// What the HUD costs the interface each frame in the running city (budget: the 0.25 ms the touch controls'
// layout and draw list were held to).
//   BM_HudUpdate: the HUD's own per-frame work on foot (gun, throwable, armour and health bars, stars, the
//                 minimap's follow) and in a car (the dashboard instead of the on-foot bars).
//   BM_UiDrawList: the whole interface's layout and draw list with the HUD shown (arg 1) and hidden (arg 0);
//                  the difference is the HUD's share.
#include "content/ContentRegistry.h"
#include "content/city/CitySceneBuilder.h"

#include "game/core/Health.h"
#include "game/core/HealthBar.h"
#include "game/economy/SaveCommands.h"
#include "game/gui/CarDashboard.h"
#include "game/gui/CommonHud.h"
#include "game/gui/CrimeMeter.h"
#include "game/gui/HudCommands.h"
#include "game/gui/MiniMap.h"
#include "game/gui/PlayerArmorBar.h"
#include "game/gui/PlayerGrenadeBar.h"
#include "game/gui/PlayerGunBar.h"
#include "game/player/CrimeCommands.h"
#include "game/player/PlayerCommands.h"

#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/OnScreenControls.h"
#include "engine/input/TouchControls.h"
#include "engine/platform/SceneLoader.h"
#include "engine/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

namespace {

void Run(Engine::World& world, const char* line) {
    static const bool registered = [] {
        App::Player::RegisterPlayerCommands();
        App::Player::RegisterCrimeCommands();
        App::SaveSystem::RegisterSaveCommands();
        App::GUI::RegisterHudCommands();
        return true;
    }();
    (void)registered;
    Engine::Console::Execute(world, line, "bench");
}

struct City {
    Engine::World world{1};
    bool ok = false;
    City() {
        Engine::OnScreenControls::Of(world).SetInUse(true);
        Content::RegisterAllContent(world);
        ok = Engine::SceneLoader::Of(world).LoadScene(Content::City::CitySceneName);
        Engine::UiSystem::Of(world).SetScreenSize({1280.0f, 720.0f});
        Engine::TouchControls::Of(world).SetScreen(1280, 720, 160.0f);
        Tick(120);
    }
    // Frames with the kit's inputs of `feed` written at the start of the first one.
    void Tick(int frames, const std::function<void(Engine::TouchControls&)>& feed = {}) {
        Engine::TouchControls& kit = Engine::TouchControls::Of(world);
        for (int i = 0; i < frames; ++i) {
            kit.BeginFrame();
            if (i == 0 && feed) feed(kit);
            world.Tick(1.0f / 60.0f);
        }
    }
};

template <class T>
std::vector<T*> All(Engine::World& world) {
    std::vector<T*> out;
    for (T* c : world.FindObjectsOfType<T>()) out.push_back(c);
    return out;
}

void BM_HudUpdate(benchmark::State& state) {
    City city;
    if (!city.ok) state.SkipWithError("no city");
    const bool inCar = state.range(0) != 0;
    Run(city.world, "give gun Pistol; give grenade Grenade 3; give money 12500; wanted 2");
    if (inCar) {
        // Into the car parked beside the start, as the scenarios do.
        using Kit = Engine::TouchControls;
        constexpr auto Script = Engine::InputSource::Script;
        city.Tick(65, [](Kit& kit) { kit.SetAxis("VerticalJoystick", 1.0f, Script); });
        city.Tick(10, [](Kit& kit) { kit.SetAxis("VerticalJoystick", 0.0f, Script); });
        city.Tick(1, [](Kit& kit) { kit.SetButton("VehicleButton", true, Script); });
        city.Tick(330, [](Kit& kit) { kit.SetButton("VehicleButton", false, Script); });
    }
    auto guns = All<App::GUI::Player::PlayerGunBar>(city.world);
    auto grenades = All<App::GUI::Player::PlayerGrenadeBar>(city.world);
    auto armours = All<App::GUI::Player::PlayerArmorBar>(city.world);
    auto healths = All<App::Util::HealthBar>(city.world);
    auto meters = All<App::GUI::CrimeMeter>(city.world);
    auto maps = All<App::GUI::MiniMap>(city.world);
    auto dashboards = All<App::GUI::CarDashboard>(city.world);
    if (maps.empty()) state.SkipWithError("no minimap");
    if (inCar && dashboards.empty()) state.SkipWithError("not in the car");
    for (auto _ : state) {
        for (auto* c : guns) c->OnFrame();
        for (auto* c : grenades) c->OnFrame();
        for (auto* c : armours) c->OnFrame();
        for (auto* c : healths) c->OnFrame();
        for (auto* c : meters) c->OnFrame();
        for (auto* c : maps) c->Follow();
        for (auto* c : dashboards) c->OnFrame();
    }
    state.counters["components"] = static_cast<double>(guns.size() + grenades.size() + armours.size() + healths.size() +
                                                       meters.size() + maps.size() + dashboards.size());
}
BENCHMARK(BM_HudUpdate)->ArgName("inCar")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_UiDrawList(benchmark::State& state) {
    City city;
    if (!city.ok) state.SkipWithError("no city");
    Run(city.world, "give gun Pistol; give money 12500; wanted 3; spend 500");
    city.Tick(2);
    if (state.range(0) == 0)
        for (const char* name : {"Hud", "MiniMap", "WeaponInfo"})
            if (Engine::GameObject* o = city.world.FindByName(name)) o->SetActive(false);
    Engine::UiSystem& ui = Engine::UiSystem::Of(city.world);
    size_t quads = ui.BuildDrawList().quads.size();  // the first call also lays out the font's glyphs
    for (auto _ : state) quads = ui.BuildDrawList().quads.size();
    state.counters["quads"] = static_cast<double>(quads);
}
BENCHMARK(BM_UiDrawList)->ArgName("hudShown")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
