#pragma once
// The kind of a hit, passed with every damage call. 0 has no constant: an unspecified kind (flamethrower,
// water cannon, pre-damage of spawned vehicles, kill zones, vehicle explosions).
namespace App {

struct DamageTypes {
    static constexpr int Punch = 1;
    static constexpr int Shot = 2;
    static constexpr int HitByVehicle = 3;
    static constexpr int Laser = 4;
    static constexpr int Burn = 5;
};

}  // namespace App
