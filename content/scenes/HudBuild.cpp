/*
 * Assembles the in-game display: money, messages, health, armour, wanted stars, the throwable's
 * pictures, the minimap with its camera and markers, the car dashboard and the full map's zoom
 * buttons. Widgets are created first and then handed by pointer to the game components that drive
 * them. BuildMiniMapElement and BuildWeaponInfo make separate elements on a shared parent;
 * BuildHud finds the minimap's parts by child name, so that element has to be built before it. The
 * touch controls and the main camera must also be in the scene by then, because BuildHud searches
 * the root objects for both.
 */
#include "content/scenes/HudBuild.h"

#include "content/controls/TouchLayout.h"
#include "content/scenes/GuiBuild.h"

#include "game/core/Controls.h"
#include "game/core/Health.h"
#include "game/core/HealthBar.h"
#include "game/core/Layers.h"
#include "game/core/PlayerHealthBar.h"
#include "game/core/Tags.h"
#include "game/gui/Buttons.h"
#include "game/gui/CarDashboard.h"
#include "game/gui/CommonHud.h"
#include "game/gui/CrimeMeter.h"
#include "game/gui/GlobalScoreText.h"
#include "game/gui/MiniMap.h"
#include "game/gui/Panels.h"
#include "game/gui/PlayerArmorBar.h"
#include "game/gui/PlayerGrenadeBar.h"
#include "game/gui/PlayerGunBar.h"
#include "game/gui/ZoomMapButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/FloatingText.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiRect.h"

#include <memory>

namespace Content::Scenes::Hud {

using Engine::Color;
using Engine::GameObject;

namespace {

// BuildHud takes this layer out of the main camera's mask; an icon left on another layer would
// show up over the streets.
constexpr int MapLayer = App::Layers::UI;  // seen by the map cameras only
constexpr int MiniMapTexturePixels = 256;
// Also sets the width and position of the health and armour bars and the stars' column, so
// changing it moves them along.
constexpr float MiniMapSize = 180.0f;   // canvas units, square
// Used as the orthographic half height: the square picture covers 110 m of ground, about 0.43 m
// for each of its 256 pixels.
constexpr float MiniMapMetres = 55.0f;  // half the ground the minimap shows
const Color StarColor{1.0f, 0.82f, 0.1f, 1.0f};
const Color MoneyColor{0.55f, 1.0f, 0.45f, 1.0f};

Engine::Label& TextIn(Engine::Scene& scene, GameObject& parent, const std::string& text, float fontSize,
                      Engine::TextAlignment alignment, const std::string& name = "Label") {
    Engine::Label& l = Gui::Text(scene, parent, text, fontSize, name);
    l.alignment = alignment;
    return l;
}

// A colourless holder that places its children without catching touches, so whatever lies under it
// can still be pressed.
GameObject& Clear(Engine::Scene& scene, GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 at,
                  glm::vec2 size) {
    GameObject& o = Gui::Box(scene, parent, name, anchor, at, size, Color(0.0f));
    o.GetComponent<Engine::Image>()->raycastTarget = false;
    return o;
}

// Does nothing for an object without an image.
void Unclickable(GameObject& o) {
    if (auto* i = o.GetComponent<Engine::Image>()) i->raycastTarget = false;
}

// A flat world marker lying on the map plane, drawn by the map cameras only.
void FlatMarker(GameObject& o, Engine::Vec3 size, Engine::Vec4 color) {
    o.SetLayer(MapLayer);
    Engine::Material m = Engine::Material::Colored(color);
    // Keeps the marker's colour the same whatever the light in the city.
    m.unlit = true;
    o.AddComponent<Engine::MeshRenderer>(Engine::Mesh::MakeBox(size), m);
}

// Template builder: it fills the root it is given and leaves placing and turning to whoever
// instantiates it.
void BuildPlayerIcon(GameObject& root) {
    // An arrow pointing along the local +Y axis; the minimap turns that axis to the hero's heading and
    // lays the icon flat (its local +Z points down).
    Engine::World& world = root.GetWorld();
    root.SetName("PlayerIcon");
    root.SetLayer(MapLayer);
    const Engine::Vec4 yellow{1.0f, 0.9f, 0.1f, 1.0f}, dark{0.1f, 0.1f, 0.1f, 1.0f};
    GameObject& back = world.CreateObject("Outline", &root);
    // Since +Z points down, a larger Z lies lower. The outline's top is at 0.2, the body's at
    // -0.15 and the nose's at -0.25, so from above the nose covers the body and the body covers
    // the outline.
    back.GetTransform().SetLocalPosition({0.0f, 0.0f, 0.3f});
    back.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 45.0f});
    FlatMarker(back, {6.4f, 6.4f, 0.2f}, dark);
    GameObject& body = world.CreateObject("Body", &root);
    body.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 45.0f});
    FlatMarker(body, {5.0f, 5.0f, 0.3f}, yellow);
    GameObject& nose = world.CreateObject("Nose", &root);
    // Turned by 45 degrees, the body's corner reaches 3.5 along +Y, while the nose spans about 2.8
    // to 6.4; they overlap and read as one arrow.
    nose.GetTransform().SetLocalPosition({0.0f, 4.6f, -0.1f});
    nose.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 45.0f});
    FlatMarker(nose, {2.6f, 2.6f, 0.3f}, Engine::Vec4(1.0f, 0.3f, 0.1f, 1.0f));
}

