#pragma once
namespace App::Player {

// The console's crime commands and the crime/... entries of the state dump:
//   crime TYPE   CrimeManager.MarkCrime: KillPerson, PunchPerson, ShotPerson, HitPersonByVehicle,
//                StealVehicle, KillPersonGanster, or 0..5
//   wanted N     the criminality set inside the band of N stars (0..4)
//   bust         CrimeManager.SetBusted(true), as a policeman's arrest
void RegisterCrimeCommands();

}  // namespace App::Player
