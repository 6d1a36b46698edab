#pragma once
// The tracer of a hit-scan bullet: a thin bright line from the muzzle to where the shot ended, shown for
// `showTime` seconds.
#include "game/player/weapons/ShotTrail.h"

namespace Content::Weapons {

class LineShotTrail : public App::Weapons::ShotTrail {
public:
    void Draw(const Engine::Vec3& from, const Engine::Vec3& to) override;
    void OnFrame() override;

    float showTime = 0.05f;  // s

private:
    float shownFor = 0.0f;
};

}  // namespace Content::Weapons
