// Frame cost of the renderer under the software GL driver (llvmpipe through SDL's offscreen driver).
// Run: SDL_VIDEODRIVER=offscreen build/<dir>/bench/render/render_bench
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Renderer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

using namespace Engine;

namespace {

// Keeps one renderer between benchmarks and makes a new one only when the size changes. The static
// owns it: a pointer from an earlier call dangles once another size is asked for. Null means
// creation failed, and the next call tries again.
Renderer* SharedRenderer(int w, int h) {
    static std::unique_ptr<Renderer> r;
    static int rw = 0, rh = 0;
    // The old renderer is destroyed before its successor is created, so two never exist at once.
    if (r && (rw != w || rh != h)) r.reset();
    if (!r) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        RendererOptions o;
        o.width = w;
        o.height = h;
        o.hidden = true;
        o.resizable = false;
        r = Renderer::Create(o);
        rw = w;
        rh = h;
    }
    return r.get();
}

// 2,000 boxes on a 50 x 40 grid in front of a camera that sees all of them, each its own colour.
void BuildBoxField(World& world, int count) {
    // All boxes are given this one mesh and differ only in material colour and transform, which is
    // what lets them be drawn as instances.
    auto box = Mesh::Primitive(PrimitiveType::Box);
    GameObject& ground = world.CreateObject("Ground");
    ground.GetTransform().SetLocalScale(Vec3(400.0f, 1.0f, 400.0f));
    ground.AddComponent<MeshRenderer>(PrimitiveType::Plane, Material::Colored(0.2f, 0.5f, 0.2f));
    int cols = 50;
    for (int i = 0; i < count; ++i) {
        GameObject& o = world.CreateObject("Box");
        int cx = i % cols, cz = i / cols;
        // Box 123 has column 23 and row 2, so x = (23 - 25) * 2.5 = -5 and z = 10 + 2 * 2.5 = 15.
        // With 2,000 boxes the last row is at z = 107.5; with 20,000 it is at 1007.5, beyond the
        // camera's far plane of 500.
        o.GetTransform().SetPosition(
            Vec3(static_cast<float>(cx - cols / 2) * 2.5f, 0.5f, 10.0f + static_cast<float>(cz) * 2.5f));
        // 7 and 360 share no factor, so the yaw takes 360 different values before it repeats.
        o.GetTransform().SetEulerAngles(Vec3(0.0f, static_cast<float>(i * 7 % 360), 0.0f));
        o.AddComponent<MeshRenderer>(
            box, Material::Colored(static_cast<float>(cx) / 50.0f, 0.4f, static_cast<float>(cz) / 40.0f));
    }
    GameObject& sun = world.CreateObject("Sun");
    sun.GetTransform().SetEulerAngles(Vec3(50.0f, 30.0f, 0.0f));
    sun.AddComponent<DirectionalLight>();
    GameObject& cam = world.CreateObject("Camera");
    cam.GetTransform().SetPosition(Vec3(0.0f, 40.0f, -30.0f));
    cam.GetTransform().SetEulerAngles(Vec3(40.0f, 0.0f, 0.0f));
    cam.AddComponent<Camera>().farClipPlane = 500.0f;
    world.Tick(1.0f / 60.0f);
}

void BM_InstancedBoxes2000_1280x720(benchmark::State& state) {
    Renderer* r = SharedRenderer(1280, 720);
    if (!r) {
        state.SkipWithError("no GL context");
        return;
    }
    // Local to the run, so it is gone before the static renderer is; building it stays outside the
    // timed loop.
    World world;
    BuildBoxField(world, 2000);
    // The benchmark argument selects the case: 0 draws without shadows, 1 with them.
    RenderRegistry::Of(world).settings.shadows = state.range(0) != 0;
    for (auto _ : state) {
        r->Render(world);
        r->Finish();
    }
    state.counters["drawCalls"] = r->Stats().drawCalls;
    state.counters["objects"] = r->Stats().objects;
    state.counters["triangles"] = r->Stats().triangles;
    // A rate counter is divided by the elapsed time, so the iteration count comes out as frames
    // per second.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// Wall-clock time is used because llvmpipe rasterises on its own threads, whose work the calling
// thread's CPU time would miss.
BENCHMARK(BM_InstancedBoxes2000_1280x720)
    ->ArgName("shadows")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same boxes moving every frame: world tick, transform updates and the instance upload.
void BM_InstancedBoxes2000Moving_1280x720(benchmark::State& state) {
    Renderer* r = SharedRenderer(1280, 720);
    if (!r) {
        state.SkipWithError("no GL context");
        return;
    }
    World world;
    BuildBoxField(world, 2000);
    // Fetched once before timing. The loop only rotates objects and adds or removes no renderers,
    // so the list stays valid.
    auto boxes = RenderRegistry::Of(world).MeshRenderers();
    float t = 0.0f;
    for (auto _ : state) {
        t += 1.0f / 60.0f;
        // Rotation comes before the tick and the draw, so each frame is rendered with transforms
        // changed in that same iteration, and the cost of changing them is part of the result.
        for (MeshRenderer* m : boxes) m->GetTransform().Rotate(Vec3(0.0f, 1.0f, 0.0f), Space::World);
        world.Tick(1.0f / 60.0f);
        r->Render(world);
        r->Finish();
    }
    state.counters["drawCalls"] = r->Stats().drawCalls;
}
BENCHMARK(BM_InstancedBoxes2000Moving_1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

// CPU side only: culling and batching 20,000 renderers most of which are outside the view.
void BM_Cull20000(benchmark::State& state) {
    // The small target keeps pixel work low so that the per-object work dominates. Its size
    // differs from the other benchmarks', so the shared renderer is rebuilt here.
    Renderer* r = SharedRenderer(320, 240);
    if (!r) {
        state.SkipWithError("no GL context");
        return;
    }
    World world;
    BuildBoxField(world, 20000);
    for (auto _ : state) {
        r->Render(world);
        r->Finish();
    }
    state.counters["culled"] = r->Stats().culled;
    state.counters["objects"] = r->Stats().objects;
}
BENCHMARK(BM_Cull20000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
