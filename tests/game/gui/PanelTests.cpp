/*
 * Tests which panel and shared elements are visible, how the time scale follows pausing and the
 * map, and what the options and the back key do. PanelScene builds a small copy of the panel tree,
 * and two fixtures use it: Panels builds it straight into the active scene, while MenuScene
 * registers it as a loadable scene so that tests can start the menu more than once. Tests then
 * call the panel manager, the pauser or the keyboard input and read the active panel, the time
 * scale and the stored preferences. The preference store is shared by the whole process, so both
 * fixtures empty it before and after each test.
 */
#include "game/gui/Buttons.h"
#include "game/gui/Panels.h"
#include "game/gui/PanelsManager.h"
#include "game/gui/Pauser.h"
#include "game/gui/SharedGui.h"

#include "game/player/CharacterMode.h"
#include "game/player/PlayerController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/TouchControls.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/SceneLoader.h"
#include "engine/platform/SceneRegistry.h"
#include "engine/render/RenderRegistry.h"
#include "engine/ui/Graphics.h"

#include <gtest/gtest.h>

#include <set>

using namespace Engine;
using App::GUI::PanelType;
using App::GUI::SharedGuiType;
namespace P = App::GUI::Panels;

namespace {

constexpr float Frame = 1.0f / 60.0f;

// Goes through the roots in order, taking each root itself before its descendants, and returns the
// first match. The result is null when nothing has the name, and callers here use it unchecked, so
// they must ask for names the scene really holds.
GameObject* Find(Scene& scene, std::string_view name) {
    for (GameObject* o : scene.RootObjects()) {
        if (o->Name() == name) return o;
        if (GameObject* d = o->FindDescendant(name)) return d;
    }
    return nullptr;
}

// A scene of panels as the city holds them: the eleven shared elements, the game, vehicle, map and
// pause panels and a basic panel that keeps the minimap.
struct PanelScene {
    App::GUI::SharedGui* shared = nullptr;
    App::GUI::PanelsManager* manager = nullptr;
    App::Util::Pauser* pauser = nullptr;
    // Filled in the order of SharedGuiType, so an element's index is its type's value.
    std::vector<GameObject*> elements;

    void Build(Scene& scene, PanelType defaultPanel = PanelType::Game) {
        GameObject& sharedRoot = scene.CreateObject("Shared");
        shared = &scene.CreateObject("SharedGui").AddComponent<App::GUI::SharedGui>();
        // The order must follow SharedGuiType and the length must match SharedGuiTypeCount,
        // because the loop below pairs slot i with type i. A swapped pair would put an element
        // named after one type into another type's field.
        Handle<GameObject>* slots[] = {&shared->vehicleButton, &shared->miniMap,      &shared->pauseButton,
                                       &shared->weaponInfo,    &shared->leftJoystick, &shared->crosshair,
                                       &shared->missionText,   &shared->flyButton,    &shared->switchGrenadeButton,
                                       &shared->grenadeButton, &shared->laserButton};
        for (int i = 0; i < App::GUI::SharedGuiTypeCount; ++i) {
            GameObject& o = scene.CreateObject(App::GUI::SharedGuiTypeName(static_cast<SharedGuiType>(i)), &sharedRoot);
            // Every element starts hidden, so one found visible later was shown by the code under
            // test.
            o.SetActive(false);
            *slots[i] = &o;
            elements.push_back(&o);
        }
        GameObject& root = scene.CreateObject("PanelRoot");
        scene.CreateObject("Game", &root).AddComponent<P::GamePanel>();
        scene.CreateObject("Vehicle", &root).AddComponent<P::VehiclePanel>();
        scene.CreateObject("Map", &root).AddComponent<P::MapPanel>();
        auto& pause = scene.CreateObject("Pause", &root).AddComponent<P::BasicPanel>();
        // Basic panels serve several roles and need their type set by hand; the game, vehicle and
        // map panels above are used with the type they already have.
        pause.panelType = PanelType::Pause;
        auto& menu = scene.CreateObject("MainMenu", &root).AddComponent<P::BasicPanel>();
        menu.panelType = PanelType::MainMenu;
        // Only this basic panel keeps shared elements. Pause and Options list none, so showing
        // them hides what the previous panel had on.
        menu.visibleSharedGuiTypes = {SharedGuiType::MiniMap, SharedGuiType::PauseButton};
        scene.CreateObject("Options", &root).AddComponent<P::BasicPanel>().panelType = PanelType::Options;
        // Stands outside PanelRoot, so its visibility can come only from the vehicle panel's
        // extraPanels list and not from a parent.
        GameObject& extra = scene.CreateObject("VehicleExtra");
        root.FindChild("Vehicle")->GetComponent<P::VehiclePanel>()->extraPanels.emplace_back(&extra);
        manager = &scene.CreateObject("PanelsManager").AddComponent<App::GUI::PanelsManager>();
        manager->roots.emplace_back(&root);
        manager->defaultPanelType = defaultPanel;
        // The manager and the shared elements point at each other, so both links are set, and both
        // before the first tick.
        manager->sharedGui = shared;
        shared->panelsManager = manager;
        pauser = &scene.CreateObject("Pauser").AddComponent<App::Util::Pauser>();
        pauser->panelsManager = manager;
    }

