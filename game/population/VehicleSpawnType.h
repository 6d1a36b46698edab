#pragma once
namespace App::Spawn {

// What a spawned street vehicle is for: who drives it and what becomes of it.
enum class VehicleSpawnType : int {
    Default = 0,    // a pedestrian drives it about
    InFire = 1,     // burning and driverless (the fire job)
    Police = 2,     // a policeman drives it and it is his patrol car
    Ambulance = 3,  // a rescuer drives it and it is his ambulance
    Firetruck = 4,
};

}  // namespace App::Spawn
