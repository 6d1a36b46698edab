#pragma once
namespace App {

// The console's "hero" (the object tagged "Player") and the health commands: `damage NAME AMOUNT KIND`
// (through Health.ApplyDamage, so armour absorbs first), `heal NAME AMOUNT`, `kill NAME`.
// KIND is a damage kind's name (Punch, Shot, HitByVehicle, Laser, Burn) or its number 0..5.
void RegisterCoreCommands();

}  // namespace App