    std::set<std::string> Visible() const {
        std::set<std::string> out;
        // Reads each element's own flag, so an inactive parent would not hide it from this set.
        for (GameObject* o : elements)
            if (o->ActiveSelf()) out.insert(o->Name());
        return out;
    }
};

// The store is emptied before the scene is built, so nothing stored by another test is there when
// the components start. After the first tick the default panel, Game, is active.
struct Panels : ::testing::Test {
    void SetUp() override {
        PreferenceStore::Instance().DeleteAll();
        panels.Build(world.ActiveScene());
        world.Tick(Frame);
    }
    void TearDown() override { PreferenceStore::Instance().DeleteAll(); }
    World world;
    PanelScene panels;
};

}  // namespace

// The rows run one after another on the same scene, so their order is part of the test. The first
// row brings up the pause button, and the later ones expect it to remain even where the panel does
// not list it. Game comes again last to show that everything returns after a request for a panel
// that does not exist.
TEST_F(Panels, EachSwitchLeavesOnePanelAndOnlyTheElementsItKeeps) {
    const std::set<std::string> game = {"MiniMap",   "PauseButton", "WeaponInfo",          "LeftJoystick",
                                        "Crosshair", "MissionText", "SwitchGrenadeButton", "GrenadeButton"};
    struct Case {
        PanelType type;
        PanelType active;
        std::set<std::string> visible;  // the pause button stays once shown
    };
    const Case cases[] = {
        {PanelType::Game, PanelType::Game, game},
        {PanelType::Vehicle, PanelType::Vehicle, {"MiniMap", "PauseButton", "MissionText", "VehicleButton"}},
        {PanelType::Map, PanelType::Map, {"PauseButton"}},
        {PanelType::MainMenu, PanelType::MainMenu, {"MiniMap", "PauseButton"}},
        {PanelType::Pause, PanelType::Pause, {"PauseButton"}},
        {PanelType::GunShop, PanelType::Unknown, {"PauseButton"}},  // no such panel: everything hidden
        {PanelType::Unknown, PanelType::Unknown, {"PauseButton"}},
        {PanelType::Game, PanelType::Game, game},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(App::GUI::PanelTypeName(c.type));
        panels.manager->ShowPanel(c.type);
        world.Tick(Frame);
        EXPECT_EQ(panels.manager->ActivePanelType(), c.active);
        // For the Unknown row the active type is Unknown too, yet the comparison must be false: no
        // panel is active, so nothing matches.
        EXPECT_EQ(panels.manager->CompareActivePanel(c.type), c.active != PanelType::Unknown);
        int shown = 0;
        // Counts active panels directly instead of relying on the manager's record, which would
        // not notice an old panel left switched on.
        for (const auto& p : panels.manager->AllPanels()) shown += p.Get()->Owner().ActiveSelf() ? 1 : 0;
        EXPECT_EQ(shown, c.active == PanelType::Unknown ? 0 : 1);
        std::set<std::string> visible = panels.Visible();
        // Removed from both sets, so the comparison does not depend on whether a vehicle is near.
        visible.erase("VehicleButton");  // the game panel shows it only near a vehicle
        std::set<std::string> expected = c.visible;
        expected.erase("VehicleButton");
        EXPECT_EQ(visible, expected);
        EXPECT_EQ(Find(world.ActiveScene(), "VehicleExtra")->ActiveSelf(), c.active == PanelType::Vehicle);
    }
    EXPECT_TRUE(panels.manager->HasPanel(PanelType::Map));
    EXPECT_FALSE(panels.manager->HasPanel(PanelType::GunShop));
}

