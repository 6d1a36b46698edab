/*
 * Exercises the HUD in two ways. The formatting helpers are called directly with tables of inputs
 * and expected texts, colours and angles. The live components are put into small worlds, driven by
 * saves, events, pointer calls and ticks, and then read back through labels, messages and
 * transforms. Scene objects belong to their World, so the raw pointers and references kept here
 * last only as long as it does. The order matters in the live tests: stored values, tags and
 * references are set before the first tick, and later steps build on the state left by earlier
 * ones.
 */
#include "game/gui/CarDashboard.h"
#include "game/gui/CommonHud.h"
#include "game/gui/GlobalScoreText.h"
#include "game/gui/HudFormat.h"
#include "game/gui/MiniMap.h"
#include "game/gui/MoveMap.h"
#include "game/gui/Panels.h"
#include "game/gui/PlayerGunBar.h"
#include "game/gui/ProcentaSlider.h"
#include "game/gui/ZoomMapButton.h"

#include "game/core/Health.h"
#include "game/core/PlayerModel.h"
#include "game/core/ServiceLocator.h"
#include "game/core/Tags.h"
#include "game/economy/ConfigContainer.h"
#include "game/economy/GameConfigAsset.h"
#include "game/economy/PlayerSaveEntity.h"
#include "game/economy/SaveEntities.h"
#include "game/player/ItemsCollector.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/FloatingText.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;
using namespace App::GUI;

namespace {

// One step at 60 frames a second, in seconds. Tests that wait count in these steps: 95 of them are
// about 1.58 s.
constexpr float Frame = 1.0f / 60.0f;

}  // namespace

// Grouping works on the digits alone, so the minus sign never gets a comma after it: -1500 gives
// "-1,500". INT64_MIN is in the table because its magnitude does not fit in int64_t, so a
// formatter that simply negated the value would overflow.
TEST(HudFormat, ThousandsAreSeparatedByCommas) {
    const struct {
        int64_t value;
        const char* text;
    } cases[] = {{0, "0"},
                 {7, "7"},
                 {999, "999"},
                 {1000, "1,000"},
                 {12500, "12,500"},
                 {-1500, "-1,500"},
                 {100000, "100,000"},
                 {1234567, "1,234,567"},
                 {INT64_MIN, "-9,223,372,036,854,775,808"}};
    // The value is streamed into the failure text, since all rows share this one line.
    for (const auto& c : cases) EXPECT_EQ(FormatThousands(c.value), c.text) << c.value;
    // A fractional amount is rounded to a whole number, halves away from zero.
    EXPECT_EQ(FormatThousands(149.5), "150");
    // Rounding comes before grouping: 1499.4 becomes 1499 and then gets its comma.
    EXPECT_EQ(FormatThousands(1499.4), "1,499");
}

// MoneyMessage takes the old and the new sum and prints their difference: 1000 to 1250 is +250 in
// green, 3000 to 1500 is -1,500 in white. The minus stands before the dollar sign. Health amounts
// are rounded first, so 1499.6 reads as +1,500.
TEST(HudFormat, MessageTextsAndColours) {
    const struct {
        HudMessage message;
        const char* text;
        Color color;
    } cases[] = {
        {MoneyMessage(1000, 1250), "+$250", HudGreen},    // a mission reward
        {MoneyMessage(3000, 1500), "-$1,500", HudWhite},  // a purchase
        {MoneyMessage(0, 1000000), "+$1,000,000", HudGreen},
        {MoneyMessage(700, 700), "", HudWhite},  // unchanged: nothing
        {HealBoxMessage(150.0f), "+150 health", HudGreen},
        {HealBoxMessage(1499.6f), "+1,500 health", HudGreen},
        {ArmorMessage(), "+ armor", HudGreen},
        {WeaponMessage("火焰枪"), "火焰枪", HudGreen},
        {AmmoMessage(1200, "Minigun"), "+1,200 ammo Minigun", HudGreen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.message.text, c.text);
        // An empty text means there is nothing to show, so the colour listed in that row is a
        // filler and is not compared.
        if (*c.text) {
            EXPECT_EQ(c.message.color, c.color);
        }
    }
    EXPECT_EQ(MoneyText(12500), "12,500");  // the label carries no currency sign
}

