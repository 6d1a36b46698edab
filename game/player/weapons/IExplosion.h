#pragma once
// Something that blows up when told (a destructible prop's blast).
namespace App::Weapons {

class IExplosion {
public:
    virtual ~IExplosion() = default;
    virtual void Explode() = 0;
};

}  // namespace App::Weapons