// Follows the time scale through map, pause, resume and game. Both the map and the pauser write
// the same scale, so whichever writes last wins, and the checks fix that order.
TEST_F(Panels, MapRunsSlowlyAndPausingFromItKeepsThePauseScale) {
    panels.manager->ShowPanel(PanelType::Map);
    EXPECT_FLOAT_EQ(world.GetTime().TimeScale(), P::MapPanel::MapTimeScale);
    panels.pauser->Pause();  // hides the map, whose disable puts the scale back to 1 first
    EXPECT_FLOAT_EQ(world.GetTime().TimeScale(), App::Util::Pauser::PauseTimeScale);
    EXPECT_TRUE(panels.manager->CompareActivePanel(PanelType::Pause));
    // Pause is already the active panel here. If it were remembered as the one to return to,
    // Resume would lead back to the pause screen.
    panels.pauser->Pause();  // a second pause keeps the map to come back to
    panels.pauser->Resume();
    EXPECT_TRUE(panels.manager->CompareActivePanel(PanelType::Map));
    // Any reset to normal speed in Resume has to come before the map is shown again, or the map's
    // slow scale would be lost.
    EXPECT_FLOAT_EQ(world.GetTime().TimeScale(), P::MapPanel::MapTimeScale);
    panels.manager->ShowPanel(PanelType::Game);
    EXPECT_FLOAT_EQ(world.GetTime().TimeScale(), 1.0f);
    // The remembered panel was shown once: a later resume (a revive) leaves the current panel alone.
    panels.manager->ShowPanel(PanelType::Vehicle);
    panels.pauser->Resume();
    EXPECT_TRUE(panels.manager->CompareActivePanel(PanelType::Vehicle));
}

// After the end Pause must touch neither the panel nor the scale. Resume ignores endGame: the flag
// is still set when it brings the scale from 0 back to 1.
TEST_F(Panels, PauseAfterTheEndChangesNothingButResumeStillWorks) {
    panels.pauser->endGame = true;
    panels.pauser->Pause();
    EXPECT_TRUE(panels.manager->CompareActivePanel(PanelType::Game));
    EXPECT_FLOAT_EQ(world.GetTime().TimeScale(), 1.0f);
    world.GetTime().SetTimeScale(0.0f);  // the end screen's
    panels.pauser->Resume();
    EXPECT_FLOAT_EQ(world.GetTime().TimeScale(), 1.0f);
}

// The same key toggles: the first press pauses, the second resumes. Press and release each get
// their own input frame and tick, so the second round is a new press and not a key still held.
TEST_F(Panels, EscapePausesAndResumesTheCity) {
    TouchControls& kit = TouchControls::Of(world);
    for (PanelType expected : {PanelType::Pause, PanelType::Game}) {
        kit.BeginFrame();
        kit.SetKey(Key::Escape, true, InputSource::KeyboardMouse);
        world.Tick(Frame);
        kit.BeginFrame();
        kit.SetKey(Key::Escape, false, InputSource::KeyboardMouse);
        world.Tick(Frame);
        EXPECT_EQ(panels.manager->ActivePanelType(), expected);
    }
    EXPECT_FLOAT_EQ(world.GetTime().TimeScale(), 1.0f);
}

