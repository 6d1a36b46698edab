#include "content/controls/TouchLayout.h"

#include "game/core/Controls.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/StateDump.h"
#include "engine/core/World.h"
#include "engine/input/OnScreenControls.h"
#include "engine/input/TouchControls.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TouchControlView.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Content::Controls {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Image;
using Engine::UiRect;

// Centres from the lower-right corner. Attack sits in the corner under the thumb; jump, kick and the
// vehicle button on an arc around it; the later modes on a wider arc, the lift buttons up the right edge.
constexpr std::array<ButtonLayout, 16> Buttons{{
    {"AttackButton", "Attack", {-120.0f, 120.0f}, 130.0f, true},
    {"JumpButton", "Jump", {-290.0f, 100.0f}, 110.0f, true},
    {"kick", "Kick", {-232.0f, 250.0f}, 90.0f, true},
    {"VehicleButton", "In/Out", {-92.0f, 290.0f}, 90.0f, false},
    {"RopeButton", "Rope", {-420.0f, 100.0f}, 80.0f, false},
    // Shown by the game panel while a throwable is in hand.
    {"GrenadeButton", "Throw", {-380.0f, 250.0f}, 80.0f, true},
    // Above the gun switch: picks the next throwable carried (shown while one is carried).
    {"SwitchGrenadeButton", "", {-430.0f, 500.0f}, 80.0f, false},
    {"FlyButton", "Fly", {-262.0f, 380.0f}, 80.0f, true},
    {"FlyDownButton", "Down", {-80.0f, 415.0f}, 80.0f, true},
    {"FlyUpButton", "Up", {-80.0f, 510.0f}, 80.0f, true},
    {"SwitchWeaponButton", "Gun", {-420.0f, 380.0f}, 80.0f, true},
    // The car's pedals, shown while the hero sits at the wheel (the stick steers and drives too, Jump is
    // the handbrake).
    {"VehicleForwardButton", "Gas", {-330.0f, 500.0f}, 80.0f, false},
    {"VehicleBackButton", "Brake", {-180.0f, 520.0f}, 80.0f, false},
    {"oci", "Laser", {-170.0f, 405.0f}, 80.0f, true},
    // The car's steering, under the left thumb where the joystick is on foot (the car's panel hides it).
    {"SteerLeftButton", "Left", {105.0f, 140.0f}, 120.0f, false, {0.0f, 0.0f}},
    {"SteerRightButton", "Right", {265.0f, 140.0f}, 120.0f, false, {0.0f, 0.0f}},
}};

constexpr float JoystickDiameter = 230.0f;
constexpr glm::vec2 JoystickCentre{185.0f, 175.0f};  // from the lower-left corner
constexpr float KnobDiameter = 96.0f;
constexpr float RimWidth = 3.5f;
constexpr float RowSpacing = 4.5f;  // diameter (canvas units) per row of a round picture

const Color RimColor{1.0f, 1.0f, 1.0f, 0.6f};
const Color LabelColor{1.0f, 1.0f, 1.0f, 0.95f};
const Color ButtonFace{0.05f, 0.06f, 0.08f, 0.5f};
const Color BaseFace{0.05f, 0.06f, 0.08f, 0.3f};
const Color KnobFace{0.92f, 0.93f, 0.95f, 0.55f};

UiRect& Anchored(GameObject& o, glm::vec2 min, glm::vec2 max) {
    UiRect& r = o.AddComponent<UiRect>();
    r.SetAnchors(min, max);
    r.pivot = glm::vec2(0.5f);
    r.anchoredPosition = glm::vec2(0.0f);
    r.sizeDelta = glm::vec2(0.0f);
    return r;
}

Image& Strip(Engine::Scene& scene, GameObject& parent, glm::vec2 min, glm::vec2 max, Color color) {
    GameObject& o = scene.CreateObject("Strip", &parent);
    Anchored(o, min, max);
    Image& img = o.AddComponent<Image>();
    img.color = color;
    img.raycastTarget = false;
    return img;
}

