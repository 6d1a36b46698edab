/*
 * Adds console commands that spend the player's money and place a minimap target, and writes the
 * HUD's state into the dump. The dump finds the HUD components in the world and reads mostly what
 * they display, such as label texts, colours and transforms, so it reflects the screen more than
 * the game's data. The commands instead get their services from the ServiceLocator at call time
 * and change the live save or minimap. Both check their arguments before changing anything, so a
 * refused call leaves the state as it was.
 */
#include "game/gui/HudCommands.h"

#include "game/gui/CarDashboard.h"
#include "game/gui/CommonHud.h"
#include "game/gui/CrimeMeter.h"
#include "game/gui/GlobalScoreText.h"
#include "game/gui/MiniMap.h"
#include "game/gui/PlayerGrenadeBar.h"
#include "game/gui/PlayerGunBar.h"

#include "game/core/Controls.h"
#include "game/core/ServiceLocator.h"
#include "game/economy/PlayerSaveEntity.h"
#include "game/economy/SaveEntities.h"

#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/StateDump.h"
#include "engine/core/World.h"
#include "engine/input/TouchControls.h"
#include "engine/render/Camera.h"
#include "engine/ui/FloatingText.h"
#include "engine/ui/Graphics.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

namespace App::GUI {

namespace {

// A handle that yields no label gives an empty string, so the dump can read optional labels
// without a test; in the output an unset label and a blank one look the same.
std::string LabelText(const Engine::Handle<Engine::Label>& h) {
    const Engine::Label* l = h.Get();
    return l ? l->text : std::string();
}

// The comparison is exact, which works for colours copied from the HUD constants. Anything else is
// printed as components: green at half opacity becomes "0.00,1.00,0.00,0.50".
std::string ColorName(const Engine::Color& c) {
    if (c == HudGreen) return "green";
    if (c == HudRed) return "red";
    if (c == HudWhite) return "white";
    return fmt::format("{:.2f},{:.2f},{:.2f},{:.2f}", c.r, c.g, c.b, c.a);
}

// Each block stands alone and writes its keys only when its component is found, so a missing key
// means a missing component.
void DumpHud(Engine::World& world, Engine::StateDumpSink& sink) {
    if (auto* score = world.FindObjectOfType<GlobalScoreText>()) {
        std::string money = LabelText(score->uiLabel);
        // Either handle may be the one the scene has set, so the second is tried when the first
        // gives no text.
        if (money.empty()) money = LabelText(score->text);
        sink.Set("hud/money", money);
    }
    if (auto* hud = world.FindObjectOfType<CommonHud>()) {
        // Oldest first, as they stand on screen from the top; each with its colour.
        std::string messages;
        // Entries are joined as in "+$250 (green) | + armor (green)". The key is written even
        // without a text object, then with an empty value.
        if (const Engine::FloatingText* text = hud->hudText.Get())
            for (const Engine::FloatingText::Message& m : text->Messages())
                messages += (messages.empty() ? "" : " | ") + m.text + " (" + ColorName(m.color) + ")";
        sink.Set("hud/floatingMessages", messages);
    }
    if (auto* gun = world.FindObjectOfType<Player::PlayerGunBar>()) sink.Set("hud/gunText", LabelText(gun->label));
    if (auto* grenades = world.FindObjectOfType<Player::PlayerGrenadeBar>()) {
        // The count is on the switch button, which is hidden while no throwable is carried.
        const Engine::TouchControls& kit = Engine::TouchControls::Of(world);
        // The button's visibility decides, so text still held by the label of a hidden button is
        // not reported as a count.
        sink.Set("hud/grenadeText", kit.IsButtonVisible(grenades->button) ? LabelText(grenades->label) : "");
    }
    if (auto* stars = world.FindObjectOfType<CrimeMeter>()) sink.Set("hud/stars", stars->ShownCount());
    if (auto* map = world.FindObjectOfType<MiniMap>()) {
        if (const Engine::GameObject* view = map->miniMapView.Get()) {
            sink.Set("hud/minimap/view", view->GetTransform().Position());
            sink.Set("hud/minimap/viewYaw", view->GetTransform().EulerAngles().y);
        }
        if (const Engine::GameObject* icon = map->PlayerIcon()) {
            sink.Set("hud/minimap/icon", icon->GetTransform().Position());
            sink.Set("hud/minimap/iconYaw", icon->GetTransform().EulerAngles().y);
        }
        if (const Engine::Camera* camera = map->miniMapCamera.Get())
            sink.Set("hud/minimap/size", camera->orthographicSize);
        // How the view and the icon stand against what they follow: the horizontal distance from the hero
        // (m), the view's yaw less the main camera's and the icon's yaw less the hero's (degrees, 0..360).
        auto turn = [](float a, float b) {
            // Adding 720 keeps the dividend positive for any two yaws within one turn, since fmod
            // keeps the sign of its first argument: 10 against 350 gives 380, hence 20, and 350
            // against 10 gives 1060, hence 340.
            const float d = std::fmod(a - b + 720.0f, 360.0f);
            // Rounding can turn equal yaws into a difference just below zero, which wraps to
            // almost 360; reporting that as 0 keeps the value from jumping between the two ends.
            return d > 359.99f ? 0.0f : d;
        };
        const Engine::GameObject* hero = map->playerObject.Get();
        const Engine::GameObject* view = map->miniMapView.Get();
        const Engine::GameObject* icon = map->PlayerIcon();
        if (hero && view) {
            const Engine::Vec3 d = view->GetTransform().Position() - hero->GetTransform().Position();
            // Height is left out because the view is kept above the map plane. Follow places the
            // view at the hero's x and z, so this is 0 when the hero has not moved since.
            sink.Set("hud/minimap/heroOffset", std::sqrt(d.x * d.x + d.z * d.z));
            if (const Engine::GameObject* cam = map->mainCamera.Get())
                sink.Set("hud/minimap/viewTurn",
                         turn(view->GetTransform().EulerAngles().y, cam->GetTransform().EulerAngles().y));
        }
        if (hero && icon)
            sink.Set("hud/minimap/iconTurn",
                     turn(icon->GetTransform().EulerAngles().y, hero->GetTransform().EulerAngles().y));
        sink.Set("hud/minimap/target", TargetCursorTypeName(map->ShownTarget()));
        sink.Set("hud/minimap/cursor", map->CursorShown());
        if (const Engine::GameObject* cursor = map->targetCursor.Get()) {
            float roll = cursor->GetTransform().LocalEulerAngles().z;
            // Folds the upper half turn to negative values, so 270 becomes -90 and the sign
            // matches TargetCursorRoll, where negative means that the target is to the right.
            if (roll > 180.0f) roll -= 360.0f;
            sink.Set("hud/minimap/cursorRoll", roll);
        }
    }
    if (auto* dash = world.FindObjectOfType<CarDashboard>()) {
        // Speed and gear are taken from the labels as drawn, whereas rpm comes from the last
        // reading.
        const DashboardReading& r = dash->LastReading();
        sink.Set("hud/dashboard/speed", LabelText(dash->speedText));
        sink.Set("hud/dashboard/gear", LabelText(dash->gearText));
        if (const Engine::Label* g = dash->gearText.Get()) sink.Set("hud/dashboard/gearColor", ColorName(g->color));
        sink.Set("hud/dashboard/rpm", r.motorRPM);
        // Computed again from the reading with the shared rule, not read from the needle's
        // transform.
        sink.Set("hud/dashboard/needle", NeedleAngle(r.motorRPM));
    }
}

}  // namespace

void RegisterHudCommands() {
    Engine::Console::Register(
        {"spend", "N", "takes N dollars from the player's save as a purchase does (refused when short) and saves it",
         [](Engine::ConsoleCall& c) {
             int n = 0;
             if (!c.Int(0, "N", n)) return false;
             // Subtracting a negative amount would add money. Together with the check against the
             // held score, this leaves 0 <= n <= score, so the subtraction can neither overflow
             // nor go below zero.
             if (n < 0) return c.Fail(fmt::format("cannot spend a negative amount ({})", n));
             auto* saves = ServiceLocator::Get<SaveSystem::SaveEntities>(false);
             if (!saves) return c.Fail("there is no SaveEntities in this scene");
             // A reference to the live entity, so the deduction is made on the save itself. It has
             // to come before Save, because the money counter is rewritten on a save and not when
             // the score changes.
             SaveSystem::PlayerSaveEntity& player = saves->PlayerSave();
             if (player.score < n) return c.Fail(fmt::format("not enough money: {} wanted, {} held", n, player.score));
             player.score -= n;
             player.Save(true);
             c.Print(fmt::format("money {}", player.score));
             return true;
         }});
    Engine::Console::Register(
        {"jobtarget", "X|off [Z] [KIND]",
         "shows a job target on the minimap as a job does (KIND Taxi, Fire or Ambulance; default Taxi), or clears it",
         [](Engine::ConsoleCall& c) {
             auto* map = ServiceLocator::Get<MiniMap>(false);
             if (!map) return c.Fail("there is no MiniMap in this scene");
             // Tested before the argument count, since "off" comes alone while a position needs at
             // least X and Z.
             if (c.Arg(0) == "off") {
                 map->DeactivateTargetCursor();
                 return true;
             }
             float x = 0.0f, z = 0.0f;
             if (c.Count() < 2) return c.Fail("expected X Z [KIND] or off");
             if (!c.Float(0, "X", x) || !c.Float(1, "Z", z)) return false;
             // The kind is matched with its exact capitals and settled before the map is touched,
             // so an unknown kind leaves the current target in place.
             TargetCursorType type = TargetCursorType::Taxi;
             if (c.Count() > 2) {
                 const std::string& kind = c.Arg(2);
                 if (kind == "Fire") type = TargetCursorType::Fire;
                 else if (kind == "Ambulance") type = TargetCursorType::Ambulance;
                 else if (kind != "Taxi")
                     return c.Fail(fmt::format("unknown kind '{}'; one of: Taxi, Fire, Ambulance", kind));
             }
             // The zero height has no effect: the marker keeps its own y, and Follow measures only
             // along x and z.
             map->ActivateTargetCursor({x, 0.0f, z}, type);
             c.Print(fmt::format("{} target at {} {}", TargetCursorTypeName(type), x, z));
             return true;
         }});
    Engine::RegisterStateDump("hud", DumpHud);
}

}  // namespace App::GUI
