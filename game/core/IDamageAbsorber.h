#pragma once
// What Health asks of an armour on the same object (the hero's Armor, which lives with the save system).
namespace App::Util {

class IDamageAbsorber {
public:
    virtual ~IDamageAbsorber() = default;
    // The part of `damage` that passes through to the health.
    virtual float AbsorbDamage(float damage) = 0;
};

}  // namespace App::Util
