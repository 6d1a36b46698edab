#pragma once
// Console commands and state-dump entries of the panels: `panel TYPE`, `pause`, `resume`, `click NAME`;
// dump `panel`, `sharedGui`, `loading/...`, `options/...`.
namespace App::GUI {

void RegisterGuiCommands();

}  // namespace App::GUI
