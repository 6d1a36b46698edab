#pragma once
// The population's console commands and state-dump entries:
//   quality N        stores "Quality" (0 low, 1 medium, 2 high); the spawners follow at their next check
//   population       prints what is in play and the limits
// Dump: population/{people,vehicles,police,riders,quality,scale} and objects/<name>/spawnedFrame.
namespace App::Spawn {

void RegisterPopulationCommands();
void RegisterPopulationStateDump();

}  // namespace App::Spawn
