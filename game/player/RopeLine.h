#pragma once
// What draws the rope: a two-point line from the hero's hand to the target. Content gives the hero a
// drawn implementation; gameplay only says where and when.
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace App::Player {

class RopeLine : public Engine::Component {
public:
    virtual void Show(bool visible) = 0;
    virtual bool Shown() const = 0;
    // World points, metres.
    virtual void SetStart(const Engine::Vec3& start) = 0;
    virtual void SetEnd(const Engine::Vec3& end) = 0;
};

}  // namespace App::Player
