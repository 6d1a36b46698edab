// sc_fight_shot OUT_DIR: the hero's fists and rope in the test yard (HeroYard.h) drawn into PNGs:
// punch.png (a punch at a dummy at its impact frame, from the side), kick.png (a kick at a car-sized
// block at its impact frame, from the side) and rope.png (the hero in flight on the rope towards the
// yard's wall). A developer tool; needs a GL 3.3 context, e.g. SDL_VIDEODRIVER=offscreen.
#include "HeroYard.h"

#include "content/characters/CharacterDef.h"

#include "game/core/Health.h"
#include "game/player/RopeController.h"

#include "engine/audio/PlaceholderClips.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

#include <cstdio>
#include <filesystem>
#include <string>

using namespace HeroYard;

namespace {

// Counts the punch and kick messages that reach the object it sits on. The loops in main read
// these counts after every step, so the simulation halts on the very step a blow lands and the
// pose of that moment is what gets drawn.
struct Impacts : Engine::Component {
    int punches = 0, kicks = 0;
    void OnMessage(std::string_view name, const Engine::MessageValue&) override {
        if (name == "OnPunch") ++punches;
        if (name == "OnKick") ++kicks;
    }
};

// Gives the yard's named objects a visible box and adds a sun. A name that isn't found in the
// world is skipped without an error, so the picture would simply lack that object.
void Dress(Engine::World& world) {
    auto paint = [&](const char* name, Engine::Vec3 size, Engine::Vec4 colour) {
        Engine::GameObject* o = world.FindByName(name);
        if (!o) return;
        auto& r = o->AddComponent<Engine::MeshRenderer>(Engine::PrimitiveType::Box, Engine::Material::Colored(colour));
        // The renderer's own scale sizes the box; the object's transform stays as it is.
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

// Runs one simulation step of 1/60 s. Both buttons are written every time, so passing true on
// successive calls holds a button down and passing false releases it. The input has to be set
// before the world ticks, or the step would run on the previous state.
void Tick(Yard& y, bool attack, bool kick) {
    y.kit->BeginFrame();
    y.kit->SetButton("AttackButton", attack, Engine::InputSource::Script);
    y.kit->SetButton("kick", kick, Engine::InputSource::Script);
    y.world.Tick(1.0f / 60.0f);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    Engine::RegisterPlaceholderClips();
    Engine::RendererOptions options;
    options.hidden = true;
    options.resizable = false;
    auto renderer = Engine::Renderer::Create(options);
    if (!renderer) return 1;
    int failures = 0;
    // Turns the camera a quarter circle off the hero's heading: a hero at 0 degrees gives -90,
    // which Repeat wraps to 270. No tick follows before the picture is drawn, so Snap has to put
    // the camera in place at once.
    auto side = [](Yard& y) {
        y.camera->yaw = Engine::Repeat(y.hero->GetTransform().EulerAngles().y - 90.0f, 360.0f);
        y.camera->pitch = 5.0f;
        y.camera->Snap();
    };
    auto shot = [&](Yard& y, const std::string& file) {
        renderer->Render(y.world);
        const std::string path = (out / file).string();
        // The pixels are read before Present, because the back buffer's content is undefined after
        // a swap. A failed write is only counted, so the remaining pictures are still attempted.
        if (renderer->ReadPixels().WritePng(path)) std::printf("wrote %s\n", path.c_str());
        else ++failures;
        renderer->Present();
    };
    // Puts an enemy the given distance along the hero's forward direction. Its yaw is fixed at 180
    // degrees and doesn't follow the hero's. The returned health belongs to the yard's world and
    // must not be used after the yard is gone.
    auto dummy = [](Yard& y, float ahead) {
        Engine::GameObject& d = y.world.CreateObject("Dummy");
        d.GetTransform().SetPositionAndRotation(y.Position() + y.hero->GetTransform().Forward() * ahead,
                                                Engine::EulerToQuat({0.0f, 180.0f, 0.0f}));
        Content::Characters::CharacterDef def;
        def.name = "Dummy";
        def.tag = App::Tags::Enemy;
        def.layer = App::Layers::Enemy;
        def.maxHealth = 1000.0f;
        def.colors.shirt = {0.85f, 0.55f, 0.1f, 1.0f};
        Content::Characters::BuildCharacterBody(d, def);
        return d.GetComponent<App::Util::Health>();
    };
    {
        Yard y(Vec3(0.0f, 0.0f, 5.0f));
        Dress(y.world);
        auto& impacts = y.hero->AddComponent<Impacts>();
        App::Util::Health* target = dummy(y, 0.8f);
        for (int i = 0; i < 20; ++i) Tick(y, false, false);
        // Holds attack until the first punch message, for at most 200 steps (about 3.3 s). If none
        // arrives, the picture is taken anyway.
        for (int i = 0; i < 200 && impacts.punches == 0; ++i) Tick(y, true, false);
        std::printf("punch: dummy health %.0f\n", target->GetCurrentHealthNumeric());
        side(y);
        shot(y, "punch.png");
    }
    {
        Yard y(Vec3(0.0f, 0.0f, 5.0f));
        Dress(y.world);
        auto& impacts = y.hero->AddComponent<Impacts>();
        Engine::GameObject& car = y.world.CreateObject("Car");
        car.SetTag(App::Tags::Vehicle);
        // Half the 1.3 m height is 0.65, so 0.66 leaves the block 1 cm clear of the ground. It is
        // 1.8 m deep, which puts its near face at 1.5 - 0.9 = 0.6 m from the hero.
        car.GetTransform().SetPosition(y.Position() + Vec3(0.0f, 0.66f, 1.5f));
        car.AddComponent<Engine::Rigidbody>().SetMass(1200.0f);
        auto& box = car.AddComponent<Engine::BoxCollider>();
        box.SetSize({4.2f, 1.3f, 1.8f});
        box.SetCenter({0.0f, 0.0f, 0.0f});
        auto& look = car.AddComponent<Engine::MeshRenderer>(Engine::PrimitiveType::Box,
                                                            Engine::Material::Colored(0.7f, 0.12f, 0.1f));
        // Must match the collider's size, or the foot would seem to stop short of the block or
        // sink into it.
        look.localScale = {4.2f, 1.3f, 1.8f};
        auto* health = &car.AddComponent<App::Util::Health>();
        health->maxHealth = 1000.0f;
        for (int i = 0; i < 20; ++i) Tick(y, false, false);
        for (int i = 0; i < 200 && impacts.kicks == 0; ++i) Tick(y, false, true);
        std::printf("kick: car health %.0f\n", health->GetCurrentHealthNumeric());
        side(y);
        shot(y, "kick.png");
    }
    {
        Yard y(Vec3(0.0f, 0.0f, 14.0f), 180.0f);
        Dress(y.world);
        for (int i = 0; i < 20; ++i) Tick(y, false, false);
        auto* rope = y.hero->GetComponent<App::Player::RopeController>();
        Engine::RaycastHit hit;
        // The ray starts 1.6 m above the hero's position and climbs 0.15 m for each metre towards
        // -z, so 10 m out it is at 3.1 m. The mask lets it hit climbable surfaces only.
        y.world.GetOrAddSystem<Engine::PhysicsWorld>().Raycast(y.Position() + Vec3(0.0f, 1.6f, 0.0f),
                                                               Vec3(0.0f, 0.15f, -1.0f), hit, 100.0f,
                                                               App::Layers::Mask(App::Layers::Climbable));
        if (rope && hit.collider) rope->Run(hit);
        // 18 steps are 0.3 s, counted from the rope's start.
        for (int i = 0; i < 18; ++i) Tick(y, false, false);
        std::printf("rope: running %d, %.1f m/s, %.1f m to go\n", rope && rope->Running(),
                    rope ? rope->CurrentSpeed() : 0.0f, rope ? rope->distance : 0.0f);
        side(y);
        shot(y, "rope.png");
    }
    // Only unwritten pictures make the exit code 1; a blow that never landed or a rope that never
    // ran shows just in the printed lines.
    return failures == 0 ? 0 : 1;
}
