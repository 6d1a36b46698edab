// sc_hero_feel_shot OUT_DIR: the hero in the test yard (HeroYard.h) drawn into PNGs: landing.png (a
// sprinting jump on the step it touches down, seen from the side), kerb.png (sprinting up the 0.15 m kerb,
// from the side), wall-0.35.png, wall-1.45.png and wall-8.png (backed against a wall 0.35, 1.45 and 8 m
// behind him, from the follow camera). A developer tool; needs a GL 3.3 context, e.g.
// SDL_VIDEODRIVER=offscreen.
#include "HeroYard.h"

#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

#include <cstdio>
#include <filesystem>
#include <string>

using namespace HeroYard;

namespace {

void Dress(Engine::World& world) {
    auto paint = [&](const char* name, Engine::Vec3 size, Engine::Vec4 colour) {
        Engine::GameObject* o = world.FindByName(name);
        if (!o) return;
        auto& r = o->AddComponent<Engine::MeshRenderer>(Engine::PrimitiveType::Box, Engine::Material::Colored(colour));
        r.localScale = size;
    };
    paint("Ground", {200.0f, 1.0f, 200.0f}, {0.35f, 0.36f, 0.38f, 1.0f});
    paint("Kerb", {40.0f, KerbHeight, 20.0f}, {0.75f, 0.74f, 0.7f, 1.0f});
    paint("Wall", {40.0f, 10.0f, 2.0f}, {0.62f, 0.45f, 0.35f, 1.0f});
    Engine::GameObject& sun = world.CreateObject("Sun");
    sun.GetTransform().SetRotation(Engine::EulerToQuat({50.0f, 30.0f, 0.0f}));
    sun.AddComponent<Engine::DirectionalLight>();
    world.FlushCreations();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    Engine::RendererOptions options;
    options.hidden = true;
    options.resizable = false;
    auto renderer = Engine::Renderer::Create(options);
    if (!renderer) return 1;
    int failures = 0;
    // The joystick is camera-relative: the view turns to the side only for the picture.
    auto side = [](Yard& y) {
        y.camera->yaw = Engine::Repeat(y.hero->GetTransform().EulerAngles().y - 90.0f, 360.0f);
        y.camera->pitch = 5.0f;
        y.camera->Snap();
    };
    auto shot = [&](Yard& y, const std::string& file) {
        renderer->Render(y.world);
        const std::string path = (out / file).string();
        if (renderer->ReadPixels().WritePng(path)) std::printf("wrote %s\n", path.c_str());
        else ++failures;
        renderer->Present();
    };
    {
        Yard y;
        Dress(y.world);
        for (int i = 0; i < 60; ++i) y.Frame(1.0f);
        y.Frame(1.0f, true);
        for (int i = 0; i < 150 && !y.locomotion->Grounded(); ++i) y.Frame(1.0f);
        std::printf("landing: y %.3f, speed %.2f m/s\n", y.Position().y, y.Speed());
        side(y);
        shot(y, "landing.png");
    }
    {
        Yard y(Vec3(0.0f, 0.0f, KerbStart - 10.0f));
        Dress(y.world);
        for (int i = 0; i < 600 && y.Position().z < KerbStart + 0.05f; ++i) y.Frame(1.0f);
        std::printf("kerb: y %.3f, speed %.2f m/s\n", y.Position().y, y.Speed());
        side(y);
        shot(y, "kerb.png");
    }
    for (float gap : {0.35f, 1.45f, 8.0f}) {
        Yard y(Vec3(0.0f, 0.0f, WallZ + gap));
        Dress(y.world);
        for (int i = 0; i < 60; ++i) y.Frame(0.0f, false, 1.0f / 60.0f);
        std::printf("wall %.2f m: camera %.2f m from the focus, hero opacity %.2f\n", gap, y.camera->FocusDistance(),
                    y.camera->TargetOpacity());
        char name[32];
        std::snprintf(name, sizeof name, "wall-%g.png", gap);
        shot(y, name);
    }
    return failures == 0 ? 0 : 1;
}
