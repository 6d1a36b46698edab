// The hero in the real city, played with fingers on the on-screen controls only: the stick walks him
// where the camera looks, the jump button lifts him, the view pad turns the camera.
#include "content/ContentRegistry.h"
#include "content/characters/HeroTemplate.h"
#include "content/city/CitySceneBuilder.h"
#include "content/controls/TouchLayout.h"

#include "game/core/Tags.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/OnScreenControls.h"
#include "engine/input/TouchControls.h"
#include "engine/platform/SceneLoader.h"
#include "engine/platform/SceneRegistry.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// Members are built in declaration order, so world must stay above kit and ui, which are
// references obtained from it. hero and camera stay null when the scene lacks their tags, so a
// test asserts the ones it depends on.
struct TouchCity {
    Engine::World world{5};
    Engine::TouchControls& kit = Engine::TouchControls::Of(world);
    Engine::UiSystem& ui = Engine::UiSystem::Of(world);
    Engine::GameObject* hero = nullptr;
    Engine::GameObject* camera = nullptr;

    TouchCity() {
        // The kit and the UI get the same pixel size: Centre reads points from the UI, and the
        // tests hand them to the kit as finger positions.
        kit.SetScreen(1280, 720, 160.0f);
        ui.SetScreenSize({1280.0f, 720.0f});
        Content::RegisterAllContent(world);
        Engine::SceneLoader::Of(world).LoadScene(Content::City::CitySceneName);
        hero = world.FindWithTag(App::Tags::Player);
        camera = world.FindWithTag(App::Tags::MainCamera);
        Frames(30);  // settle on the ground; the widgets take their places
    }
    // One step at 60 Hz. The feed runs after the kit opens the frame and before the controls
    // update and the world ticks, so a touch is in place for the game logic of the same frame.
    void Frame(const std::function<void()>& feed = {}) {
        kit.BeginFrame();
        if (feed) feed();
        Engine::OnScreenControls::Of(world).Update();
        world.Tick(1.0f / 60.0f);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    glm::vec2 Centre(const char* name) {
        std::array<glm::vec2, 4> c{};
        Engine::GameObject* o = world.FindByName(name);
        EXPECT_TRUE(o && ui.ScreenCorners(*o, c)) << name;
        // Corners 0 and 2 lie on one diagonal, so their mean is the middle. After a failed lookup
        // the corners are still zero and the result is (0, 0), because EXPECT_TRUE reports without
        // stopping.
        return (c[0] + c[2]) * 0.5f;
    }
    Engine::Vec3 Flat(Engine::Vec3 v) const {
        v.y = 0.0f;
        const float len = glm::length(v);
        // A vector that points straight up or down has no heading. It gives zero here instead of a
        // division by a length near zero.
        return len > 1e-5f ? v / len : Engine::Vec3(0.0f);
    }
};

TEST(TouchPlay, StickWalksTheHeroWhereTheCameraLooksAndLetsHimStop) {
    TouchCity c;
    ASSERT_NE(c.hero, nullptr);
    ASSERT_NE(c.camera, nullptr);
    const Engine::Vec3 start = c.hero->GetTransform().Position();
    const Engine::Vec3 ahead = c.Flat(c.camera->GetTransform().Forward());
    const glm::vec2 stick = c.Centre(Content::Controls::JoystickName);
    c.Frame([&] { c.kit.TouchBegan(1, stick); });
    c.Frame([&] { c.kit.TouchMoved(1, stick + glm::vec2(0.0f, 200.0f)); });  // past the top of the rim
    // No more touch events are sent: finger 1 counts as held until TouchEnded.
    c.Frames(120);
    const Engine::Vec3 moved = c.hero->GetTransform().Position() - start;
    // The heading has length 1, so the dot product is the distance covered along it. 6 m in 120
    // frames is an average of 3 m/s.
    EXPECT_GT(glm::dot(moved, ahead), 6.0f) << "two seconds of a full push run him ahead";
    EXPECT_LT(std::abs(glm::dot(moved, c.Flat(c.camera->GetTransform().Right()))), 1.5f) << "straight ahead";
    c.Frame([&] { c.kit.TouchEnded(1, stick + glm::vec2(0.0f, 200.0f)); });
    c.Frames(60);
    const Engine::Vec3 stopped = c.hero->GetTransform().Position();
    c.Frames(30);
    EXPECT_LT(glm::length(c.hero->GetTransform().Position() - stopped), 0.05f) << "at rest once the finger lifts";
}

TEST(TouchPlay, JumpButtonLiftsTheHero) {
    TouchCity c;
    ASSERT_NE(c.hero, nullptr);
    const float ground = c.hero->GetTransform().Position().y;
    const glm::vec2 jump = c.Centre("JumpButton");
    // Press and release arrive in one frame, so even the shortest tap has to count as a jump.
    c.Frame([&] {
        c.kit.TouchBegan(1, jump);
        c.kit.TouchEnded(1, jump);
    });
    float highest = ground;
    for (int i = 0; i < 30; ++i) {
        c.Frame();
        highest = std::max(highest, c.hero->GetTransform().Position().y);
    }
    EXPECT_GT(highest, ground + 1.0f);
    c.Frames(150);
    EXPECT_NEAR(c.hero->GetTransform().Position().y, ground, 0.05f) << "lands again";
}

TEST(TouchPlay, SwipeOnTheViewPadTurnsTheCameraAndNotTheHero) {
    TouchCity c;
    ASSERT_NE(c.camera, nullptr);
    const Engine::Vec3 before = c.Flat(c.camera->GetTransform().Forward());
    const Engine::Vec3 heroAt = c.hero->GetTransform().Position();
    glm::vec2 at{900.0f, 560.0f};
    c.Frame([&] { c.kit.TouchBegan(1, at); });
    // Twenty steps of 12 pixels carry the finger from x = 900 to 1140, still inside the 1280 pixel
    // width.
    for (int i = 0; i < 20; ++i) {
        at.x += 12.0f;
        c.Frame([&] { c.kit.TouchMoved(1, at); });
    }
    c.Frame([&] { c.kit.TouchEnded(1, at); });
    c.Frames(10);
    const Engine::Vec3 after = c.Flat(c.camera->GetTransform().Forward());
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN,
    // hence the clamp.
    const float turned = glm::degrees(std::acos(std::clamp(glm::dot(before, after), -1.0f, 1.0f)));
    EXPECT_GT(turned, 10.0f) << "a swipe to the right turns the view";
    // acos gives the size of the turn but not its side. From (0, 0, 1) to (1, 0, 0) the cross
    // product has y = 1, which is a turn to the right.
    EXPECT_GT(glm::cross(before, after).y, 0.0f) << "to the right (positive yaw)";
    EXPECT_LT(glm::length(c.hero->GetTransform().Position() - heroAt), 0.05f) << "the hero stays put";
}

}  // namespace