// A round picture filling its parent's square, drawn as horizontal rows that do not overlap (so a
// translucent colour stays even): a rim `rim` units wide in `rimColor` (none when 0) around a face in
// `faceColor`. Rows are spaced evenly in angle around the circle, so the steps at the top and bottom
// are no coarser than those at the sides. The face's rows go into `face` when given.
void AddRound(Engine::Scene& scene, GameObject& parent, float diameter, float rim, Color rimColor, Color faceColor,
              std::vector<Engine::Handle<Image>>* face) {
    GameObject& holder = scene.CreateObject("Picture", &parent);
    holder.AddComponent<UiRect>().Stretch();
    const int rows = std::clamp(static_cast<int>(std::lround(diameter / RowSpacing)), 12, 64);
    const float inner = std::max(0.0f, 0.5f - rim / diameter);  // face radius as a fraction of the side
    constexpr float Pi = 3.14159265f;
    auto rowEdge = [&](int i) {  // 0 at the bottom of the circle, 1 at its top
        return 0.5f - 0.5f * std::cos(Pi * static_cast<float>(i) / static_cast<float>(rows));
    };
    for (int i = 0; i < rows; ++i) {
        const float y0 = rowEdge(i), y1 = rowEdge(i + 1);
        const float yc = (y0 + y1) * 0.5f - 0.5f;
        const float outer = std::sqrt(std::max(0.0f, 0.25f - yc * yc));
        const float in = std::abs(yc) < inner ? std::sqrt(inner * inner - yc * yc) : 0.0f;
        if (in <= 0.0f) {
            if (rim > 0.0f) Strip(scene, holder, {0.5f - outer, y0}, {0.5f + outer, y1}, rimColor);
            continue;
        }
        if (rim > 0.0f && outer - in > 1e-4f) {
            Strip(scene, holder, {0.5f - outer, y0}, {0.5f - in, y1}, rimColor);
            Strip(scene, holder, {0.5f + in, y0}, {0.5f + outer, y1}, rimColor);
        }
        Image& f = Strip(scene, holder, {0.5f - in, y0}, {0.5f + in, y1}, faceColor);
        if (face) face->emplace_back(f);
    }
}

// A square of `diameter` units centred `centre` units from the anchor corner `corner` of the parent.
GameObject& Square(Engine::Scene& scene, GameObject& parent, const char* name, glm::vec2 corner, glm::vec2 centre,
                   float diameter) {
    GameObject& o = scene.CreateObject(name, &parent);
    UiRect& r = o.AddComponent<UiRect>();
    r.SetAnchors(corner, corner);
    r.pivot = glm::vec2(0.5f);
    r.anchoredPosition = centre;
    r.sizeDelta = glm::vec2(diameter);
    return o;
}

void AddLabel(Engine::Scene& scene, GameObject& parent, const char* text, float diameter) {
    GameObject& o = scene.CreateObject("Label", &parent);
    o.AddComponent<UiRect>().Stretch();
    Engine::Label& label = o.AddComponent<Engine::Label>();
    label.text = text;
    label.color = LabelColor;
    label.fontSize = std::clamp(diameter * 0.24f, 18.0f, 30.0f);
    label.alignment = Engine::TextAlignment::MiddleCenter;
}

}  // namespace

std::span<const ButtonLayout> ActionButtons() { return Buttons; }

