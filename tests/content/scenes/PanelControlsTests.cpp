// The on-screen buttons each panel of the running city shows, and the throw button worked by a finger.
#include "content/ContentRegistry.h"
#include "content/city/CitySceneBuilder.h"
#include "content/controls/TouchLayout.h"

#include "game/core/Tags.h"
#include "game/economy/GunSaveEntity.h"
#include "game/economy/PlayerSaveEntity.h"
#include "game/economy/SaveEntities.h"
#include "game/gui/PanelsManager.h"
#include "game/player/GrenadeThrowController.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/OnScreenControls.h"
#include "engine/input/TouchControls.h"
#include "engine/platform/SceneLoader.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

using App::GUI::PanelType;

// A loaded city with direct pointers to the parts these tests work with. They point to objects
// that live in the world and stay null if a lookup finds nothing. Give needs save to be set.
struct City {
    Engine::World world{3};
    Engine::TouchControls& kit = Engine::TouchControls::Of(world);
    Engine::UiSystem& ui = Engine::UiSystem::Of(world);
    App::GUI::PanelsManager* panels = nullptr;
    App::Player::GrenadeThrowController* grenades = nullptr;
    App::SaveSystem::PlayerSaveEntity* save = nullptr;

    City() {
        Engine::OnScreenControls::Of(world).SetInUse(true);
        kit.SetScreen(1280, 720, 160.0f);
        ui.SetScreenSize({1280.0f, 720.0f});
        Content::RegisterAllContent(world);
        Engine::SceneLoader::Of(world).LoadScene(Content::City::CitySceneName);
        panels = world.FindObjectOfType<App::GUI::PanelsManager>();
        if (Engine::GameObject* hero = world.FindWithTag(App::Tags::Player))
            grenades = hero->GetComponent<App::Player::GrenadeThrowController>();
        if (auto* saves = world.FindObjectOfType<App::SaveSystem::SaveEntities>()) save = &saves->PlayerSave();
        // Twenty frames let the freshly loaded scene start up before a test looks at buttons or
        // sends touches.
        Frames(20);
    }
    // The feed stands in for the player's fingers or a script. It has to come after BeginFrame and
    // before the update, so its input belongs to the frame that is then ticked.
    void Frame(const std::function<void()>& feed = {}) {
        kit.BeginFrame();
        if (feed) feed();
        Engine::OnScreenControls::Of(world).Update();
        world.Tick(1.0f / 60.0f);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Sets the stock to this number and does not add to it, so a case can also take the grenades
    // away with 0.
    void Give(App::GunType type, int count) {
        App::SaveSystem::GunSaveEntity* e = save->GetGunSave(type);
        e->ammo = count;
        e->Save(true);
    }
    // The names come as one string joined by commas. Comparing it whole catches a button too many,
    // one missing and a changed order alike.
    std::string Shown() { return Content::Controls::ShownButtons(world.ActiveScene()); }
};

}  // namespace

TEST(PanelControls, EachPanelShowsOnlyItsOwnButtons) {
    City city;
    ASSERT_NE(city.panels, nullptr);
    ASSERT_NE(city.grenades, nullptr);
    const std::string onFoot = "AttackButton,JumpButton,kick,FlyButton,SwitchWeaponButton,oci";
    const std::string onFootArmed =
        "AttackButton,JumpButton,kick,GrenadeButton,SwitchGrenadeButton,FlyButton,SwitchWeaponButton,oci";
    struct Case {
        PanelType panel;
        bool throwable;  // a grenade in hand
        std::string shown;
    };
    // The pedals and the steering show on the car's panel while the hero sits at the wheel; they are woken
    // as a seat does.
    for (const char* name : {"VehicleForwardButton", "VehicleBackButton", "SteerLeftButton", "SteerRightButton"})
        city.kit.SetButtonVisible(name, true);
    // The cases share one city and run in this order, so each starts from the panel before it. The
    // last two return to the Game panel after the others and must find its buttons again, armed
    // and unarmed.
    const Case cases[] = {
        {PanelType::Game, false, onFoot},
        {PanelType::Game, true, onFootArmed},
        // In/Out: only near a car
        {PanelType::Vehicle, true, "VehicleForwardButton,VehicleBackButton,SteerLeftButton,SteerRightButton"},
        {PanelType::Map, true, ""},
        {PanelType::Pause, true, ""},
        {PanelType::Dead, true, ""},
        {PanelType::Busted, true, ""},
        {PanelType::GunShop, true, ""},
        {PanelType::Flying, true, "FlyButton,FlyDownButton,FlyUpButton,oci"},
        {PanelType::Game, true, onFootArmed},
        {PanelType::Game, false, onFoot},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << App::GUI::PanelTypeName(c.panel) << (c.throwable ? " armed" : ""));
        // Stock and hand are separate: two grenades in stock are taken in hand by the running
        // game, while an empty stock needs the hand cleared on the next line.
        city.Give(App::GunType::Grenade, c.throwable ? 2 : 0);
        if (!c.throwable) city.grenades->gunType = App::GunType::Unknown;  // as the inventory's switch does
        city.panels->ShowPanel(c.panel);
        // The buttons follow the panel and the grenades as frames run, so the result is read after
        // two of them and not straight after ShowPanel.
        city.Frames(2);
        EXPECT_EQ(city.panels->ActivePanelType(), c.panel);
        EXPECT_EQ(city.Shown(), c.shown);
    }
}