// A job target's marker: a coloured square on the map plane (hidden until a job shows it).
GameObject& TargetMarker(Engine::Scene& scene, GameObject& parent, const char* name, Engine::Vec4 color) {
    GameObject& o = scene.CreateObject(name, &parent);
    o.GetTransform().SetPosition({0.0f, MapPlaneHeight, 0.0f});
    o.SetLayer(MapLayer);
    // The rim is 12 m square and the face 9 m, which leaves a dark border of 1.5 m on every side.
    // The face is raised by 0.2, so its underside just meets the rim's top and the two never share
    // a surface.
    GameObject& rim = scene.CreateObject("Rim", &o);
    FlatMarker(rim, {12.0f, 0.2f, 12.0f}, Engine::Vec4(0.05f, 0.05f, 0.05f, 1.0f));
    GameObject& face = scene.CreateObject("Face", &o);
    face.GetTransform().SetLocalPosition({0.0f, 0.2f, 0.0f});
    FlatMarker(face, {9.0f, 0.2f, 9.0f}, color);
    return o;
}

// Looks only at root objects and stops at the first one with the touch canvas's name. Without that
// canvas the result is nullptr, which callers have to accept.
GameObject* TouchControl(Engine::Scene& scene, std::string_view name) {
    for (GameObject* o : scene.RootObjects())
        if (o->Name() == Controls::CanvasName) return o->FindChild(name);
    return nullptr;
}

// A picture on a touch button, under its label.
Engine::Image* ButtonIcon(Engine::Scene& scene, GameObject* button) {
    // Passes a missing button on as a missing picture, so the caller can assign the result
    // unchecked.
    if (!button) return nullptr;
    GameObject& o = scene.CreateObject("Icon", button);
    auto& r = o.AddComponent<Engine::UiRect>();
    r.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    r.anchoredPosition = {0.0f, 10.0f};
    r.sizeDelta = {34.0f, 34.0f};
    auto& image = o.AddComponent<Engine::Image>();
    image.raycastTarget = false;
    image.color = Color(1.0f, 1.0f, 1.0f, 0.9f);
    return &image;
}

