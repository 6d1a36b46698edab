// sc_controls_shot OUT_DIR [WIDTH HEIGHT]: the city with the hero and the on-screen controls, drawn into
// OUT_DIR/controls-idle.png (as the game starts), controls-touch.png (stick pushed, jump and attack held)
// and controls-all.png (every button shown, the later modes' too). A developer tool; needs a GL 3.3
// context, e.g. SDL_VIDEODRIVER=offscreen.
#include "content/ContentRegistry.h"
#include "content/characters/HeroTemplate.h"
#include "content/city/CitySceneBuilder.h"
#include "content/controls/TouchLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/OnScreenControls.h"
#include "engine/input/TouchControls.h"
#include "engine/platform/SceneLoader.h"
#include "engine/platform/SceneRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

// Runs one world through three states and saves a picture of each. It returns 2 for bad arguments,
// 1 if the renderer, the scene or a picture fails, and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: %s OUT_DIR [WIDTH HEIGHT]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    Engine::RendererOptions options;
    options.hidden = true;
    options.resizable = false;
    // atoi gives 0 for text that is not a number, so such an argument is turned away by the
    // minimum size check below.
    options.width = argc == 4 ? std::atoi(argv[2]) : 1280;
    options.height = argc == 4 ? std::atoi(argv[3]) : 720;
    if (options.width < 64 || options.height < 64) {
        std::fprintf(stderr, "width and height must be at least 64\n");
        return 2;
    }
    auto renderer = Engine::Renderer::Create(options);
    if (!renderer) return 1;
    // From here on the size the renderer reports is used, not the one asked for, so layout and
    // picture agree if they differ.
    const int w = renderer->Width(), h = renderer->Height();

    Engine::World world(1);
    Content::RegisterAllContent(world);
    Engine::TouchControls& kit = Engine::TouchControls::Of(world);
    Engine::UiSystem& ui = Engine::UiSystem::Of(world);
    // The kit and the interface must be given the same size, because touch positions are taken
    // from the interface's corners and fed to the kit.
    kit.SetScreen(w, h, 160.0f);
    ui.SetScreenSize(Engine::Vec2(static_cast<float>(w), static_cast<float>(h)));
    if (!Engine::SceneLoader::Of(world).LoadScene(Content::City::CitySceneName)) return 1;

    // Feeds touches after BeginFrame and before the widgets update, so they count for this frame.
    // An empty function is allowed and means a frame without input.
    auto frame = [&](const std::function<void()>& feed) {
        kit.BeginFrame();
        if (feed) feed();
        Engine::OnScreenControls::Of(world).Update();
        world.Tick(1.0f / 60.0f);
    };
    // Corners 0 and 2 are opposite, so their mean is the middle. For a name that is not found the
    // array stays zero and the result is (0, 0).
    auto centreOf = [&](const char* name) {
        std::array<Engine::Vec2, 4> c{};
        Engine::GameObject* o = world.FindByName(name);
        if (o) ui.ScreenCorners(*o, c);
        return (c[0] + c[2]) * 0.5f;
    };
    int failures = 0;
    // Draws the interface over the world and saves the result. The pixels are read before Present,
    // since the back buffer's content is not guaranteed after a swap. A failed write is counted
    // and the later pictures are still attempted.
    auto shot = [&](const char* file) {
        const Engine::UiDrawList list = ui.BuildDrawList();
        renderer->Overlay().AddUiDrawList(list, ui.GetFont(), static_cast<float>(h));
        renderer->Render(world);
        const std::string path = (out / file).string();
        if (renderer->ReadPixels().WritePng(path))
            std::printf("wrote %s (%zu UI quads)\n", path.c_str(), list.quads.size());
        else ++failures;
        renderer->Present();
    };

    // Thirty frames of 1/60 s give the scene half a second before the first picture.
    for (int i = 0; i < 30; ++i) frame({});
    shot("controls-idle.png");
    {
        // What the layout costs the interface each frame (for information; budgets live in bench/).
        const auto t0 = std::chrono::steady_clock::now();
        size_t quads = 0;
        for (int i = 0; i < 200; ++i) quads += ui.BuildDrawList().quads.size();
        const auto t1 = std::chrono::steady_clock::now();
        // Both figures are averages over the 200 builds: total time and total quads are each
        // divided by 200.
        std::printf("UI layout and draw list: %.3f ms per frame (%zu quads)\n",
                    std::chrono::duration<double, std::milli>(t1 - t0).count() / 200.0, quads / 200);
    }

    const Engine::Vec2 stick = centreOf(Content::Controls::JoystickName);
    const Engine::Vec2 jump = centreOf("JumpButton");
    const Engine::Vec2 attack = centreOf("AttackButton");
    frame([&] {
        kit.TouchBegan(1, stick);
        kit.TouchBegan(2, jump);
        kit.TouchBegan(3, attack);
    });
    // Offsets are written for a screen 720 high; at 1440 the scale is 2 and the push of (60, 70)
    // becomes (120, 140).
    const float scale = static_cast<float>(h) / 720.0f;
    // The push comes one frame after the touch began, and no finger is lifted before the picture,
    // so the stick and both buttons are drawn as held.
    frame([&] { kit.TouchMoved(1, stick + Engine::Vec2(60.0f, 70.0f) * scale); });
    shot("controls-touch.png");
    // Lifts the three fingers so that nothing is drawn as held in the last picture.
    frame([&] {
        kit.TouchEnded(1, stick);
        kit.TouchEnded(2, jump);
        kit.TouchEnded(3, attack);
    });

    for (const Content::Controls::ButtonLayout& b : Content::Controls::ActionButtons())
        kit.SetButtonVisible(b.name, true);
    frame({});
    frame({});
    shot("controls-all.png");
    return failures == 0 ? 0 : 1;
}