// The button's object name picks the quality, and the detail factor is 1 + quality / 2: 0, 1 and 2
// give 1.0, 1.5 and 2.0. Matching is case-sensitive, so "High" does not count as "high" and ends
// up with the low values.
TEST_F(Panels, DensityButtonsStoreTheQualityAndSetTheDetailFactor) {
    struct Case {
        const char* name;
        int quality;
        const char* status;
        float factor;
    };
    GameObject& statusObject = world.CreateObject("status");
    panels.shared->status = &statusObject.AddComponent<Label>();
    for (const Case& c :
         {Case{"medium", 1, "Medium Cars & Humans (MEDIUM)", 1.5f}, Case{"high", 2, "Many Cars & Humans (HIGH)", 2.0f},
          Case{"low", 0, "Less Cars & Humans (LOW)", 1.0f}, Case{"High", 0, "Less Cars & Humans (LOW)", 1.0f}}) {
        SCOPED_TRACE(c.name);
        GameObject& button = world.CreateObject(c.name);
        panels.shared->Options(button);
        // The fallback of -1 is no valid quality, so a missing entry cannot pass for a stored one.
        EXPECT_EQ(PreferenceStore::Instance().GetInt(App::GUI::QualityKey, -1), c.quality);
        EXPECT_EQ(panels.shared->status.Get()->text, c.status);
        EXPECT_FLOAT_EQ(RenderRegistry::Of(world).lodBias, c.factor);
    }
}

// ---- the menu scene ----

namespace {

struct MenuScene : ::testing::Test {
    void SetUp() override {
        PreferenceStore::Instance().DeleteAll();
        // The callback runs on every load and reads panelCount and subWindowOpen at that moment,
        // so a test sets them before calling Start. It captures this, which is why TearDown has to
        // unregister it before the fixture goes away.
        SceneRegistry::Register(App::GUI::MenuSceneName, 901, [this](Scene& s) {
            // A second load builds new objects. Without this reset, elements would grow to 22
            // entries, half of them pointers from the earlier load.
            panels = PanelScene{};
            panels.Build(s, PanelType::MainMenu);
            GameObject& mainMenu = *Find(s, "MainMenu");
            panels.shared->MenuPanel = &mainMenu;
            for (int i = 0; i < panelCount; ++i) {
                GameObject& o = s.CreateObject("MenuPart" + std::to_string(i));
                // Entry 5 plays the sub-window, whose active state the back key looks at. With
                // fewer than six parts there is no such entry.
                if (i == 5) o.SetActive(subWindowOpen);
                panels.shared->Panels.emplace_back(&o);
            }
        });
    }
    void TearDown() override {
        SceneRegistry::Unregister(App::GUI::MenuSceneName);
        PreferenceStore::Instance().DeleteAll();
    }
    void Start() {
        // A fatal assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(SceneLoader::Of(world).LoadScene(App::GUI::MenuSceneName));
        world.Tick(Frame);
    }
    // Plays one full key press over two frames and reports whether quitting has been requested.
    // The flag is not cleared here, so a test has to check for false before the press that is
    // meant to set it.
    bool PressEscape() {
        TouchControls& kit = TouchControls::Of(world);
        kit.BeginFrame();
        kit.SetKey(Key::Escape, true, InputSource::KeyboardMouse);
        world.Tick(Frame);
        kit.BeginFrame();
        kit.SetKey(Key::Escape, false, InputSource::KeyboardMouse);
        world.Tick(Frame);
        return RenderRegistry::Of(world).quitRequested;
    }
    World world;
    PanelScene panels;
    int panelCount = 6;
    bool subWindowOpen = false;
};

}  // namespace