// The last argument of GunBarText chooses the form: true puts a percent sign after the first
// number, false leaves the two plain numbers. TextFor must accept a null pointer and answers it
// with a fixed text.
TEST(HudFormat, GunBarForms) {
    EXPECT_EQ(GunBarText("火焰枪", 80, 200, true), "火焰枪 80%/200");
    EXPECT_EQ(GunBarText("Pistol", 7, 35, false), "Pistol 7/35");
    EXPECT_EQ(Player::PlayerGunBar::TextFor(nullptr), "脚");
}

// With automatic gears the speed has a say: gear 1 at 1.01 shows "1", at exactly 1.0 it shows "N",
// and gear 0 is "R" at speed 12 but "N" at rest. With manual gears the speed is not what decides:
// gear 2 at rest still shows "2", the neutral flag wins over the gear number, and -1 is printed as
// a number while 0 is the reverse gear.
TEST(HudFormat, GearLabels) {
    struct Case {
        int gear;
        float speed;
        bool automatic, neutral;
        const char* text;
        Color color;
    };
    const Case cases[] = {
        {3, 50.0f, true, false, "3", HudGreen}, {1, 1.01f, true, false, "1", HudGreen},
        {1, 1.0f, true, false, "N", HudWhite},  // not above 1: standing
        {0, 12.0f, true, false, "R", HudRed},   // reversing
        {-1, 5.0f, true, false, "R", HudRed},   {0, 0.0f, true, false, "N", HudWhite},
        {2, 40.0f, false, true, "N", HudWhite},  // manual, in neutral
        {2, 0.0f, false, false, "2", HudGreen}, {-1, 0.0f, false, false, "-1", HudGreen},
        {0, 10.0f, false, false, "R", HudRed},
    };
    for (const Case& c : cases) {
        // A fresh reading for each row, so no field carries over from the row before.
        DashboardReading r;
        r.currentGear = c.gear;
        r.vehicleSpeed = c.speed;
        r.automaticGear = c.automatic;
        r.neutralGear = c.neutral;
        const GearLabel g = GearText(r);
        SCOPED_TRACE(testing::Message() << c.gear << " at " << c.speed << (c.automatic ? " auto" : " manual"));
        EXPECT_EQ(g.text, c.text);
        EXPECT_EQ(g.color, c.color);
    }
}

// The needle rows fit angle = 175 - rpm / 20, held between -90 and 180. So 800 rpm gives 175 - 40
// = 135, 5300 reaches -90 exactly, and -200 would give 185 but stops at 180.
TEST(HudFormat, NeedleSpeedAndBoost) {
    const struct {
        float rpm, angle;
    } needles[] = {{0.0f, 175.0f},    {3500.0f, 0.0f},    {5300.0f, -90.0f}, {9000.0f, -90.0f},
                   {-200.0f, 180.0f}, {-5000.0f, 180.0f}, {800.0f, 135.0f}};
    for (const auto& n : needles) EXPECT_FLOAT_EQ(NeedleAngle(n.rpm), n.angle) << n.rpm;
    // The speed is cut towards zero, not rounded: 87.9 shows 87, and -3.7 shows -3 rather than -4.
    EXPECT_EQ(SpeedText(87.9f), "87");
    EXPECT_EQ(SpeedText(0.4f), "0");
    EXPECT_EQ(SpeedText(-3.7f), "-3");
    // Boost comes in as a percentage and leaves as a fraction for scaling.
    EXPECT_FLOAT_EQ(BoostScale(40.0f), 0.4f);
}

