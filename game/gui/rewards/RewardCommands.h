#pragma once
// The reward UI's console command (`prompt`) and its state-dump entry (`prompts`), docs/console.md.
namespace Kovra {

void RegisterRewardCommands();

}  // namespace Kovra
