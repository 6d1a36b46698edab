#pragma once
// The rope as a thin dark line (a LineRenderer on the same object) from the hero's hand to its target.
#include "game/player/RopeLine.h"

namespace Content::Characters {

class DrawnRopeLine : public App::Player::RopeLine {
public:
    void Show(bool visible) override;
    bool Shown() const override;
    void SetStart(const Engine::Vec3& start) override;
    void SetEnd(const Engine::Vec3& end) override;
};

}  // namespace Content::Characters