void BuildDashboard(Engine::Scene& scene, GameObject& vehiclePanel) {
    GameObject& dash = Gui::Box(scene, vehiclePanel, "CarDashboard", {0.5f, 0.0f}, {0.0f, 175.0f}, {300.0f, 190.0f},
                                Color(0.02f, 0.03f, 0.06f, 0.6f));
    Unclickable(dash);
    // The rev counter: ticks every 500 rpm from idle to the end of the scale, its needle turning about
    // the dial's centre (rotation 0 points up, positive turns left).
    GameObject& dial = Clear(scene, dash, "Tachometer", {0.5f, 0.0f}, {-40.0f, 95.0f}, {150.0f, 150.0f});
    // Nine ticks, 1000 to 5000. The five full thousands are long and thick; 4500 and 5000 are red.
    for (int rpm = 1000; rpm <= 5000; rpm += 500) {
        // Each spoke covers the whole dial and turns about its centre, carrying its mark from the
        // top edge round to the angle of that speed.
        GameObject& spoke = Gui::Fill(scene, dial, "Tick");
        spoke.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, App::GUI::NeedleAngle(static_cast<float>(rpm))});
        const bool major = rpm % 1000 == 0;
        const bool red = rpm >= 4500;
        // The offset is half the mark's length (9 of 18, 6 of 12), so long and short ticks both
        // end on the dial's rim, 75 units from the centre.
        GameObject& tick = Gui::Box(scene, spoke, "Mark", {0.5f, 1.0f}, {0.0f, major ? -9.0f : -6.0f},
                                    {major ? 5.0f : 3.0f, major ? 18.0f : 12.0f},
                                    red ? Color(1.0f, 0.25f, 0.2f, 1.0f) : Color(1.0f, 1.0f, 1.0f, 0.85f));
        Unclickable(tick);
    }
    GameObject& needle =
        Gui::Box(scene, dial, "Needle", {0.5f, 0.5f}, {0.0f, 0.0f}, {5.0f, 62.0f}, Color(1.0f, 0.35f, 0.1f, 1.0f));
    auto& needleRect = *needle.GetComponent<Engine::UiRect>();
    // From the centre the 62-unit needle reaches 5 units into the long ticks, which start at 57,
    // and stops just short of the short ones, which start at 63.
    needleRect.pivot = {0.5f, 0.0f};  // turns about its foot, the dial's centre
    Unclickable(needle);
    // Made after the needle so that it covers the needle's foot.
    GameObject& hub =
        Gui::Box(scene, dial, "Hub", {0.5f, 0.5f}, {0.0f, 0.0f}, {14.0f, 14.0f}, Color(0.9f, 0.9f, 0.9f, 1.0f));
    Unclickable(hub);
    GameObject& speedBox = Clear(scene, dial, "Speed", {0.5f, 0.0f}, {0.0f, 30.0f}, {120.0f, 44.0f});
    Engine::Label& speed = TextIn(scene, speedBox, "0", 40.0f, Engine::TextAlignment::MiddleCenter);
    GameObject& unitBox = Clear(scene, dial, "Unit", {0.5f, 0.0f}, {0.0f, 2.0f}, {120.0f, 22.0f});
    TextIn(scene, unitBox, "km/h", 18.0f, Engine::TextAlignment::MiddleCenter).color = Color(1.0f, 1.0f, 1.0f, 0.7f);

    GameObject& gearBox =
        Gui::Box(scene, dash, "Gear", {1.0f, 0.5f}, {-55.0f, 20.0f}, {70.0f, 80.0f}, Color(0.0f, 0.0f, 0.0f, 0.5f));
    Unclickable(gearBox);
    Engine::Label& gear = TextIn(scene, gearBox, "N", 60.0f, Engine::TextAlignment::MiddleCenter);
    GameObject& boost =
        Gui::Box(scene, dash, "Boost", {1.0f, 0.0f}, {-55.0f, 30.0f}, {80.0f, 16.0f}, Color(0.2f, 0.2f, 0.25f, 0.9f));
    Unclickable(boost);
    GameObject& boostInner = Gui::Fill(scene, boost, "Inner");
    boostInner.GetComponent<Engine::UiRect>()->pivot = {0.0f, 0.5f};  // scales from its left edge
    auto& inner = boostInner.AddComponent<Engine::Image>();
    inner.color = Color(0.2f, 0.7f, 1.0f, 1.0f);
    inner.raycastTarget = false;

    // Added last, when every part it points to exists. It gets both the boost bar's object and its
    // inner image, so the whole bar and its filling can be handled separately.
    auto& dashboard = dash.AddComponent<App::GUI::CarDashboard>();
    dashboard.tachometerNeedle = needle.GetComponent<Engine::Image>();
    dashboard.nitroBarInner = &inner;
    dashboard.nitroBar = &boost;
    dashboard.speedText = &speed;
    dashboard.gearText = &gear;
}

}  // namespace

