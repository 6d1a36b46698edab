#pragma once
// What a hit-scan shot draws from the muzzle to where it ended (a tracer line). Content gives the shot's
// template a drawn implementation; gameplay only says where.
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace App::Weapons {

class ShotTrail : public Engine::Component {
public:
    // World points, metres.
    virtual void Draw(const Engine::Vec3& from, const Engine::Vec3& to) = 0;
};

}  // namespace App::Weapons
