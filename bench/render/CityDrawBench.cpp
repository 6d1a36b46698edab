// Draw calls and frame time of the generated city under the software renderer at 1280x720, from the
// views a player sees most: street level, a chase view over the roofs, and the whole island from above.
// Budget: <= 200 draw calls per frame. Run: SDL_VIDEODRIVER=offscreen build/<dir>/render_city_bench
#include "content/city/CityGenerator.h"
#include "content/city/CitySceneBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

using namespace Engine;

namespace {

// One renderer, world and camera shared by the three views. The renderer is declared before the
// world, so it is destroyed after it. The camera belongs to its scene object; the pointer here
// only borrows it. A failed renderer creation leaves the pointer null, which RunView checks before
// drawing.
struct CityFixture {
    std::unique_ptr<Renderer> renderer;
    World world{1};
    Camera* camera = nullptr;

    CityFixture() {
        // The last argument 0 keeps a driver the caller has already set. SDL reads the variable
        // when video starts, so this must come before the renderer is created.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        RendererOptions o;
        o.width = 1280;
        o.height = 720;
        o.hidden = true;
        o.resizable = false;
        renderer = Renderer::Create(o);
        world.LoadScene(Content::City::CitySceneName, Content::City::CitySceneBuildIndex,
                        [](Scene& s) { Content::City::BuildCityScene(s); });
        GameObject& cam = world.ActiveScene().CreateObject("BenchCamera");
        camera = &cam.AddComponent<Camera>();
        camera->farClipPlane = 500.0f;  // "Sight" 1
        world.Tick(1.0f / 60.0f);
    }
    // Eye and target must differ, since their difference gives the view direction.
    void Place(const Vec3& eye, const Vec3& target) {
        camera->GetTransform().SetPosition(eye);
        camera->GetTransform().SetRotation(LookRotation(target - eye));
    }
};

// Built on the first call and kept until exit, so the city is generated once, outside the timed
// loops.
CityFixture& Fixture() {
    static CityFixture f;
    return f;
}

void RunView(benchmark::State& state, const Vec3& eye, const Vec3& target, float farClip) {
    CityFixture& f = Fixture();
    if (!f.renderer) {
        state.SkipWithError("no GL context");
        return;
    }
    f.Place(eye, target);
    // Set on every run because the camera is shared: the island view's 2000 would otherwise carry
    // over to a view that wants 500.
    f.camera->farClipPlane = farClip;
    for (auto _ : state) {
        f.renderer->Render(f.world);
        f.renderer->Finish();
    }
    const FrameStats& st = f.renderer->Stats();
    state.counters["drawCalls"] = st.drawCalls;
    state.counters["batches"] = st.batches;
    state.counters["objects"] = st.objects;
    state.counters["culled"] = st.culled;
    state.counters["triangles"] = st.triangles;
    // Exactly 200 still passes; 201 turns the run into a reported error.
    if (st.drawCalls > 200) state.SkipWithError("over the budget of 200 draw calls");
}

Vec3 StartPosition() {
    const Content::City::Marker* m = Content::City::DefaultCity().FindMarker("PlayerInitPosition");
    return m ? m->position : Vec3(0.0f);
}

void BM_CityStreetLevel(benchmark::State& state) {
    Vec3 s = StartPosition();
    RunView(state, s + Vec3(0.0f, 1.7f, -6.0f), s + Vec3(40.0f, 1.5f, 30.0f), 500.0f);
}
BENCHMARK(BM_CityStreetLevel)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CityChaseView(benchmark::State& state) {
    Vec3 s = StartPosition();
    RunView(state, s + Vec3(0.0f, 25.0f, -40.0f), s + Vec3(0.0f, 0.0f, 30.0f), 500.0f);
}
BENCHMARK(BM_CityChaseView)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CityWholeIslandFromAbove(benchmark::State& state) {
    // The target is about 625 units from the eye (480 down, 400 forward), so a far plane of 500
    // would cut off the very point looked at; hence 2000.
    RunView(state, Vec3(0.0f, 480.0f, -420.0f), Vec3(0.0f, 0.0f, -20.0f), 2000.0f);
}
BENCHMARK(BM_CityWholeIslandFromAbove)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
