#pragma once
namespace App::Player {

// The console's hero commands:
//   teleport X Y Z [YAW]          puts the hero at a point (metres, world axes), facing YAW degrees (his
//                                 current heading when left out), at rest
//   give gun TYPE [AMMO RESERVE]  owns a gun as the gun shop's purchase does, free of charge: bought, with
//                                 the cartridges of its launcher template unless given, saved at once
void RegisterPlayerCommands();

}  // namespace App::Player