void RegisterHudTemplates(Engine::TemplateRegistry& templates) { templates.Register(PlayerIconPath, BuildPlayerIcon); }

GameObject& BuildMiniMapElement(Engine::Scene& scene, GameObject& shared) {
    // Box takes a centre, so half the size is added to the 20-unit margin: the centre is at 110,
    // -110 and the frame covers 20 to 200 from the left and top edges.
    GameObject& miniMap =
        Gui::Box(scene, shared, "MiniMap", {0.0f, 1.0f}, {20.0f + MiniMapSize * 0.5f, -20.0f - MiniMapSize * 0.5f},
                 {MiniMapSize, MiniMapSize}, Color(0.02f, 0.03f, 0.05f, 0.9f));
    miniMap.AddComponent<App::GUI::ShowMapButton>();  // a tap opens the full map
    // BuildHud looks up "MapImage" and "TargetCursor" by name; rename them in both places.
    GameObject& picture = Gui::Fill(scene, miniMap, "MapImage");
    picture.GetComponent<Engine::UiRect>()->Stretch({4.0f, 4.0f}, {4.0f, 4.0f});
    // Lets a tap on the picture through to the frame, which carries the button.
    picture.AddComponent<Engine::Image>().raycastTarget = false;
    // The edge cursor turns about the minimap's centre; its arrow sits at the top edge.
    GameObject& cursor = Gui::Fill(scene, miniMap, "TargetCursor");
    // Turned by 45 degrees, the 20-unit square reaches about 14 units from its centre, so at 14
    // below the edge its corner just touches the edge.
    GameObject& arrow =
        Gui::Box(scene, cursor, "Arrow", {0.5f, 1.0f}, {0.0f, -14.0f}, {20.0f, 20.0f}, Color(1.0f, 0.2f, 0.15f, 1.0f));
    arrow.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 45.0f});
    Unclickable(arrow);
    return miniMap;
}

GameObject& BuildWeaponInfo(Engine::Scene& scene, GameObject& shared) {
    GameObject& weaponInfo = Gui::Box(scene, shared, "WeaponInfo", {1.0f, 1.0f}, {-290.0f, -50.0f}, {260.0f, 60.0f},
                                      Color(0.0f, 0.0f, 0.0f, 0.45f));
    Unclickable(weaponInfo);
    Engine::Label& label =
        TextIn(scene, weaponInfo, App::GUI::BareHandsText, 28.0f, Engine::TextAlignment::MiddleCenter, "GunText");
    // The component sits on the label's own object and rewrites the bare-hands text set above.
    label.Owner().AddComponent<App::GUI::Player::PlayerGunBar>().label = &label;
    return weaponInfo;
}

