#pragma once
// The panel switch: exactly one panel (or none) is active. ShowPanel hides every panel of another type
// (its extra objects too), shows the first panel of the asked type, then lets SharedGui hide the shared
// elements the new panel does not keep. A service; gameplay reaches it as App::IPanels.
#include "game/core/IPanels.h"

#include "engine/core/Object.h"

#include <vector>

namespace Engine {
class GameObject;
}

namespace App::GUI {

class SharedGui;
namespace Panels {
class AbstractPanel;
}

class PanelsManager : public IPanels {
public:
    std::vector<Engine::Handle<Engine::GameObject>> roots;  // panels are found under these
    PanelType defaultPanelType = PanelType::Game;
    Engine::Handle<SharedGui> sharedGui;

    void ShowPanel(PanelType type) override;
    bool HasPanel(PanelType type) const override;
    bool CompareActivePanel(PanelType type) const override;
    PanelType ActivePanelType() const override;
    Panels::AbstractPanel* ActivePanel() const;
    // Every panel under the roots, inactive ones included, in root order then hierarchy order.
    const std::vector<Engine::Handle<Panels::AbstractPanel>>& AllPanels();
    // Finds the panels again (after panels were added under the roots).
    void CollectPanels();

    void OnCreate() override;

private:
    std::vector<Engine::Handle<Panels::AbstractPanel>> panels;
    Engine::Handle<Panels::AbstractPanel> activePanel;
    bool collected = false;
};

}  // namespace App::GUI
