// The HUD in the running city at the screen sizes the game meets: every element on screen, clear of the
// touch controls and of each other, at 16:9, a phone's 20:9, 4K and 4:3.
#include "content/ContentRegistry.h"
#include "content/city/CitySceneBuilder.h"
#include "content/controls/TouchLayout.h"

#include "game/gui/PanelsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/OnScreenControls.h"
#include "engine/input/TouchControls.h"
#include "engine/platform/SceneLoader.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Box {
    glm::vec2 min{0.0f}, max{0.0f};
    bool Overlaps(const Box& o) const {
        // The comparisons are strict, so boxes that merely share an edge do not overlap: one
        // ending at x = 100 and one starting at x = 100 are clear of each other.
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

struct City {
    Engine::World world{1};
    Engine::UiSystem& ui = Engine::UiSystem::Of(world);
    Engine::TouchControls& kit = Engine::TouchControls::Of(world);
    bool loaded = false;

    City() {
        // Switched on before the scene loads, so the controls already count as in use when its
        // objects come up.
        Engine::OnScreenControls::Of(world).SetInUse(true);
        Content::RegisterAllContent(world);
        loaded = Engine::SceneLoader::Of(world).LoadScene(Content::City::CitySceneName);
    }
    void Screen(glm::ivec2 size) {
        kit.SetScreen(size.x, size.y, 160.0f);
        ui.SetScreenSize(glm::vec2(size));
        // The new size takes effect through running frames. The second one gives anything placed
        // from the first frame's results a chance to settle before boxes are read.
        for (int i = 0; i < 2; ++i) {
            kit.BeginFrame();
            Engine::OnScreenControls::Of(world).Update();
            world.Tick(1.0f / 60.0f);
        }
    }
    Box ScreenBox(const std::string& name) {
        Engine::GameObject* o = world.FindByName(name);
        std::array<glm::vec2, 4> c{};
        // A missing, inactive or unplaced element is recorded as a failure, but the test goes on
        // with an empty box. One bad element therefore does not hide the results of the others.
        if (!o || !o->ActiveInHierarchy() || !ui.ScreenCorners(*o, c)) {
            ADD_FAILURE() << name << " is not on screen";
            return {};
        }
        // Taking the smaller and the larger of two opposite corners gives a proper box whichever
        // corner the UI lists first.
        return {glm::min(c[0], c[2]), glm::max(c[0], c[2])};
    }
};

}  // namespace

TEST(HudLayout, EveryElementIsOnScreenAndClearOfTheTouchControlsShownWithIt) {
    City city;
    ASSERT_TRUE(city.loaded);
    auto* panels = city.world.FindObjectOfType<App::GUI::PanelsManager>();
    ASSERT_NE(panels, nullptr);
    using App::GUI::PanelType;
    const glm::ivec2 screens[] = {{1280, 720}, {2400, 1080}, {3840, 2160}, {1024, 768}};
    const struct {
        PanelType panel;
        std::vector<const char*> hud;
    } panelCases[] = {
        {PanelType::Game,
         {"MiniMap", "WeaponInfo", "Money", "FloatingMessages", "HealthBar", "ArmorBar", "WantedStars"}},
        {PanelType::Vehicle,
         {"MiniMap", "Money", "FloatingMessages", "HealthBar", "ArmorBar", "WantedStars", "CarDashboard"}},
        {PanelType::Flying, {"MiniMap", "WeaponInfo", "Money", "FloatingMessages", "HealthBar", "WantedStars"}},
    };
    // Every button a mode may bring up is woken, so that each is checked where it would stand.
    for (const Content::Controls::ButtonLayout& b : Content::Controls::ActionButtons())
        city.kit.SetButtonVisible(b.name, true);
    // One city serves all twelve pairs of screen and panel, so the scene loads once. The trace
    // names the pair, without which a failure could not be placed.
    for (glm::ivec2 screen : screens)
        for (const auto& p : panelCases) {
            SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y << " " << App::GUI::PanelTypeName(p.panel));
            // The panel is chosen before Screen, whose two frames then lay out this panel at the
            // new size.
            panels->ShowPanel(p.panel);
            city.Screen(screen);
            std::vector<std::pair<std::string, Box>> controls;
            // Controls differ from panel to panel, so one that is absent or inactive is skipped
            // here. HUD elements get no such leniency, since ScreenBox reports them.
            auto control = [&](const std::string& name) {
                Engine::GameObject* o = city.world.FindByName(name);
                if (o && o->ActiveInHierarchy()) controls.emplace_back(name, city.ScreenBox(name));
            };
            control(Content::Controls::JoystickName);
            control("PauseButton");
            // The test does not require the chest, but while it shows, the HUD has to keep clear
            // of it.
            control("Treasure");  // the reward chest beside the minimap, while it is there
            for (const Content::Controls::ButtonLayout& b : Content::Controls::ActionButtons()) control(b.name);

            std::vector<std::pair<std::string, Box>> hud;
            for (const char* name : p.hud) hud.emplace_back(name, city.ScreenBox(name));
            // The box is stretched upwards to cover the whole rise, so later checks see the space
            // the messages pass through and not just where they start. The layout is 720 units
            // high, so 15 units are 22.5 pixels on a 1080 screen and 45 on a 2160 one.
            for (auto& [name, box] : hud)
                if (name == "FloatingMessages")  // they rise 15 units over their 1.5 s
                    box.max.y += 15.0f * static_cast<float>(screen.y) / 720.0f;

            for (size_t i = 0; i < hud.size(); ++i) {
                const auto& [name, box] = hud[i];
                EXPECT_GE(box.min.x, 0.0f) << name;
                EXPECT_GE(box.min.y, 0.0f) << name;
                EXPECT_LE(box.max.x, static_cast<float>(screen.x)) << name;
                EXPECT_LE(box.max.y, static_cast<float>(screen.y)) << name;
                // An empty box could pass the edge checks and overlap nothing, so a real width is
                // required as well.
                EXPECT_GT(box.max.x - box.min.x, 0.0f) << name;
                for (const auto& [other, c] : controls) EXPECT_FALSE(box.Overlaps(c)) << name << " covers " << other;
                // Starting at i + 1 takes each pair once and never compares an element with
                // itself.
                for (size_t j = i + 1; j < hud.size(); ++j)
                    EXPECT_FALSE(box.Overlaps(hud[j].second)) << name << " and " << hud[j].first;
            }
        }
}