GameObject& BuildHud(Engine::Scene& scene, const HudPanels& panels) {
    // The canvas is required; the minimap, the vehicle panel and the map page with its panel may
    // be null, and their parts are then skipped.
    GameObject& hud = Gui::Fill(scene, *panels.canvas, "Hud");

    // Money, right under the pause button; the floating messages rise beside it, under the gun bar.
    GameObject& moneyBox = Clear(scene, hud, "Money", {1.0f, 1.0f}, {-120.0f, -108.0f}, {200.0f, 40.0f});
    Engine::Label& money = TextIn(scene, moneyBox, "0", 34.0f, Engine::TextAlignment::MiddleRight);
    money.color = MoneyColor;
    money.Owner().AddComponent<App::GUI::GlobalScoreText>().uiLabel = &money;
    // Spans 230 to 480 units from the right edge; the money box ends at 220, which leaves 10 units
    // between them.
    GameObject& messages = Clear(scene, hud, "FloatingMessages", {1.0f, 1.0f}, {-355.0f, -112.0f}, {250.0f, 34.0f});
    auto& floating = messages.AddComponent<Engine::FloatingText>();
    floating.fontSize = 28.0f;
    floating.riseSpeed = 10.0f;
    floating.maxMessages = 4;
    messages.AddComponent<App::GUI::CommonHud>().hudText = &floating;

    // Health and armour under the minimap, the wanted stars in a column beside it (clear of the mission
    // text at the top centre and of an ad card at the left edge below).
    const float left = 20.0f, barX = left + MiniMapSize * 0.5f;
    // The minimap ends 200 units below the top. Health takes 206 to 220 and armour 224 to 234, so
    // a change to one height or offset has to respect the other.
    Engine::Slider& health =
        Gui::SliderBox(scene, hud, "HealthBar", {0.0f, 1.0f}, {barX, -MiniMapSize - 33.0f}, {MiniMapSize, 14.0f});
    // A readout only: the game sets the value, and touches must not drag it.
    health.interactable = false;
    if (GameObject* fill = health.fill.Get())
        fill->GetComponent<Engine::Image>()->color = Color(0.9f, 0.2f, 0.2f, 1.0f);
    health.Owner().AddComponent<App::Player::PlayerHealthBar>().slider = &health;
    Engine::Slider& armour =
        Gui::SliderBox(scene, hud, "ArmorBar", {0.0f, 1.0f}, {barX, -MiniMapSize - 49.0f}, {MiniMapSize, 10.0f});
    armour.interactable = false;
    if (GameObject* fill = armour.fill.Get())
        fill->GetComponent<Engine::Image>()->color = Color(0.3f, 0.6f, 1.0f, 1.0f);
    armour.Owner().AddComponent<App::GUI::Player::PlayerArmorBar>().slider = &armour;
    GameObject& stars =
        Clear(scene, hud, "WantedStars", {0.0f, 1.0f}, {left + MiniMapSize + 24.0f, -145.0f}, {40.0f, 150.0f});
    auto& meter = stars.AddComponent<App::GUI::CrimeMeter>();
    for (int i = 0; i < 4; ++i) {
        // Stars are 38 units apart and 36 high: the first covers 0 to 36, the fourth 114 to 150,
        // exactly the column's height. The order of the list runs from the top down, and there are
        // as many stars as BuildCityServices sets crime thresholds.
        GameObject& star = Clear(scene, stars, "Star" + std::to_string(i + 1), {0.5f, 1.0f},
                                 {0.0f, -18.0f - 38.0f * static_cast<float>(i)}, {38.0f, 36.0f});
        TextIn(scene, star, "★", 34.0f, Engine::TextAlignment::MiddleCenter).color = StarColor;
        star.SetActive(false);  // shown by the wanted level
        meter.stars.emplace_back(&star);
    }

    // The throwable carried: its picture and count on the switch button, its picture on the throw button.
    GameObject* switchButton = TouchControl(scene, App::Controls::SwitchGrenadeButton);
    auto& grenades = hud.AddComponent<App::GUI::Player::PlayerGrenadeBar>();
    // Stays null when the touch canvas or the button is absent.
    grenades.image = ButtonIcon(scene, switchButton);
    GameObject* throwButton = TouchControl(scene, App::Controls::GrenadeButton);
    grenades.throwGrenadeImage = ButtonIcon(scene, throwButton);
    // The throw button's word moves below its picture.
    if (GameObject* word = throwButton ? throwButton->FindChild("Label") : nullptr)
        if (auto* r = word->GetComponent<Engine::UiRect>()) {
            // Stretched across the button's width and pinned to its bottom, the word takes the
            // strip from 8 to 32 units up, clear of the icon placed above the centre.
            r->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
            r->pivot = {0.5f, 0.0f};
            r->anchoredPosition = {0.0f, 8.0f};
            r->sizeDelta = {0.0f, 24.0f};
            if (auto* l = word->GetComponent<Engine::Label>()) l->fontSize = 17.0f;
        }
    if (switchButton) {
        GameObject& count = Clear(scene, *switchButton, "Count", {0.5f, 0.0f}, {0.0f, 16.0f}, {44.0f, 26.0f});
        grenades.label = &TextIn(scene, count, "", 24.0f, Engine::TextAlignment::MiddleCenter);
    }

    // The minimap: a camera looking straight down, drawn into the minimap's picture. Its carrier is
    // turned by the minimap each frame; the camera itself is rolled half a turn on it, so the main
    // camera's heading points up on the picture.
    GameObject& plane = scene.CreateObject("MapPlane");
    plane.GetTransform().SetPosition({0.0f, MapPlaneHeight, 0.0f});
    GameObject& view = scene.CreateObject("MiniMapView");
    GameObject& cameraObject = scene.CreateObject("MiniMapCamera", &view);
    cameraObject.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 180.0f});
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    camera.orthographic = true;
    camera.orthographicSize = MiniMapMetres;
    camera.nearClipPlane = 0.3f;
    camera.farClipPlane = MapPlaneHeight + 20.0f;
    camera.clear = Engine::CameraClear::SolidColor;
    camera.backgroundColor = {0.12f, 0.14f, 0.16f, 1.0f};
    // Square like the picture it fills, so the map is not distorted. The camera holds the texture,
    // while the picture refers to it only by its sprite path.
    camera.targetTexture = std::make_shared<Engine::RenderTexture>(MiniMapTexturePixels, MiniMapTexturePixels);
    if (GameObject* picture = panels.miniMap ? panels.miniMap->FindChild("MapImage") : nullptr)
        picture->GetComponent<Engine::Image>()->sprite.texture = camera.targetTexture->SpritePath();

    GameObject& markers = scene.CreateObject("MapMarkers");
    auto& miniMap = scene.CreateObject("MiniMapService").AddComponent<App::GUI::MiniMap>();
    miniMap.miniMapCamera = &camera;
    // Only the path is stored, so RegisterHudTemplates has to have registered the icon before it
    // is instantiated.
    miniMap.playerIconTemplate = {PlayerIconPath};
    miniMap.mapPlane = &plane;
    miniMap.miniMapView = &view;
    miniMap.targetCursor = panels.miniMap ? panels.miniMap->FindChild("TargetCursor") : nullptr;
    miniMap.taxiTargetIcon = &TargetMarker(scene, markers, "TaxiTarget", {1.0f, 0.85f, 0.1f, 1.0f});
    miniMap.fireTargetIcon = &TargetMarker(scene, markers, "FireTarget", {1.0f, 0.3f, 0.1f, 1.0f});
    miniMap.ambulanceTargetIcon = &TargetMarker(scene, markers, "AmbulanceTarget", {0.9f, 0.95f, 1.0f, 1.0f});

    // The main camera does not draw the map's icons floating over the city.
    for (GameObject* o : scene.RootObjects())
        if (o->CompareTag(App::Tags::MainCamera))
            if (auto* c = o->GetComponent<Engine::Camera>()) c->cullingMask &= ~App::Layers::Mask(MapLayer);

    if (panels.vehiclePanel) BuildDashboard(scene, *panels.vehiclePanel);

    // The full map's zoom buttons, on its right edge.
    if (panels.mapPage && panels.mapPanel) {
        // Centred 60 units above and below the middle, the two 96-unit buttons leave 24 units
        // between them; the sign of "in" is the only difference in what they do.
        const struct {
            const char* name;
            const char* label;
            float y;
            bool in;
        } zooms[] = {{"ZoomInButton", "+", 60.0f, true}, {"ZoomOutButton", "-", -60.0f, false}};
        for (const auto& z : zooms) {
            GameObject& b =
                Gui::Box(scene, *panels.mapPage, z.name, {1.0f, 0.5f}, {-80.0f, z.y}, {96.0f, 96.0f}, Gui::ButtonColor);
            TextIn(scene, b, z.label, 64.0f, Engine::TextAlignment::MiddleCenter);
            auto& zoom = b.AddComponent<App::GUI::ZoomMapButton>();
            zoom.positive = z.in;
            zoom.mapPanel = panels.mapPanel;
        }
    }
    return hud;
}

}  // namespace Content::Scenes::Hud
