#pragma once
// The HUD's console command (`spend N`) and its part of the state dump (`hud/...`).
namespace App::GUI {

void RegisterHudCommands();

}  // namespace App::GUI
