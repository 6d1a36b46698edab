#pragma once
namespace App::Player {

// The console's body commands:
//   ragdoll NAME on|off   turns a character's ragdoll on (it falls) or off (it stands up), as a hit or the
//                         stand-up timer would
//   push NAME X Y Z       an impulse (N·s, world axes) on an object's body; on a character lying as a
//                         ragdoll, on its hips
void RegisterBodyCommands();

}  // namespace App::Player
