/*
 * Registers console commands that show panels, pause, resume and press buttons, plus a state-dump
 * section that reports what the GUI is showing. The lambdas capture nothing: each asks the
 * ServiceLocator for its service when it runs and tests for null, so registering needs no scene
 * with panels and no pointer is kept across scene changes. A command handler signals failure by
 * returning false, mostly through c.Fail with a message, while the dump leaves out the keys of a
 * service that is absent.
 */
#include "game/gui/GuiCommands.h"

#include "game/gui/PanelsManager.h"
#include "game/gui/Pauser.h"
#include "game/gui/SharedGui.h"

#include "game/core/ServiceLocator.h"
#include "game/missions/SceneLoadManager.h"

#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/StateDump.h"
#include "engine/core/World.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/Button.h"

#include <fmt/format.h>

#include <string>

namespace App::GUI {
namespace {

// Walks the enum values 0 to PanelTypeCount - 1, so the list is complete only while the panel
// types stay contiguous from 0. The separator goes before each name except the first.
std::string PanelNames() {
    std::string names;
    for (int i = 0; i < PanelTypeCount; ++i)
        names += (i ? ", " : "") + std::string(PanelTypeName(static_cast<PanelType>(i)));
    return names;
}

}  // namespace

void RegisterGuiCommands() {
    Engine::Console::Register({"panel", "TYPE", "shows a panel (Game, Pause, Map, MainMenu, Options, ... or 0..14)",
                               [](Engine::ConsoleCall& c) {
                                   PanelType type = PanelType::Unknown;
                                   // The name is checked before the manager is looked up, so a
                                   // misspelt type gets the list of names even in a scene without
                                   // panels.
                                   if (!ParsePanelType(c.Arg(0), type))
                                       return c.Fail(
                                           fmt::format("unknown panel '{}'; one of: {}", c.Arg(0), PanelNames()));
                                   auto* pm = ServiceLocator::Get<PanelsManager>(false);
                                   if (!pm) return c.Fail("there are no panels in this scene");
                                   pm->ShowPanel(type);
                                   // The type is read back from the manager instead of echoing the
                                   // argument, so the output tells which panel is active after the
                                   // call.
                                   c.Print(fmt::format("panel {}", PanelTypeName(pm->ActivePanelType())));
                                   return true;
                               }});
    Engine::Console::Register({"pause", "", "pauses the game as the pause button does", [](Engine::ConsoleCall& c) {
                                   auto* pauser = ServiceLocator::Get<Util::Pauser>(false);
                                   if (!pauser) return c.Fail("there is no Pauser in this scene");
                                   pauser->Pause();
                                   return true;
                               }});
    Engine::Console::Register({"resume", "", "resumes the game as the resume button does", [](Engine::ConsoleCall& c) {
                                   auto* pauser = ServiceLocator::Get<Util::Pauser>(false);
                                   if (!pauser) return c.Fail("there is no Pauser in this scene");
                                   pauser->Resume();
                                   return true;
                               }});
    Engine::Console::Register({"click", "NAME", "presses the on-screen button of an active object, as a tap does",
                               [](Engine::ConsoleCall& c) {
                                   Engine::GameObject* o = c.Object(0);
                                   if (!o) return false;
                                   // A Button without onClick listeners is passed over here, so an
                                   // object whose action sits in a press handler still reaches the
                                   // loop below. Once there are listeners, a button that is not
                                   // interactable is an error and the press handlers are not
                                   // tried.
                                   if (auto* button = o->GetComponent<Engine::Button>();
                                       button && button->onClick.Count() > 0) {
                                       if (!button->IsInteractable())
                                           return c.Fail(fmt::format("'{}' is not interactable", o->Name()));
                                       button->Click();
                                       return true;
                                   }
                                   // Buttons that act on the press (the map's).
                                   for (auto* h : o->GetComponents<Engine::PointerHandler>())
                                       if (h->Takes(Engine::PointerEvents::Down) && !dynamic_cast<Engine::Button*>(h)) {
                                           // The event is default-constructed, so the handler gets
                                           // no real pointer data. Only the first handler that
                                           // takes Down is called, and the cast in the condition
                                           // keeps a Button without listeners from counting as a
                                           // successful press.
                                           h->OnPointerDown(Engine::PointerEventData{});
                                           return true;
                                       }
                                   return c.Fail(fmt::format("'{}' is not a button", o->Name()));
                               }});

    Engine::RegisterStateDump("panels", [](Engine::World&, Engine::StateDumpSink& sink) {
        // Only scenes with panels write these (the registry answers for the current scene).
        if (auto* pm = ServiceLocator::Get<PanelsManager>(false))
            sink.Set("panel", PanelTypeName(pm->ActivePanelType()));
        // An empty value means that SharedGui exists but shows nothing, while a missing key means
        // that the scene has no SharedGui. Several names are joined as "A,B" without spaces.
        if (auto* shared = ServiceLocator::Get<SharedGui>(false)) {
            std::string visible;
            for (SharedGuiType t : shared->VisibleElements())
                visible += (visible.empty() ? "" : ",") + std::string(SharedGuiTypeName(t));
            sink.Set("sharedGui", visible);
        }
        if (auto* loader = ServiceLocator::Get<Levels::SceneLoadManager>(false)) {
            // The loader's own state and the visibility of its screen are written separately: with
            // no screen object `loading/shown` is false whatever `loading/active` says, and an
            // inactive parent hides the screen too.
            const Engine::GameObject* screen = loader->LoadingGO.Get();
            sink.Set("loading/active", loader->Loading());
            sink.Set("loading/shown", screen && screen->ActiveInHierarchy());
            sink.Set("loading/progress", loader->Progress());
        }
        // Options are written only when they are stored, so the fallback 0 passed to the getters
        // never shows up as if the player had chosen it. Quality is read apart from the others
        // because it is an integer.
        const Engine::PreferenceStore& store = Engine::PreferenceStore::Instance();
        for (const char* key : {SoundVolumeKey, MusicVolumeKey, SightKey})
            if (store.HasKey(key)) sink.Set(fmt::format("options/{}", key), store.GetFloat(key, 0.0f));
        if (store.HasKey(QualityKey)) sink.Set(fmt::format("options/{}", QualityKey), store.GetInt(QualityKey, 0));
    });
}

}  // namespace App::GUI
