// One frame of the city with the hero and the on-screen controls, as the headless game runs it. Arg 0:
// the controls not in use (headless, the game's own setting); arg 1: in use, as in a window, to show what
// the views' layout work costs when something can see them.
#include "content/ContentRegistry.h"
#include "content/city/CitySceneBuilder.h"

#include "engine/core/World.h"
#include "engine/input/OnScreenControls.h"
#include "engine/input/TouchControls.h"
#include "engine/platform/SceneLoader.h"

#include <benchmark/benchmark.h>

namespace {

void BM_CityTickHeadless(benchmark::State& state) {
    Engine::World world(1);
    Engine::OnScreenControls::Of(world).SetInUse(state.range(0) != 0);
    Content::RegisterAllContent(world);
    if (!Engine::SceneLoader::Of(world).LoadScene(Content::City::CitySceneName)) state.SkipWithError("no city");
    Engine::TouchControls& kit = Engine::TouchControls::Of(world);
    for (int i = 0; i < 120; ++i) {  // settle: the hero lands, the widgets take their places
        kit.BeginFrame();
        world.Tick(1.0f / 60.0f);
    }
    for (auto _ : state) {
        kit.BeginFrame();
        world.Tick(1.0f / 60.0f);
    }
}
BENCHMARK(BM_CityTickHeadless)->ArgName("controlsInUse")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