// The cursor shows only when the flat distance times 1.05 is strictly greater than the size's
// magnitude. For size 60 the edge is about 57.14. The 0.6 and 0.8 factors form a 3-4-5 triangle,
// so that row lies exactly on the edge whatever its height. With size 0 and distance 0 the strict
// comparison keeps the cursor hidden.
TEST(HudFormat, CursorEdgeRule) {
    // Size 60: the edge lies where |d| * 1.05 = 60.
    const float edge = 60.0f / 1.05f;
    struct Case {
        Vec3 d;
        float size;
        bool shown;
    };
    const Case cases[] = {
        {{edge, 0.0f, 0.0f}, 60.0f, false},  // exactly at the edge: hidden
        {{0.0f, 0.0f, edge * 1.001f}, 60.0f, true},
        {{0.0f, 0.0f, edge * 0.999f}, 60.0f, false},
        {{edge * 0.6f, 500.0f, edge * 0.8f}, 60.0f, false},  // height does not count
        {{0.0f, 0.0f, 100.0f}, -60.0f, true},                // a negative size counts by its magnitude
        {{0.0f, 0.0f, 0.0f}, 0.0f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TargetCursorShown(c.d, c.size), c.shown) << c.d.x << "," << c.d.z << " size " << c.size;
}

// The roll is the signed angle on the ground plane from the camera's forward to the target, in
// degrees, with y dropped from both. In the flattened row, forward becomes (0, 2) and the target
// (-3, 3) in x and z, which is 45 degrees to the left. If either vector has no length left after
// flattening, the roll is 0.
TEST(HudFormat, CursorRollSigns) {
    const Vec3 north{0.0f, 0.0f, 1.0f};
    struct Case {
        Vec3 forward, d;
        float roll;
    };
    const Case cases[] = {
        {north, {1.0f, 0.0f, 0.0f}, -90.0f},    // to the right: negative
        {north, {-1.0f, 0.0f, 0.0f}, 90.0f},    // to the left: positive
        {north, {0.0f, 0.0f, 5.0f}, 0.0f},      // straight ahead
        {north, {0.0f, 0.0f, -5.0f}, -180.0f},  // straight behind counts as the right-hand side
        {north, {1.0f, 0.0f, 1.0f}, -45.0f},
        {{0.0f, -1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 0.0f},    // a camera looking straight down: no direction
        {{0.0f, -0.5f, 2.0f}, {-3.0f, 7.0f, 3.0f}, 45.0f},  // both flattened first
        {north, {0.0f, 4.0f, 0.0f}, 0.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(TargetCursorRoll(c.forward, c.d), c.roll, 1e-3f) << c.d.x << "," << c.d.z;
}

// The product is rounded to a whole number with ties going to the even neighbour, so 0.5 gives 0
// while 1.5 and 2.5 both give 2. With a multiplier of 100, 0.125 is the tie 12.5 and reads 12,
// while 0.135 reads 14.
TEST(HudFormat, PercentRoundsHalvesToEven) {
    const struct {
        int32_t multiplier;
        float value;
        const char* text;
    } cases[] = {{1, 0.5f, "0 %"},      {1, 1.5f, "2 %"},      {1, 2.5f, "2 %"},    {1, 3.5f, "4 %"},
                 {100, 0.125f, "12 %"}, {100, 0.135f, "14 %"}, {100, 0.5f, "50 %"}, {100, 1.0f, "100 %"},
                 {100, 0.0f, "0 %"},    {1, -2.5f, "-2 %"},    {1, 2.6f, "3 %"},    {10, 0.05f, "0 %"}};
    for (const auto& c : cases) EXPECT_EQ(PercentText(c.multiplier, c.value), c.text) << c.multiplier << "*" << c.value;

    World world;
    // The label and the percent component share one object; the component is handed no label and
    // writes to this one.
    auto& label = world.CreateObject("Percent").AddComponent<Label>();
    auto& percent = label.Owner().AddComponent<ProcentaSlider>();
    world.Tick(Frame);
    // With a multiplier of 100 this is 35.5, a tie that goes up to the even 36.
    percent.SetSliderValue(0.355f);
    EXPECT_EQ(label.text, "36 %");
    // The new multiplier counts from the next value set: 1 * 0.5 is a tie and goes down to 0.
    percent.multipleCoof = 1;
    percent.SetSliderValue(0.5f);
    EXPECT_EQ(label.text, "0 %");

    // Bound to a slider: its changes, and a value set on it without notice, show by the next frame.
    percent.multipleCoof = 100;
    auto& slider = world.CreateObject("Volume").AddComponent<Slider>();
    percent.Bind(slider);
    EXPECT_EQ(label.text, "0 %");
    // No tick lies between this and the check, so the text has to change within the SetValue call
    // itself.
    slider.SetValue(0.35f);
    EXPECT_EQ(label.text, "35 %");
    slider.SetValueWithoutNotify(1.0f);
    world.Tick(Frame);
    EXPECT_EQ(label.text, "100 %");
}

namespace {

// The player's save and the two money displays, in a scene of their own.
struct MoneyScene {
    World world;
    PreferenceStore store;
    // The three pointers below refer to components owned by the world; the constructor fills them.
    App::SaveSystem::SaveEntities* saves = nullptr;
    FloatingText* floating = nullptr;
    Label* money = nullptr;

    // Order counts here: the stored sum is in place before the save component exists, and that
    // component gets its store before the first tick, so the displays start from storedMoney.
    explicit MoneyScene(int storedMoney) {
        // This key has to match the one the player's save loads its score from; otherwise the
        // scene would not start with the wanted sum.
        store.SetInt("SaveRoot>playerSave|Param:score", storedMoney);
        world.CreateObject("Config").AddComponent<App::ConfigContainer>().gameConfig =
            std::make_shared<App::GameConfigAsset>();
        saves = &world.CreateObject("Saves").AddComponent<App::SaveSystem::SaveEntities>();
        // Points the saves at this scene's own store, which keeps the money of one test out of the
        // others.
        saves->store = &store;
        GameObject& messages = world.CreateObject("Messages");
        // CommonHud is given no hudText in this scene, yet its messages land in this FloatingText,
        // which is added to the same object before it.
        floating = &messages.AddComponent<FloatingText>();
        messages.AddComponent<CommonHud>();
        GameObject& label = world.CreateObject("Money");
        money = &label.AddComponent<Label>();
        label.AddComponent<GlobalScoreText>();
        world.Tick(Frame);
    }
    App::SaveSystem::PlayerSaveEntity& Player() { return saves->PlayerSave(); }
    // Copies the texts in list order, oldest first, so back() in the tests is the newest message.
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& m : floating->Messages()) out.push_back(m.text);
        return out;
    }
};

}  // namespace

// Each message is the difference from the previous save, not from the starting sum: 3000 to 1500
// gives -$1,500, then 1500 to 1750 gives +$250. Changing the score alone shows nothing until Save
// runs, and both displays update inside that call, without a tick.
TEST(CommonHud, EverySaveOfThePlayerShowsTheMoneyChange) {
    MoneyScene s(3000);
    EXPECT_EQ(s.money->text, "3,000");
    s.Player().score -= 1500;  // a purchase
    s.Player().Save(true);
    ASSERT_EQ(s.Texts(), std::vector<std::string>{"-$1,500"});
    EXPECT_EQ(s.floating->Messages().back().color, HudWhite);
    EXPECT_FLOAT_EQ(s.floating->Messages().back().stayTime, 1.5f);
    EXPECT_EQ(s.money->text, "1,500");
    s.Player().Save(true);  // unchanged: nothing new
    EXPECT_EQ(s.Texts().size(), 1u);
    s.Player().score += 250;  // a reward
    // The flag passed to Save makes no difference to the displays: false announces the change just
    // as true did above.
    s.Player().Save(false);
    ASSERT_EQ(s.Texts(), (std::vector<std::string>{"-$1,500", "+$250"}));
    EXPECT_EQ(s.floating->Messages().back().color, HudGreen);
    EXPECT_EQ(s.money->text, "1,750");
    // The money label is written only on a save.
    s.Player().score = 99;
    s.world.Tick(Frame);
    EXPECT_EQ(s.money->text, "1,750");
    // Messages go after their 1.5 s of real time.
    for (int i = 0; i < 95; ++i) s.world.Tick(Frame);
    // One tick above plus the 95 in the loop make 96 / 60 = 1.6 s, just past the 1.5 s stay time.
    EXPECT_TRUE(s.Texts().empty());
}

// While the label's object is inactive a save must leave its text alone, so "10" stays. Activating
// it has to fetch the current sum at once, because the missed save is not announced again.
TEST(CommonHud, MoneyLabelStopsListeningWhileDisabled) {
    MoneyScene s(10);
    s.money->Owner().SetActive(false);
    s.Player().score = 5000;
    s.Player().Save(true);
    EXPECT_EQ(s.money->text, "10");
    s.money->Owner().SetActive(true);  // enabling writes the money again
    EXPECT_EQ(s.money->text, "5,000");
}

namespace {

struct MapScene {
    World world;
    GameObject* hero = nullptr;
    GameObject* camera = nullptr;
    GameObject* view = nullptr;
    GameObject* cursor = nullptr;
    GameObject* markers[3] = {};
    Camera* miniCamera = nullptr;
    MiniMap* map = nullptr;

    MapScene() {
        // Tags are defined before the first SetTag call. MiniMap is handed neither hero nor
        // camera, so the tags are what marks them out.
        App::Tags::DefineAll();
        hero = &world.CreateObject("Hero");
        hero->SetTag(App::Tags::Player);
        camera = &world.CreateObject("Main Camera");
        camera->SetTag(App::Tags::MainCamera);
        GameObject& plane = world.CreateObject("MapPlane");
        plane.GetTransform().SetPosition({0.0f, 100.0f, 0.0f});
        view = &world.CreateObject("View");
        miniCamera = &world.CreateObject("MiniCamera", view).AddComponent<Camera>();
        miniCamera->orthographic = true;
        // At size 60 the edge cursor appears beyond about 57 m, which the distances in the tests
        // are chosen around: 200 m is outside, 40 m inside.
        miniCamera->orthographicSize = 60.0f;
        cursor = &world.CreateObject("Cursor");
        const char* names[3] = {"Taxi", "Fire", "Ambulance"};
        for (int i = 0; i < 3; ++i) {
            markers[i] = &world.CreateObject(names[i]);
            markers[i]->GetTransform().SetPosition({0.0f, 100.0f, 0.0f});
        }
        // The references are filled in before the tick below, so the map has all its parts in its
        // first frame.
        map = &world.CreateObject("MiniMap").AddComponent<MiniMap>();
        map->miniMapCamera = miniCamera;
        map->mapPlane = &plane;
        map->miniMapView = view;
        map->targetCursor = cursor;
        map->taxiTargetIcon = markers[0];
        map->fireTargetIcon = markers[1];
        map->ambulanceTargetIcon = markers[2];
        world.Tick(Frame);
    }
};

float Yaw(const GameObject& o) { return o.GetTransform().EulerAngles().y; }

}  // namespace

// Each input is chosen so a mix-up would show. The hero's yaw of 70 and height of 2 must not reach
// the view, and the camera's pitch of 15 must not tilt it: the view stays at 90 degrees, looking
// straight down, and takes only the yaw, 30 + 180 = 210.
TEST(MiniMap, FollowsTheHeroAndTurnsWithTheCamera) {
    MapScene s;
    EXPECT_FALSE(s.cursor->ActiveSelf()) << "hidden at creation";
    for (GameObject* m : s.markers) EXPECT_FALSE(m->ActiveSelf());
    s.hero->GetTransform().SetPositionAndRotation({30.0f, 2.0f, -40.0f}, EulerToQuat({0.0f, 70.0f, 0.0f}));
    s.camera->GetTransform().SetRotation(EulerToQuat({15.0f, 30.0f, 0.0f}));
    s.world.Tick(Frame);
    const Vec3 v = s.view->GetTransform().Position();
    EXPECT_NEAR(v.x, 30.0f, 1e-4f);
    EXPECT_NEAR(v.y, 110.0f, 1e-4f);  // 10 m above the map plane
    EXPECT_NEAR(v.z, -40.0f, 1e-4f);
    EXPECT_NEAR(Yaw(*s.view), 210.0f, 1e-2f);  // the camera's yaw + 180
    EXPECT_NEAR(s.view->GetTransform().EulerAngles().x, 90.0f, 1e-2f);
}

TEST(MiniMap, MarkerAndEdgeCursorFollowTheJob) {
    MapScene s;
    s.map->ActivateTargetCursor({200.0f, 3.0f, 0.0f}, TargetCursorType::Fire);
    EXPECT_EQ(s.map->ShownTarget(), TargetCursorType::Fire);
    // The marker moves inside the activating call, before any tick; the edge cursor is worked out
    // on the next frame.
    EXPECT_NEAR(s.markers[1]->GetTransform().Position().x, 200.0f, 1e-4f);
    EXPECT_NEAR(s.markers[1]->GetTransform().Position().y, 100.0f, 1e-4f) << "the marker keeps its own height";
    s.world.Tick(Frame);
    EXPECT_TRUE(s.cursor->ActiveSelf()) << "200 m away: outside the minimap";
    // The camera looks along +z, the target lies to its right.
    float roll = s.cursor->GetTransform().LocalEulerAngles().z;
    // Euler angles can come back as 270 instead of -90, so values above 180 are brought into the
    // signed range before comparing.
    EXPECT_NEAR(roll > 180.0f ? roll - 360.0f : roll, -90.0f, 1e-2f);
    // The hero walks up to it: inside the minimap, the cursor goes.
    s.hero->GetTransform().SetPosition({160.0f, 0.0f, 0.0f});
    // The distance is now 200 - 160 = 40, and 40 * 1.05 = 42 is below 60.
    s.world.Tick(Frame);
    EXPECT_FALSE(s.cursor->ActiveSelf());
    // Another job: the other marker goes, the new one shows (any other kind reads as a taxi).
    s.map->ActivateTargetCursor({0.0f, 0.0f, 0.0f}, TargetCursorType::None);
    // None means "nothing shown" when read back, so a request for it cannot be kept as such and
    // becomes Taxi.
    EXPECT_EQ(s.map->ShownTarget(), TargetCursorType::Taxi);
    EXPECT_FALSE(s.markers[1]->ActiveSelf());
    s.map->ActivateTargetCursor({0.0f, 0.0f, 0.0f}, TargetCursorType::Ambulance);
    EXPECT_EQ(s.map->ShownTarget(), TargetCursorType::Ambulance);
    s.map->DeactivateTargetCursor();
    EXPECT_EQ(s.map->ShownTarget(), TargetCursorType::None);
    EXPECT_FALSE(s.cursor->ActiveSelf());
    // No marker shown: the cursor is left alone.
    s.hero->GetTransform().SetPosition({-900.0f, 0.0f, 0.0f});
    s.world.Tick(Frame);
    EXPECT_FALSE(s.cursor->ActiveSelf());
}

// Steps are fed by hand with a tiny time, so each one moves the size by exactly 25 and the stops
// can be worked out in advance.
TEST(ZoomMapButton, ZoomsAtItsRateAndStopsAtTheLimits) {
    World world;
    GameObject& mapObject = world.CreateObject("Map");
    auto& camera = world.CreateObject("BigMapView").AddComponent<Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 160.0f;
    auto& panel = mapObject.AddComponent<Panels::MapPanel>();
    panel.bigMapView = &camera;
    auto& in = world.CreateObject("ZoomIn").AddComponent<ZoomMapButton>();
    // Positive makes the size smaller, which zooms in; the other button keeps the default and
    // makes it larger.
    in.positive = true;
    in.mapPanel = &panel;
    auto& out = world.CreateObject("ZoomOut").AddComponent<ZoomMapButton>();
    out.mapPanel = &panel;
    world.Tick(Frame);

    in.OnPointerDown({});
    EXPECT_TRUE(in.ButtonOn);
    EXPECT_TRUE(MoveMap::zoomOn);
    in.Step(0.0001f);  // 250000 * 0.0001 = 25 units
    EXPECT_NEAR(camera.orthographicSize, 135.0f, 1e-3f);
    // From 135 the size goes 110, 85, 60, so the third step crosses 80. The cap of 10 ends the
    // loop even if the button never lets go.
    for (int i = 0; i < 10 && in.ButtonOn; ++i) in.Step(0.0001f);
    EXPECT_FALSE(in.ButtonOn) << "stopped at the near limit";
    EXPECT_FALSE(MoveMap::zoomOn);
    EXPECT_LE(camera.orthographicSize, 80.0f);
    EXPECT_GT(camera.orthographicSize, 80.0f - 25.0f) << "overshoots by at most one step";

    out.OnPointerDown({});
    // From 60 it takes 38 steps of 25 to pass 1000, ending at 1010, well within the cap of 100.
    for (int i = 0; i < 100 && out.ButtonOn; ++i) out.Step(0.0001f);
    EXPECT_FALSE(out.ButtonOn);
    EXPECT_GE(camera.orthographicSize, 1000.0f);
    EXPECT_LT(camera.orthographicSize, 1025.0f);

    out.OnPointerDown({});
    // Release clears both flags without a step in between. zoomOn is static and shared by all the
    // buttons, so it must not be left set.
    out.OnPointerUp({});
    EXPECT_FALSE(out.ButtonOn);
    EXPECT_FALSE(MoveMap::zoomOn);
}

// The HUD listens to one collector at a time. Events are invoked directly on the collectors
// instead of acting out real pick-ups.
TEST(CommonHud, PickUpsOfTheCurrentHeroOnlyAfterASwitch) {
    LogCapture log;  // bare heroes lack most of the model's parts
    App::Tags::DefineAll();
    World world;
    auto makeHero = [&](const char* name) {
        GameObject& hero = world.CreateObject(name);
        hero.AddComponent<App::Util::Health>();
        return &hero.AddComponent<App::Player::ItemsCollector>();
    };
    App::Player::ItemsCollector* first = makeHero("First");
    // The tag goes on before the HUD is made, so there is a tagged hero to attach to.
    first->Owner().SetTag(App::Tags::Player);
    // A HUD made after the hero attaches to his collector.
    GameObject& messages = world.CreateObject("Messages2");
    auto& floating = messages.AddComponent<FloatingText>();
    messages.AddComponent<CommonHud>().hudText = &floating;
    world.Tick(Frame);
    auto texts = [&] {
        std::vector<std::string> out;
        for (const auto& m : floating.Messages()) out.push_back(m.text);
        return out;
    };
    first->OnCollectHealBox.Invoke(150.0f);
    first->OnCollectArmor.Invoke();
    ASSERT_EQ(texts(), (std::vector<std::string>{"+150 health", "+ armor"}));
    EXPECT_EQ(floating.Messages().front().color, HudGreen);

    // The character is switched: the previous hero's pick-ups no longer show, the new one's do.
    App::Player::ItemsCollector* second = makeHero("Second");
    world.Tick(Frame);
    // No tick follows, so the HUD has to move its subscriptions within this call. The second hero
    // never gets the Player tag: it is SetPlayer that decides whose pick-ups count.
    App::ServiceLocator::GetPlayerModel()->SetPlayer(&second->Owner());
    first->OnCollectArmor.Invoke();
    EXPECT_EQ(texts().size(), 2u);
    second->OnCollectHealBox.Invoke(37.6f);
    EXPECT_EQ(texts().back(), "+38 health");
}
