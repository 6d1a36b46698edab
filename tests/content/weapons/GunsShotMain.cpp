// sc_guns_shot OUT_DIR: guns in the playable city drawn into PNGs: aim.png (the Pistol drawn, the
// crosshair on a target dummy 8 m away), muzzle_flash.png (the frame after a shot), hit.png (the impact
// on the dummy a few frames later) and explosion.png (an Rpg rocket's blast on a parked car). A developer
// tool; needs a GL 3.3 context, e.g. SDL_VIDEODRIVER=offscreen.
#include "content/ContentRegistry.h"
#include "content/city/CitySceneBuilder.h"

#include "game/core/Tags.h"
#include "game/economy/SaveCommands.h"
#include "game/gui/SimpleFollowCamera.h"
#include "game/player/PlayerCommands.h"
#include "game/player/WeaponInventory.h"

#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/OnScreenControls.h"
#include "engine/input/TouchControls.h"
#include "engine/platform/SceneLoader.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"

#include <cstdio>
#include <filesystem>
#include <string>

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
    options.width = 1280;
    options.height = 720;
    auto renderer = Engine::Renderer::Create(options);
    if (!renderer) return 1;

    Engine::World world{5};
    Engine::TouchControls& kit = Engine::TouchControls::Of(world);
    kit.SetScreen(1280, 720, 160.0f);
    Engine::UiSystem::Of(world).SetScreenSize({1280.0f, 720.0f});
    Engine::RegisterCoreConsoleCommands();
    App::Player::RegisterPlayerCommands();
    App::SaveSystem::RegisterSaveCommands();
    Content::RegisterAllContent(world);
    Engine::SceneLoader::Of(world).LoadScene(Content::City::CitySceneName);
    auto frame = [&] {
        kit.BeginFrame();
        Engine::OnScreenControls::Of(world).Update();
        world.Tick(1.0f / 60.0f);
    };
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) frame();
    };
    auto run = [&](const char* line) { Engine::Console::Execute(world, line, "sc_guns_shot"); };
    int failures = 0;
    Engine::UiSystem& ui = Engine::UiSystem::Of(world);
    auto shot = [&](const std::string& file) {
        const Engine::UiDrawList list = ui.BuildDrawList();
        renderer->Overlay().AddUiDrawList(list, ui.GetFont(), 720.0f);
        renderer->Render(world);
        const std::string path = (out / file).string();
        if (renderer->ReadPixels().WritePng(path)) std::printf("wrote %s\n", path.c_str());
        else ++failures;
        renderer->Present();
    };
    Engine::GameObject* hero = world.FindWithTag(App::Tags::Player);
    Engine::GameObject* camObject = world.FindWithTag(App::Tags::MainCamera);
    auto* camera = camObject ? camObject->GetComponent<App::GUI::SimpleFollowCamera>() : nullptr;
    auto* inventory = hero ? hero->GetComponent<App::Player::WeaponInventory>() : nullptr;
    if (!hero || !camera || !inventory) return 1;
    auto look = [&](float yaw) {
        camera->yaw = yaw;
        camera->pitch = 8.0f;
        camera->Snap();
    };

    run("give gun Pistol; give gun Rpg; teleport 0 0 -44 90; spawn Characters/TargetDummy 8 0 -44 270 dummy");
    frames(10);
    inventory->SwitchGun();  // the Pistol
    look(90.0f);
    frames(40);
    run("fire 8 1.2 -44");  // turns to the dummy: the Pistol drawn and aimed
    look(60.0f);
    frames(20);
    look(60.0f);
    frames(2);
    shot("aim.png");
    look(10.0f);  // from the side for the shots: the gun, the tracer and the dummy in one picture
    frames(2);
    run("fire dummy");
    frame();
    shot("muzzle_flash.png");
    look(60.0f);  // over the shoulder, the dummy beside the hero
    frames(14);
    look(60.0f);
    run("fire dummy");
    frames(2);
    shot("hit.png");

    run("spawn Props/ParkedCar 14 0 -40 0 car");
    inventory->SwitchGun();  // the Rpg
    frames(30);
    look(80.0f);
    run("fire car");
    for (int i = 0; i < 12; ++i) {
        frame();
        look(80.0f);
    }
    shot("explosion.png");
    return failures == 0 ? 0 : 1;
}