TEST(PanelControls, AFingerOnTheThrowButtonThrowsTheGrenadeInHand) {
    City city;
    ASSERT_NE(city.grenades, nullptr);
    Engine::GameObject* canvas = city.world.FindByName(Content::Controls::CanvasName);
    // Without a canvas the button stays null as well, so the one assertion below covers both
    // lookups.
    Engine::GameObject* button = canvas ? canvas->FindChild("GrenadeButton") : nullptr;
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->ActiveInHierarchy()) << "nothing to throw: no button";
    city.Give(App::GunType::Grenade, 3);
    city.Frames(2);
    ASSERT_TRUE(button->ActiveInHierarchy()) << "the grenades given are taken in hand";
    EXPECT_EQ(city.grenades->gunType, App::GunType::Grenade);

    std::array<glm::vec2, 4> corners{};
    ASSERT_TRUE(city.ui.ScreenCorners(*button, corners));
    const glm::vec2 centre = (corners[0] + corners[2]) * 0.5f;
    // The finger goes down in one frame and up in the next, so the button is seen held for a whole
    // frame before it is let go.
    city.Frame([&] { city.kit.TouchBegan(1, centre); });
    city.Frame([&] { city.kit.TouchEnded(1, centre); });
    EXPECT_TRUE(city.grenades->Running()) << "the throw has begun";
    city.Frames(45);  // past the release, half a second into the throw
    EXPECT_FALSE(city.grenades->Running());
    // Three were given and one throw uses one, which leaves 2. A throw counted twice would leave
    // 1.
    EXPECT_EQ(city.save->GetGunSave(App::GunType::Grenade)->ammo, 2);
    Engine::GameObject* thrown = city.grenades->LastThrown();
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(thrown->TemplatePath(), "Weapons/Grenade");
    const Engine::Vec3 hero = city.world.FindWithTag(App::Tags::Player)->GetTransform().Position();
    const Engine::Vec3 from = thrown->GetTransform().Position();
    // Ten frames are a sixth of a second. Covering more than 0.5 m in that time means more than 3
    // m/s.
    city.Frames(10);
    const Engine::Vec3 to = thrown->GetTransform().Position();
    EXPECT_GT(glm::length(to - from), 0.5f) << "it flies";
    // Both distances are measured from the same stored position of the hero, so the difference
    // comes from the grenade's flight alone.
    EXPECT_GT(glm::length(to - hero), glm::length(from - hero)) << "away from the hero";
}

TEST(PanelControls, AtTheWheelFingersOnGasAndLeftDriveTheCarRoundToTheLeft) {
    City city;
    Engine::GameObject* hero = city.world.FindWithTag(App::Tags::Player);
    ASSERT_NE(hero, nullptr);
    // To the car parked beside the start and in, as the player does with the stick and In/Out.
    city.kit.SetAxis("VerticalJoystick", 1.0f, Engine::InputSource::Script);
    // A little over one second of walking brings him to the car. The distance depends on his speed
    // and on where the car stands, so this number has to change with either of them.
    city.Frames(65);
    city.kit.SetAxis("VerticalJoystick", 0.0f, Engine::InputSource::Script);
    // The stick is back at zero and he gets a moment to come to rest before the button is pressed.
    city.Frames(10);
    // Down for one frame and up in the next makes a single press. Holding it longer would be a
    // different input.
    city.Frame([&] { city.kit.SetButton("VehicleButton", true, Engine::InputSource::Script); });
    city.Frame([&] { city.kit.SetButton("VehicleButton", false, Engine::InputSource::Script); });
    // More than five seconds, enough for the whole entry to play until the vehicle panel comes up.
    // The assertion after it stops the test if he did not get in.
    city.Frames(320);
    ASSERT_EQ(city.panels->ActivePanelType(), PanelType::Vehicle);
    // Here VehicleButton is in the list, unlike in the panel test, because he now has a car to get
    // out of.
    EXPECT_EQ(city.Shown(), "VehicleButton,VehicleForwardButton,VehicleBackButton,SteerLeftButton,SteerRightButton");
    // Looked up only now, after the entry has finished.
    Engine::GameObject* car = city.world.FindByName("stolen");
    ASSERT_NE(car, nullptr);

    Engine::GameObject* canvas = city.world.FindByName(Content::Controls::CanvasName);
    auto centre = [&](const char* name) {
        std::array<glm::vec2, 4> c{};
        Engine::GameObject* o = canvas->FindChild(name);
        EXPECT_TRUE(o && city.ui.ScreenCorners(*o, c)) << name;
        return (c[0] + c[2]) * 0.5f;
    };
    const glm::vec2 gas = centre("VehicleForwardButton"), left = centre("SteerLeftButton");
    const Engine::Vec3 before = car->GetTransform().Forward();
    // Two fingers land in the same frame under different ids. Each holds its own button until the
    // same id is lifted, so gas and steering work together.
    city.Frame([&] {
        city.kit.TouchBegan(1, gas);
        city.kit.TouchBegan(2, left);
    });
    EXPECT_TRUE(city.kit.GetButton("VehicleForwardButton"));
    EXPECT_TRUE(city.kit.GetButton("SteerLeftButton"));
    // Both fingers stay down for 2.5 seconds without further events, long enough for the car to
    // pick up speed and come round.
    city.Frames(150);
    city.Frame([&] {
        city.kit.TouchEnded(1, gas);
        city.kit.TouchEnded(2, left);
    });
    const Engine::Vec3 after = car->GetTransform().Forward();
    // atan2 gives a signed angle, so the side needs no separate check. From (0, 0, 1) to (-1, 0,
    // 0) the cross product has y = -1 and the dot product is 0, which makes -90 degrees. The range
    // ends at 180, so a left turn beyond half a circle would come out positive.
    const float turned = glm::degrees(std::atan2(glm::cross(before, after).y, glm::dot(before, after)));
    EXPECT_LT(turned, -15.0f) << "round to the left (negative yaw)";
}