// The empty store marks the first start, which writes the defaults and opens Options in place of
// the default panel. The second start finds values and must keep them. The detail factor follows
// the stored quality both times: 1 gives 1.5, then 2 gives 2.0.
TEST_F(MenuScene, FirstStartStoresTheDefaultsAndOpensTheOptionsLaterStartsOverwriteNothing) {
    Start();
    PreferenceStore& store = PreferenceStore::Instance();
    EXPECT_FLOAT_EQ(store.GetFloat(App::GUI::SoundVolumeKey, -1.0f), 1.0f);
    EXPECT_FLOAT_EQ(store.GetFloat(App::GUI::MusicVolumeKey, -1.0f), 0.35f);
    EXPECT_EQ(store.GetInt(App::GUI::QualityKey, -1), 1);
    EXPECT_FLOAT_EQ(store.GetFloat(App::GUI::SightKey, -1.0f), 0.3f);
    EXPECT_TRUE(panels.manager->CompareActivePanel(PanelType::Options));
    EXPECT_FLOAT_EQ(RenderRegistry::Of(world).lodBias, 1.5f);

    store.SetFloat(App::GUI::SoundVolumeKey, 0.2f);
    store.SetInt(App::GUI::QualityKey, 2);
    store.SetFloat(App::GUI::SightKey, 0.8f);
    // Loads the scene again in the same world with the store left as it is, which is what a later
    // start of the game looks like.
    Start();
    EXPECT_FLOAT_EQ(store.GetFloat(App::GUI::SoundVolumeKey, -1.0f), 0.2f);
    EXPECT_EQ(store.GetInt(App::GUI::QualityKey, -1), 2);
    EXPECT_FLOAT_EQ(store.GetFloat(App::GUI::SightKey, -1.0f), 0.8f);
    EXPECT_TRUE(panels.manager->CompareActivePanel(PanelType::MainMenu));
    EXPECT_FLOAT_EQ(RenderRegistry::Of(world).lodBias, 2.0f);
}

// The first press only leads back to the main menu. The second, made from there, asks to quit.
TEST_F(MenuScene, BackKeyQuitsFromTheMainMenuOnly) {
    Start();
    panels.manager->ShowPanel(PanelType::Pause);  // another page of the menu: back goes to the main menu
    EXPECT_FALSE(PressEscape());
    EXPECT_TRUE(panels.manager->CompareActivePanel(PanelType::MainMenu));
    EXPECT_TRUE(PressEscape());
}

TEST_F(MenuScene, BackKeyKeepsTheSubWindowAndAShortListNeverReadsPastItsEnd) {
    // Set before Start, because the scene reads it while being built.
    subWindowOpen = true;
    Start();
    EXPECT_FALSE(PressEscape());
    subWindowOpen = false;
    panelCount = 2;
    // With two parts the lookup of the sub-window must notice the short list and treat it as not
    // open, so the press quits as usual.
    Start();
    EXPECT_TRUE(PressEscape());
}

// PanelForHero takes no argument and finds the controller by itself; it only names a panel type
// and shows nothing. Bicycle and Helicopter are returned although this scene has no such panels,
// while Fly falls back to Game.
TEST_F(Panels, ClosingTheMapShowsThePanelOfTheHerosMode) {
    using App::Player::CharacterMode;
    LogCapture log;  // a bare controller misses the hero's parts
    auto& controller = world.CreateObject("hero").AddComponent<App::Player::PlayerController>();
    world.Tick(Frame);
    struct Case {
        CharacterMode mode;
        PanelType panel;
    };
    for (const Case& c :
         {Case{CharacterMode::Default, PanelType::Game}, Case{CharacterMode::Car, PanelType::Vehicle},
          Case{CharacterMode::Bike, PanelType::Vehicle}, Case{CharacterMode::Bicycle, PanelType::Bicycle},
          Case{CharacterMode::Gyroboard, PanelType::Bicycle}, Case{CharacterMode::Helicopter, PanelType::Helicopter},
          Case{CharacterMode::Fly, PanelType::Game},  // no flight panel in this scene
          Case{CharacterMode::Gun, PanelType::Game}}) {
        SCOPED_TRACE(App::Player::CharacterModeName(c.mode));
        // The mode is written straight into the controller and read back without a tick, so no
        // frame can change it in between.
        controller.runningMode = c.mode;
        EXPECT_EQ(App::GUI::ExitMapButton::PanelForHero(), c.panel);
    }
}
