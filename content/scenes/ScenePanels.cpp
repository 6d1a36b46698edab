/*
 * Builds the interface of two scenes, the city and the main menu, and registers the menu scene.
 * Both builders take the same path: a canvas, pages under one PanelRoot whose panel components
 * name their type, a SharedGui holding pointers to common widgets, a loading screen, and a
 * PanelsManager linked to the root and the SharedGui. Widgets are created first and the pointers
 * to them filled in afterwards, so the order of creation matters. The city builder picks up touch
 * buttons that must already stand in the scene, while the menu builder first builds the city as
 * its backdrop and places its camera from a marker in it.
 */
#include "content/scenes/ScenePanels.h"

#include "content/city/CitySceneBuilder.h"
#include "content/controls/TouchLayout.h"
#include "content/scenes/GuiBuild.h"
#include "content/scenes/HudBuild.h"
#include "content/scenes/PromptWndTemplate.h"

#include "game/core/Controls.h"
#include "game/core/Tags.h"
#include "game/economy/ConfigContainer.h"
#include "game/economy/SaveEntities.h"
#include "game/gui/Buttons.h"
#include "game/gui/ButtonsSwipeManager.h"
#include "game/gui/MoveMap.h"
#include "game/gui/MusicPlayer.h"
#include "game/gui/Panels.h"
#include "game/gui/PanelsManager.h"
#include "game/gui/Pauser.h"
#include "game/gui/ProcentaSlider.h"
#include "game/gui/SharedGui.h"
#include "game/gui/rewards/MoreBtn.h"
#include "game/gui/rewards/PauseAndShowNativeResult.h"
#include "game/gui/rewards/ReviveBtn.h"
#include "game/gui/rewards/RewardCoinBtn.h"
#include "game/gui/rewards/Treasure.h"
#include "game/missions/SceneLoadManager.h"
#include "game/population/Reklamaa.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/SceneRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiRect.h"

