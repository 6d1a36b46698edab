/*
 * Registers two console commands and one state-dump entry that drive and report the prompt
 * windows, the treasure chest and the revive counters. The commands go through the same entry
 * points as the game, PromptManager::SetPrompt and Treasure::Tap, so they follow the same reuse
 * and threshold rules. The dump only reads, through the accessors of those classes and the static
 * counters of ReviveBtn.
 */
#include "game/gui/rewards/RewardCommands.h"

#include "game/gui/rewards/PromptManager.h"
#include "game/gui/rewards/PromptWnd.h"
#include "game/gui/rewards/ReviveBtn.h"
#include "game/gui/rewards/Treasure.h"

#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/StateDump.h"
#include "engine/core/World.h"

#include <fmt/format.h>

#include <string>

namespace Kovra {

void RegisterRewardCommands() {
    Engine::Console::Register(
        {"prompt", "TITLE CONTENT [buttons|plain] [video]",
         "opens a prompt window as the game does: with buttons (nothing happens on confirm) or fading by itself",
         [](Engine::ConsoleCall& c) {
             bool buttons = false, video = false;
             // The first two arguments are the title and the content. Later words override earlier
             // ones, so "buttons plain" gives a plain window, and an unknown word fails before a
             // window is opened.
             for (size_t i = 2; i < c.Count(); ++i) {
                 if (c.Arg(i) == "buttons") buttons = true;
                 else if (c.Arg(i) == "plain") buttons = false;
                 else if (c.Arg(i) == "video") video = true;
                 else return c.Fail(fmt::format("unknown word '{}'; one of: buttons, plain, video", c.Arg(i)));
             }
             PromptWnd* wnd = PromptManager::SetPrompt(c.Arg(0), c.Arg(1), buttons, nullptr, nullptr, nullptr, video);
             if (!wnd) return c.Fail("there is no prompt parent or window template in this scene");
             c.Print(fmt::format("prompt '{}' in window {}", c.Arg(0), wnd->Owner().Name()));
             return true;
         }});

    Engine::Console::Register(
        {"treasure", "", "taps the scene's treasure chest once, as a tap on its button does (nothing once it is gone)",
         [](Engine::ConsoleCall& c) {
             Engine::World* world = Engine::World::Current();
             // The search takes in inactive objects, because an opened chest has been deactivated
             // and still has to be told apart from a scene without one.
             Treasure* t = world ? world->FindObjectOfType<Treasure>(true) : nullptr;
             if (!t) return c.Fail("there is no treasure chest in this scene");
             // Tap itself does not look at visibility, so the command does. A hidden chest is
             // reported as a normal result, not as a failure.
             if (!t->Owner().ActiveInHierarchy()) {
                 c.Print(t->Opened() ? "the chest has been opened" : "the chest is not shown");
                 return true;
             }
             t->Tap();
             // Read after the tap: either this tap opened the chest, or the width already includes
             // its gain.
             c.Print(t->Opened() ? std::string("opened: the video is asked for")
                                 : fmt::format("width {:.1f} of {:.1f}", t->Width(), t->maxWidth));
             return true;
         }});

    Engine::RegisterStateDump("prompts", [](Engine::World& world, Engine::StateDumpSink& out) {
        const std::vector<PromptWnd*> windows = PromptManager::Windows();
        out.Set("prompts/windows", static_cast<int>(windows.size()));
        out.Set("prompts/queue", static_cast<int>(PromptManager::QueueLength()));
        std::string shown;
        // The index follows the order of creation, not the queue, so reusing a window does not
        // change its number.
        for (size_t i = 0; i < windows.size(); ++i) {
            const PromptWnd& w = *windows[i];
            // Joins the titles of the visible windows with commas: windows A and C shown and B
            // hidden give "A,C".
            if (w.Shown()) shown += (shown.empty() ? "" : ",") + w.Title();
            const std::string at = fmt::format("prompts/window/{}/", i);
            out.Set(at + "title", w.Title());
            out.Set(at + "content", w.Content());
            out.Set(at + "shown", w.Shown());
            out.Set(at + "alpha", w.Alpha());
            out.Set(at + "fading", w.isFading);
            out.Set(at + "closePending", w.CloseTimerPending());
            out.Set(at + "buttons", w.HasButtons());
            out.Set(at + "video", w.HasVideo());
        }
        out.Set("prompts/shown", shown);
        // Without a chest in the scene the treasure keys are left out, whereas prompts/shown is
        // written even when empty.
        if (const Treasure* t = world.FindObjectOfType<Treasure>(true)) {
            out.Set("prompts/treasure/shown", t->Owner().ActiveSelf());
            out.Set("prompts/treasure/opened", t->Opened());
            out.Set("prompts/treasure/width", t->Width());
            out.Set("prompts/treasure/maxWidth", t->maxWidth);
        }
        // The 64-bit counters are passed as doubles, which are exact up to 2^53.
        out.Set("prompts/revive/asked", static_cast<double>(ReviveBtn::asked));
        out.Set("prompts/revive/revived", static_cast<double>(ReviveBtn::revived));
    });
}

}  // namespace Kovra
