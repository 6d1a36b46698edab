#pragma once
namespace App::AI {

// "person": a person's temperament, his gun, and the burning that the fire will set once it exists.
void RegisterAICommands();

}  // namespace App::AI