namespace Content::Scenes {

using App::GUI::PanelType;
using App::GUI::SharedGuiType;
using Engine::GameObject;
namespace P = App::GUI::Panels;

namespace {

// Pause, map and the other full-screen pages share this look: a shade with a title at the top.
GameObject& Page(Engine::Scene& scene, GameObject& root, const std::string& name, const std::string& title) {
    // The page has no panel component yet: the caller adds one, here through Basic, and without it
    // the page has no panel type.
    GameObject& page = Gui::Fill(scene, root, name);
    page.AddComponent<Engine::Image>().color = Gui::PanelShade;
    GameObject& t = Gui::Box(scene, page, "Title", {0.5f, 1.0f}, {0.0f, -80.0f}, {800.0f, 80.0f}, Engine::Color(0.0f));
    Gui::Text(scene, t, title, 54.0f);
    return page;
}

// Turns an existing object into a panel of the given type. With the default empty list the panel
// names no shared elements; the list is taken by value so that it can be moved into the component.
P::BasicPanel& Basic(GameObject& o, PanelType type, std::vector<SharedGuiType> visible = {}) {
    auto& p = o.AddComponent<P::BasicPanel>();
    p.panelType = type;
    p.visibleSharedGuiTypes = std::move(visible);
    return p;
}

// Gives null both when the scene has no touch canvas and when the canvas has no such child.
// Callers that fill extraPanels test for this first; the SharedGui fields take the null as it is.
GameObject* Control(GameObject* touchCanvas, std::string_view name) {
    return touchCanvas ? touchCanvas->FindChild(name) : nullptr;
}

const Engine::Color ChestColor{0.78f, 0.55f, 0.12f, 0.95f};
const Engine::Color BadgeColor{0.85f, 0.18f, 0.16f, 1.0f};

// A button that asks for a rewarded video carries the video badge in its corner.
GameObject& VideoButton(Engine::Scene& scene, GameObject& parent, const std::string& name, const std::string& label,
                        glm::vec2 anchor, glm::vec2 at, glm::vec2 size) {
    // The badge is a child of the button and so moves with it. The button itself is returned, not
    // the badge, because callers chain AddComponent on the result to give it its action.
    GameObject& b = Gui::ButtonBox(scene, parent, name, label, anchor, at, size);
    GameObject& badge = Gui::Box(scene, b, "VideoImg", {1.0f, 1.0f}, {-10.0f, 0.0f}, {76.0f, 34.0f}, BadgeColor);
    Gui::Text(scene, badge, "视频", 22.0f);
    return b;
}

// The death and arrest screens: a rewarded video brings the hero back; without one (refused, skipped,
// no ads on the device) the menu button is the way out. Built hidden, so that the native ad of a result
// screen is asked for only when the screen really opens.
void ResultPage(Engine::Scene& scene, GameObject& root, const std::string& name, const std::string& title,
                PanelType type, const std::string& hint, const std::string& revive) {
    // The dead and busted screens differ in name, texts and panel type alone, so a change here
    // reaches both. Neither lists shared elements, since Basic is called without any.
    GameObject& page = Page(scene, root, name, title);
    Basic(page, type);
    page.AddComponent<Kovra::PauseAndShowNativeResult>();
    GameObject& hintBox =
        Gui::Box(scene, page, "Hint", {0.5f, 0.5f}, {0.0f, 110.0f}, {800.0f, 60.0f}, Engine::Color(0.0f));
    Gui::Text(scene, hintBox, hint, 32.0f);
    VideoButton(scene, page, "ReviveBtn", revive, {0.5f, 0.5f}, {0.0f, 10.0f}, {380.0f, 90.0f})
        .AddComponent<Kovra::ReviveBtn>();
    Gui::ButtonBox(scene, page, "MenuSceneButton", "返回主菜单", {0.5f, 0.5f}, {0.0f, -100.0f}, {380.0f, 80.0f})
        .AddComponent<App::GUI::MenuSceneButton>();
    page.SetActive(false);
}

// The chest right of the minimap and the wanted stars beside it (clear of the store's native card at the
// left edge and of the mission text above): tap it until the bar passes 70 %, then a video pays 1000
// coins.
void TreasureChest(Engine::Scene& scene, GameObject& gamePanel) {
    GameObject& chest = Gui::Box(scene, gamePanel, Kovra::Treasure::ChestName, {0.0f, 1.0f}, {370.0f, -140.0f},
                                 {200.0f, 130.0f}, Engine::Color(0.0f));
    // The box is larger than the button in it (200 x 130 against 180 x 90). Its invisible image
    // must not take touches, or the strip around the button would block whatever lies beneath.
    chest.GetComponent<Engine::Image>()->raycastTarget = false;
    GameObject& open =
        Gui::ButtonBox(scene, chest, "OpenTreasure", "宝箱", {0.5f, 1.0f}, {0.0f, -45.0f}, {180.0f, 90.0f});
    open.GetComponent<Engine::Image>()->color = ChestColor;
    GameObject& bar = Gui::Box(scene, chest, "TreasureBar", {0.5f, 0.0f}, {0.0f, 14.0f}, {190.0f, 18.0f},
                               Engine::Color(0.1f, 0.1f, 0.12f, 0.85f));
    GameObject& handle = scene.CreateObject("TreasureHandle", &bar);
    auto& handleRect = handle.AddComponent<Engine::UiRect>();
    // Both anchors sit on the bar's left edge and span its full height, and the pivot is on the
    // left too. A width given in sizeDelta.x therefore grows the handle to the right: 0 is an
    // empty bar, 95 would fill half of the 190 wide one.
    handleRect.SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
    handleRect.pivot = {0.0f, 0.5f};
    handleRect.sizeDelta = {0.0f, 0.0f};
    handle.AddComponent<Engine::Image>().color = Engine::Color(1.0f, 0.82f, 0.2f, 1.0f);
    // The component sits on the outer box, and treasureGO points at that same box, so it stands
    // for button and bar together.
    auto& treasure = chest.AddComponent<Kovra::Treasure>();
    treasure.slider = bar.GetComponent<Engine::UiRect>();
    treasure.hander = &handleRect;
    treasure.open_ = open.GetComponent<Engine::Button>();
    treasure.treasureGO = &chest;
}

App::Levels::SceneLoadManager& Loader(Engine::Scene& scene, GameObject& canvas) {
    // LoadingScreen fills this pointer in, so it is read only after that call. The loader gets an
    // object of its own outside the canvas and keeps references to the screen and its bar.
    Engine::Slider* bar = nullptr;
    GameObject& screen = Gui::LoadingScreen(scene, canvas, bar);
    auto& loader = scene.CreateObject("SceneLoadManager").AddComponent<App::Levels::SceneLoadManager>();
    loader.loadingUI = bar;
    loader.LoadingGO = &screen;
    return loader;
}

}  // namespace

void BuildCityPanels(Engine::Scene& scene) {
    GameObject& canvas = Gui::Canvas(scene, "Panels", 1);
    // Stays null if no root object carries the touch canvas's name. The touch controls therefore
    // have to be built before this function runs; otherwise the panels are still made, but without
    // those buttons.
    GameObject* touch = nullptr;
    for (GameObject* o : scene.RootObjects())
        if (o->Name() == Controls::CanvasName) touch = o;

    // Shared elements of our own: the pause button, minimap (a tap opens the map), gun display,
    // crosshair and mission text; the rest are the touch controls' buttons.
    GameObject& shared = Gui::Fill(scene, canvas, "SharedGui");
    GameObject& pauseButton =
        Gui::ButtonBox(scene, shared, "PauseButton", "暂停", {1.0f, 1.0f}, {-80.0f, -50.0f}, {120.0f, 60.0f});
    pauseButton.AddComponent<App::GUI::PauseButton>();
    GameObject& miniMap = Hud::BuildMiniMapElement(scene, shared);
    GameObject& weaponInfo = Hud::BuildWeaponInfo(scene, shared);
    GameObject& crosshair =
        Gui::Box(scene, shared, "Crosshair", {0.5f, 0.5f}, {0.0f, 0.0f}, {40.0f, 40.0f}, Engine::Color(0.0f));
    // The box lies in the middle of the screen, where its image would otherwise take touches meant
    // for what is behind it.
    crosshair.GetComponent<Engine::Image>()->raycastTarget = false;
    crosshair.SetTag(App::Tags::CrossHair);  // the virtual target's ray goes through it
    Gui::Text(scene, crosshair, "+", 36.0f);
    GameObject& missionText =
        Gui::Box(scene, shared, "MissionText", {0.5f, 1.0f}, {0.0f, -40.0f}, {500.0f, 50.0f}, Engine::Color(0.0f));
    missionText.GetComponent<Engine::Image>()->raycastTarget = false;
    Gui::Text(scene, missionText, "", 30.0f);

    // The component references taken here and below are used until the end of the function and
    // stored as pointers, so they rely on components staying at their address while more objects
    // are created.
    auto& sharedGui = scene.CreateObject("SharedGuiService").AddComponent<App::GUI::SharedGui>();
    sharedGui.pauseButton = &pauseButton;
    sharedGui.miniMap = &miniMap;
    sharedGui.weaponInfo = &weaponInfo;
    sharedGui.crosshair = &crosshair;
    sharedGui.missionText = &missionText;
    // These six belong to the touch canvas and are looked up, not created. A missing one leaves
    // its field null.
    sharedGui.vehicleButton = Control(touch, App::Controls::VehicleButton);
    sharedGui.leftJoystick = Control(touch, Controls::JoystickName);
    sharedGui.flyButton = Control(touch, App::Controls::FlyButton);
    sharedGui.switchGrenadeButton = Control(touch, App::Controls::SwitchGrenadeButton);
    sharedGui.grenadeButton = Control(touch, App::Controls::GrenadeButton);
    sharedGui.laserButton = Control(touch, App::Controls::LaserEyes);

    GameObject& root = Gui::Fill(scene, canvas, "PanelRoot");
    // The on-foot action buttons come and go with the game panel (the pause menu and the map cover them).
    auto& gamePanel = Gui::Fill(scene, root, "GamePanel").AddComponent<P::GamePanel>();
    // The chest is a child of the game panel's object, so it is not part of the vehicle, bicycle,
    // helicopter or flying pages.
    TreasureChest(scene, gamePanel.Owner());
    for (std::string_view name : {App::Controls::AttackButton, App::Controls::JumpButton, App::Controls::Kick,
                                  App::Controls::RopeButton, App::Controls::SwitchWeaponButton})
        if (GameObject* o = Control(touch, name)) gamePanel.extraPanels.emplace_back(o);
    // Its own throw button, shown while a throwable is in hand (also the shared element of that name).
    gamePanel.grenadeButton = sharedGui.grenadeButton;
    GameObject& vehiclePage = Gui::Fill(scene, root, "VehiclePanel");
    auto& vehiclePanel = vehiclePage.AddComponent<P::VehiclePanel>();
    // The pedals and the steering come and go with the car's panel (the driver shows them while the hero
    // sits).
    for (std::string_view name : {App::Controls::VehicleForwardButton, App::Controls::VehicleBackButton,
                                  App::Controls::SteerLeftButton, App::Controls::SteerRightButton})
        if (GameObject* o = Control(touch, name)) vehiclePanel.extraPanels.emplace_back(o);
    // The bicycle and helicopter pages get no widgets of their own here; the loop further down
    // adds the HUD to both.
    auto& bicyclePanel = Gui::Fill(scene, root, "BicyclePanel").AddComponent<P::BicyclePanel>();
    auto& helicopterPanel = Gui::Fill(scene, root, "HelicopterPanel").AddComponent<P::HelicopterPanel>();
    // Flying has no panel class of its own: a BasicPanel with a list of shared elements is enough.
    // FlyUpButton and FlyDownButton are no shared elements, so they are attached as extras below.
    auto& flying = Basic(Gui::Fill(scene, root, "FlyingPanel"), PanelType::Flying,
                         {SharedGuiType::MiniMap, SharedGuiType::LeftJoystick, SharedGuiType::Crosshair,
                          SharedGuiType::FlyButton, SharedGuiType::LaserButton, SharedGuiType::WeaponInfo});
    for (const char* name : {"FlyUpButton", "FlyDownButton"})
        if (GameObject* o = Control(touch, name)) flying.extraPanels.emplace_back(o);

    // The map: a top-down camera over the city, dragged by the finger, drawn over the game camera.
    GameObject& mapView = scene.CreateObject("BigMapView");
    // Turned 90 degrees about x to look straight down from 400. The far plane of 800 reaches down
    // to height -400, well below the ground, and the map icons at 150 lie 250 beneath the camera.
    mapView.GetTransform().SetPositionAndRotation({0.0f, 400.0f, 0.0f}, Engine::EulerToQuat({90.0f, 0.0f, 0.0f}));
    auto& mapCamera = mapView.AddComponent<Engine::Camera>();
    mapCamera.orthographic = true;
    mapCamera.orthographicSize = 160.0f;
    mapCamera.farClipPlane = 800.0f;
    mapCamera.depth = 10.0f;
    // Not made with Page, whose shade would lie over the map. The page gets a clear image instead,
    // which still takes touches.
    GameObject& mapPage = Gui::Fill(scene, root, "MapPanel");
    auto& drag = mapPage.AddComponent<MoveMap>();
    mapPage.AddComponent<Engine::Image>().color = Engine::Color(0.0f);  // catches the finger over the whole map
    drag.bigMapView = &mapCamera;
    drag.miniMap = &miniMap;
    GameObject& mapTitle = Gui::Box(scene, mapPage, "Title", {0.5f, 1.0f}, {0.0f, -50.0f}, {400.0f, 60.0f},
                                    Engine::Color(0.0f, 0.0f, 0.0f, 0.5f));
    Gui::Text(scene, mapTitle, "城市地图", 40.0f);
    Gui::ButtonBox(scene, mapPage, "ExitMapButton", "返回", {0.0f, 1.0f}, {100.0f, -50.0f}, {160.0f, 60.0f})
        .AddComponent<App::GUI::ExitMapButton>();
    auto& mapPanel = mapPage.AddComponent<P::MapPanel>();
    // MoveMap and the panel must be given the same camera, or the finger would drag one view while
    // the panel works with another.
    mapPanel.moveMap = &drag;
    mapPanel.bigMapView = &mapCamera;
    // As an extra of the map panel the camera object is tied to it, in the same way as the pedals
    // are to the vehicle panel.
    mapPanel.extraPanels.emplace_back(&mapView);
    // Money, health, armour, stars and messages show with the panels in play.
    GameObject& hud = Hud::BuildHud(scene, {&canvas, &miniMap, &vehiclePage, &mapPage, &mapPanel});
    // One HUD object is shared by the five panels in play; map, pause, result and shop pages do
    // not list it. The element type is spelled out because the panels have different classes, from
    // which a braced list could not deduce a common one.
    for (P::AbstractPanel* p :
         std::initializer_list<P::AbstractPanel*>{&gamePanel, &vehiclePanel, &bicyclePanel, &helicopterPanel, &flying})
        p->extraPanels.emplace_back(&hud);

    // The four buttons are 80 high and step down by 100 (90, -10, -110, -210), which leaves gaps
    // of 20.
    GameObject& pause = Page(scene, root, "PausePanel", "游戏暂停");
    Basic(pause, PanelType::Pause);
    Gui::ButtonBox(scene, pause, "ResumeButton", "继续游戏", {0.5f, 0.5f}, {0.0f, 90.0f}, {360.0f, 80.0f})
        .AddComponent<App::GUI::ResumeButton>();
    Gui::ButtonBox(scene, pause, "MapButton", "查看地图", {0.5f, 0.5f}, {0.0f, -10.0f}, {360.0f, 80.0f})
        .AddComponent<App::GUI::ShowMapButton>();
    Gui::ButtonBox(scene, pause, "MenuSceneButton", "返回主菜单", {0.5f, 0.5f}, {0.0f, -110.0f}, {360.0f, 80.0f})
        .AddComponent<App::GUI::MenuSceneButton>();
    VideoButton(scene, pause, "RewardCoinBtn", "免费金币", {0.5f, 0.5f}, {0.0f, -210.0f}, {360.0f, 80.0f})
        .AddComponent<Kovra::RewardCoinBtn>();

    ResultPage(scene, root, "DeadPanel", "你已阵亡", PanelType::Dead, "观看一段视频，在医院复活", "观看视频复活");
    ResultPage(scene, root, "BustedPanel", "你被捕了", PanelType::Busted, "观看一段视频，从警察局出来", "观看视频出狱");
    // Of these three pages the gun shop alone lists a shared element, the gun display.
    Basic(Page(scene, root, "GunShopPanel", "枪械商店"), PanelType::GunShop, {SharedGuiType::WeaponInfo});
    Basic(Page(scene, root, "ClothesShopPanel", "服装店"), PanelType::ClothesShop);
    Basic(Page(scene, root, "CharacterSelectorPanel", "选择角色"), PanelType::CharacterSelector);

    auto& services = scene.CreateObject("PanelsManager");
    auto& manager = services.AddComponent<App::GUI::PanelsManager>();
    // The manager is given the root, not the single pages, so a new page belongs under PanelRoot.
    // The default type has to match a panel there, here the GamePanel. Manager and SharedGui point
    // at each other, so the links are set once both exist.
    manager.roots.emplace_back(&root);
    manager.defaultPanelType = PanelType::Game;
    manager.sharedGui = &sharedGui;
    sharedGui.panelsManager = &manager;
    // Holding an action button hides its group so that the finger can slide on to turn the camera.
    auto& swipe =
        scene.CreateObject("ButtonsSwipeManager").AddComponent<App::GUI::SwipeManagement::ButtonsSwipeManager>();
    // Only buttons that are always there: a group in view is made visible every frame.
    swipe.buttonGroups = {{{"AttackButton", "kick"}}, {{"JumpButton"}}};
    auto& pauser = scene.CreateObject("Pauser").AddComponent<App::Util::Pauser>();
    pauser.panelsManager = &manager;
    // The returned loader is not needed here; the menu scene uses it to list the loading screen
    // among its windows.
    Loader(scene, canvas);
    BuildPromptParent(scene);
}

void BuildMenuScene(Engine::Scene& scene) {
    // Has to come first: the camera is placed from a marker inside the city, which is looked up
    // among the root objects.
    City::BuildCityScene(scene);
    // The menu camera: above the hero's start, looking down the street.
    Engine::Vec3 start{0.0f};
    // Without a City object or its marker, start keeps the origin, and the camera is placed around
    // that.
    for (GameObject* o : scene.RootObjects())
        if (GameObject* marker = o->Name() == "City" ? o->FindChild("Markers/PlayerInitPosition") : nullptr)
            start = marker->GetTransform().Position();
    GameObject& cam = scene.CreateObject("Main Camera");
    cam.SetTag(App::Tags::MainCamera);
    // Both offsets are relative to the start. From (-45, 55, -45) to (25, 0, 25) the view runs 70
    // along x and z, about 99 over the ground, while dropping 55, so it looks down at roughly 29
    // degrees.
    cam.GetTransform().SetPosition(start + Engine::Vec3(-45.0f, 55.0f, -45.0f));
    cam.GetTransform().LookAt(start + Engine::Vec3(25.0f, 0.0f, 25.0f));
    auto& camera = cam.AddComponent<Engine::Camera>();
    camera.farClipPlane = 600.0f;
    cam.AddComponent<Engine::AudioListener>();

    // The music lives on from here into the city.
    GameObject& music = scene.CreateObject("MusicPlayer");
    music.SetTag(App::Tags::MusicPlayer);
    music.AddComponent<Engine::AudioSource>().volume = 0.35f;
    music.AddComponent<MusicPlayer>().Clips.push_back(MusicPlayer::PlaceholderTrack());
    music.AddComponent<App::Spawn::Reklamaa>();  // the respawner's advert hook

    GameObject& canvas = Gui::Canvas(scene, "Menu", 1);
    GameObject& root = Gui::Fill(scene, canvas, "PanelRoot");

    GameObject& mainMenu = Gui::Fill(scene, root, "MainMenu");
    Basic(mainMenu, PanelType::MainMenu);
    GameObject& title = Gui::Box(scene, mainMenu, "Title", {0.5f, 1.0f}, {0.0f, -130.0f}, {900.0f, 140.0f},
                                 Engine::Color(0.0f, 0.0f, 0.0f, 0.45f));
    Gui::Text(scene, title, "小城英雄", 84.0f);
    GameObject& play =
        Gui::ButtonBox(scene, mainMenu, "PlayGameButton", "开始游戏", {0.5f, 0.5f}, {0.0f, -20.0f}, {380.0f, 90.0f});
    play.AddComponent<App::GUI::PlayGameButton>();
    GameObject& optionsButton =
        Gui::ButtonBox(scene, mainMenu, "OptionsButton", "游戏设置", {0.5f, 0.5f}, {0.0f, -130.0f}, {380.0f, 90.0f});
    optionsButton.AddComponent<App::GUI::ShowPanelButton>().panelType = PanelType::Options;
    VideoButton(scene, mainMenu, "RewardCoinBtn", "免费金币", {0.5f, 0.5f}, {0.0f, -240.0f}, {380.0f, 90.0f})
        .AddComponent<Kovra::RewardCoinBtn>();
    // Shown on OPPO builds only.
    Gui::ButtonBox(scene, mainMenu, "MoreBtn", "更多游戏", {1.0f, 1.0f}, {-130.0f, -60.0f}, {220.0f, 70.0f})
        .AddComponent<Kovra::MoreBtn>();

    GameObject& options = Page(scene, root, "Options", "游戏设置");
    Basic(options, PanelType::Options);
    // Created before the density buttons because their click handlers capture it; its remaining
    // fields are filled at the end, once the widgets and the manager exist.
    auto& sharedGui = scene.CreateObject("SharedGuiService").AddComponent<App::GUI::SharedGui>();
    // Makes one settings row at height y, with a label, a slider and a percentage text, and
    // returns the slider for SharedGui. The object names are built from the label, so two rows
    // need different labels. The percentage component gets its text before it is bound to the
    // slider.
    auto row = [&](const char* label, float y) {
        GameObject& l = Gui::Box(scene, options, std::string(label) + "Label", {0.5f, 0.5f}, {-330.0f, y},
                                 {200.0f, 50.0f}, Engine::Color(0.0f));
        Gui::Text(scene, l, label, 34.0f);
        Engine::Slider* slider =
            &Gui::SliderBox(scene, options, std::string(label) + "Slider", {0.5f, 0.5f}, {40.0f, y}, {460.0f, 30.0f});
        GameObject& percent = Gui::Box(scene, options, std::string(label) + "Percent", {0.5f, 0.5f}, {350.0f, y},
                                       {120.0f, 50.0f}, Engine::Color(0.0f));
        auto& percentLabel = percent.AddComponent<ProcentaSlider>();
        percentLabel.textComponent = &Gui::Text(scene, percent, "", 30.0f);
        percentLabel.Bind(*slider);
        return slider;
    };
    Engine::Slider* sound = row("音效", 150.0f);
    Engine::Slider* musicSlider = row("音乐", 80.0f);
    GameObject& densityLabel =
        Gui::Box(scene, options, "DensityLabel", {0.5f, 0.5f}, {0.0f, 10.0f}, {600.0f, 50.0f}, Engine::Color(0.0f));
    Gui::Text(scene, densityLabel, "人群与车流密度", 32.0f);
    // The first array gives the object names, the second the text on the buttons. They are paired
    // by index, so entries must be added or moved in both.
    const char* names[3] = {"low", "medium", "high"};
    const char* labels[3] = {"低", "中", "高"};
    // The buttons stand at x -220, 0 and 220; at 180 wide that leaves gaps of 40.
    for (int i = 0; i < 3; ++i) {
        GameObject& b = Gui::ButtonBox(scene, options, names[i], labels[i], {0.5f, 0.5f},
                                       {-220.0f + 220.0f * static_cast<float>(i), -70.0f}, {180.0f, 70.0f});
        GameObject* pressed = &b;
        // The handler outlives this function, so the button pointer is captured by value; by
        // reference it would refer to a local that is gone after each pass. The handler receives
        // the pressed object alone, so the density has to be told from that object.
        b.GetComponent<Engine::Button>()->onClick.Add([&sharedGui, pressed] { sharedGui.Options(*pressed); });
    }
    GameObject& statusBox =
        Gui::Box(scene, options, "Status", {0.5f, 0.5f}, {0.0f, -150.0f}, {700.0f, 50.0f}, Engine::Color(0.0f));
    Engine::Label& status = Gui::Text(scene, statusBox, "", 30.0f);
    Gui::ButtonBox(scene, options, "BackButton", "返回", {0.5f, 0.5f}, {0.0f, -240.0f}, {300.0f, 80.0f})
        .AddComponent<App::GUI::ShowPanelButton>()
        .panelType = PanelType::MainMenu;

    // Must precede the wiring below, which reads LoadingGO for the window list.
    App::Levels::SceneLoadManager& loader = Loader(scene, canvas);

    auto& manager = scene.CreateObject("PanelsManager").AddComponent<App::GUI::PanelsManager>();
    manager.roots.emplace_back(&root);
    manager.defaultPanelType = PanelType::MainMenu;
    manager.sharedGui = &sharedGui;
    sharedGui.panelsManager = &manager;
    sharedGui.soundSlider = sound;
    sharedGui.musicSlider = musicSlider;
    sharedGui.status = &status;
    // Positions in the list below count from 0: main menu, options, title, play button, options
    // button, loading screen. Inserting anything before the last entry would move the loading
    // screen away from index 5.
    sharedGui.MenuPanel = &mainMenu;
    // The loading screen is the sub-window at index 5: the back key does not quit while it shows.
    sharedGui.Panels = {&mainMenu, &options, &title, &play, &optionsButton, loader.LoadingGO.Get()};

    // The free coins of the main menu are paid into the saved money (of the edition the configuration
    // names).
    scene.CreateObject("ConfigContainer").AddComponent<App::ConfigContainer>();
    scene.CreateObject("SaveEntities").AddComponent<App::SaveSystem::SaveEntities>();
    // The menu needs a prompt parent of its own, because the one in the city is destroyed with
    // that scene.
    BuildPromptParent(scene);
}

void RegisterMenuScene() {
    // Find returns null until the city is registered. In that case the error is logged and the
    // menu stays unregistered, so the caller must register the city first.
    const Engine::SceneDefinition* city = Engine::SceneRegistry::Find(City::CitySceneName);
    if (!city) {
        Engine::Log::Error("The menu needs the city registered first (its backdrop).");
        return;
    }
    // Copies the definition, so the city's own entry stays as it is. Name, build index and builder
    // are replaced; every other setting is carried over, and a later change to the city's
    // definition does not reach the menu.
    Engine::SceneDefinition menu = *city;
    menu.name = MenuSceneName;
    menu.buildIndex = MenuSceneBuildIndex;
    menu.builder = BuildMenuScene;
    Engine::SceneRegistry::Register(std::move(menu));
}

}  // namespace Content::Scenes
