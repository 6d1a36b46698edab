#pragma once
// The walker's and the scanner's entries of the state dump, for every character with a walker on its
// "AI" object: "objects/<name>/{walker,steering,walkSpeed}" (the walker's command, "Navmesh" or "Free", and its
// speed) and, where he has a scanner, "objects/<name>/shootable" (the scanner's last shootability).
namespace App::AI {

// Registers the entries once per process (again replaces them).
void RegisterWalkerStateDump();

const char* NavmeshWalkerStateName(int state);
const char* NavmeshWalkerModeName(int mode);
const char* NavmeshWalkerSpeedName(int speed);

}  // namespace App::AI