void BuildTouchControls(Engine::Scene& scene) {
    Engine::World& world = scene.GetWorld();
    Engine::TouchControls& kit = Engine::TouchControls::Of(world);
    // Every control the layout writes must be in the game's table: a misspelt layout fails here, at load.
    for (const ButtonLayout& b : ActionButtons())
        if (!App::Controls::IsButton(b.name))
            Engine::Log::Error("Touch layout: button '{}' is not in the game's control table.", b.name);

    GameObject& canvasObject = scene.CreateObject(CanvasName);
    Engine::Canvas& canvas = canvasObject.AddComponent<Engine::Canvas>();
    canvas.referenceResolution = glm::vec2(1280.0f, 720.0f);
    // Sized by the screen's height, so that the corner clusters keep their reach on wide phones.
    canvas.matchWidthOrHeight = 1.0f;

    // The view pad first: it lies behind everything else on the right half.
    GameObject& pad = scene.CreateObject(std::string(Engine::OnScreenControls::ViewPadName), &canvasObject);
    Anchored(pad, {0.5f, 0.0f}, {1.0f, 1.0f});
    auto& padView = pad.AddComponent<Engine::TouchControlView>();
    padView.kind = Engine::TouchControlView::Kind::ViewPad;
    padView.horizontalAxis = "Horizontal";
    padView.verticalAxis = "Vertical";

    GameObject& stick = Square(scene, canvasObject, JoystickName, {0.0f, 0.0f}, JoystickCentre, JoystickDiameter);
    AddRound(scene, stick, JoystickDiameter, RimWidth, RimColor, BaseFace, nullptr);
    GameObject& knob = Square(scene, stick, KnobName, {0.5f, 0.5f}, {0.0f, 0.0f}, KnobDiameter);
    AddRound(scene, knob, KnobDiameter, 0.0f, RimColor, KnobFace, nullptr);
    auto& stickView = stick.AddComponent<Engine::TouchControlView>();
    stickView.kind = Engine::TouchControlView::Kind::Joystick;
    stickView.horizontalAxis = std::string(App::Controls::HorizontalJoystick);
    stickView.verticalAxis = std::string(App::Controls::VerticalJoystick);
    stickView.knob = &knob;

    for (const ButtonLayout& b : Buttons) {
        GameObject& o = Square(scene, canvasObject, b.name, b.corner, b.centre, b.diameter);
        std::vector<Engine::Handle<Image>> face;
        AddRound(scene, o, b.diameter, RimWidth, RimColor, ButtonFace, &face);
        AddLabel(scene, o, b.label, b.diameter);
        o.AddComponent<Engine::TouchControlView>().kind = Engine::TouchControlView::Kind::Button;
        ControlLook& l = o.AddComponent<ControlLook>();
        l.controlName = b.name;
        l.face = std::move(face);
        l.normalColor = ButtonFace;
        if (!b.shownAtStart) {
            kit.SetButtonVisible(b.name, false);
            o.AddComponent<DormantButton>().controlName = b.name;
        }
    }
}

std::string ShownButtons(Engine::Scene& scene) {
    GameObject* canvas = nullptr;
    for (GameObject* o : scene.RootObjects())
        if (o->Name() == CanvasName) canvas = o;
    if (!canvas) return {};
    const Engine::TouchControls& kit = Engine::TouchControls::Of(scene.GetWorld());
    std::string shown;
    for (const ButtonLayout& b : Buttons) {
        const GameObject* o = canvas->FindChild(b.name);
        if (!o || !o->ActiveInHierarchy() || !kit.IsButtonVisible(b.name)) continue;
        if (const DormantButton* d = o->GetComponent<DormantButton>(); d && !d->Awake()) continue;
        shown += (shown.empty() ? "" : ",") + std::string(b.name);
    }
    return shown;
}

void RegisterTouchControlsDump() {
    Engine::RegisterStateDump("touchControls", [](Engine::World& world, Engine::StateDumpSink& out) {
        Engine::Scene& scene = world.ActiveScene();
        for (GameObject* o : scene.RootObjects())
            if (o->Name() == CanvasName) {
                out.Set("touchControls", ShownButtons(scene));
                return;
            }
    });
}

// ---- ControlLook ----

void ControlLook::OnCreate() {
    kit = &Engine::TouchControls::Of(GetWorld());
    controls = &Engine::OnScreenControls::Of(GetWorld());
}

void ControlLook::Paint(bool held) {
    const Engine::Color c = held ? pressedColor : normalColor;
    for (const Engine::Handle<Image>& h : face)
        if (Image* img = h.Get()) img->color = c;
    painted = true;
    lastHeld = held;
}

void ControlLook::OnLate() {
    if (controls && !controls->InUse()) return;
    const bool held = kit && kit->GetButton(controlName);
    if (!painted || held != lastHeld) Paint(held);
}

// ---- DormantButton ----

void DormantButton::OnCreate() {
    kit = &Engine::TouchControls::Of(GetWorld());
    controls = &Engine::OnScreenControls::Of(GetWorld());
}

void DormantButton::Check() {
    if (awake || !kit || !controls) return;
    if (kit->IsButtonVisible(controlName)) {
        awake = true;  // the view enables the widget again at its next sync
        return;
    }
    controls->SetEnabled(controlName, false);
}

void DormantButton::OnEnable() { Check(); }
void DormantButton::OnLate() { Check(); }

}  // namespace Content::Controls
