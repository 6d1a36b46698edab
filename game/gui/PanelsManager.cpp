/*
 * Collects the panels under the roots and switches between them. Each switch runs in a fixed
 * order: forget the active panel, hide the other types, show the first match, then let SharedGui
 * adjust the shared elements to the result. The queries read only what the last switch or
 * collection left behind.
 */
#include "game/gui/PanelsManager.h"

#include "game/gui/Panels.h"
#include "game/gui/SharedGui.h"

#include "game/core/ServiceLocator.h"

#include "engine/core/GameObject.h"

namespace App::GUI {
namespace {

void SetActive(Engine::GameObject& o, bool on) {
    if (o.ActiveSelf() != on) o.SetActive(on);
}

}  // namespace

void PanelsManager::OnCreate() {
    if (!sharedGui.Get()) sharedGui = ServiceLocator::Get<SharedGui>(false);
    CollectPanels();
    // At creation rather than before the first frame, so that what other components show at their start
    // (the options on a first start) stays shown.
    ShowPanel(defaultPanelType);
}

void PanelsManager::CollectPanels() {
    // Emptied first so that collecting again does not list a panel twice.
    panels.clear();
    for (const auto& root : roots)
        if (Engine::GameObject* r = root.Get())
            for (Panels::AbstractPanel* p : r->GetComponentsInChildren<Panels::AbstractPanel>(true))
                panels.emplace_back(p);
    collected = true;
}

const std::vector<Engine::Handle<Panels::AbstractPanel>>& PanelsManager::AllPanels() {
    if (!collected) CollectPanels();
    return panels;
}

void PanelsManager::ShowPanel(PanelType type) {
    if (!collected) CollectPanels();
    // Stays empty when no panel has the asked type; the others are hidden all the same and
    // SharedGui is given null.
    activePanel.Reset();
    // Hide the others first: a panel's disable (the map's time scale) runs before the new one's enable.
    for (const auto& h : panels) {
        Panels::AbstractPanel* p = h.Get();
        // Panels of the asked type are left alone, so showing the open panel again does not
        // disable and re-enable it.
        if (!p || p->GetPanelType() == type) continue;
        SetActive(p->Owner(), false);
        for (const auto& extra : p->extraPanels)
            if (Engine::GameObject* e = extra.Get()) SetActive(*e, false);
    }
    for (const auto& h : panels) {
        Panels::AbstractPanel* p = h.Get();
        if (!p || p->GetPanelType() != type) continue;
        activePanel = p;
        SetActive(p->Owner(), true);
        // An extra object shared by two panels was hidden in the first loop and comes back here.
        for (const auto& extra : p->extraPanels)
            if (Engine::GameObject* e = extra.Get()) SetActive(*e, true);
        break;
    }
    if (!sharedGui.Get()) sharedGui = ServiceLocator::Get<SharedGui>(false);
    if (SharedGui* s = sharedGui.Get()) s->Fix(activePanel.Get());
}

// Does not collect by itself, so before the first collection the answer is false.
bool PanelsManager::HasPanel(PanelType type) const {
    for (const auto& h : panels)
        if (const Panels::AbstractPanel* p = h.Get(); p && p->GetPanelType() == type) return true;
    return false;
}

bool PanelsManager::CompareActivePanel(PanelType type) const {
    const Panels::AbstractPanel* p = activePanel.Get();
    return p && p->GetPanelType() == type;
}

// Unknown stands for no active panel; Pauser relies on this to know that there is nothing to
// return to.
PanelType PanelsManager::ActivePanelType() const {
    const Panels::AbstractPanel* p = activePanel.Get();
    return p ? p->GetPanelType() : PanelType::Unknown;
}

Panels::AbstractPanel* PanelsManager::ActivePanel() const { return activePanel.Get(); }

}  // namespace App::GUI
