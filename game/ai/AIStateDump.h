#pragma once
// The people's entries of the state dump: for every character with a behaviour switch,
// "objects/<name>/{module,temperament,aggressive,tracking,destination}" (and "shots", the shots fired from
// his guns, for one who carries any), and the summary
// "population/byModule/<module>": how many people in play have each module on ("none" for those with
// none). "population/people" is the spawner's.
namespace App::AI {

// Registers the entries once per process (again replaces them).
void RegisterAIStateDump();

}  // namespace App::AI
