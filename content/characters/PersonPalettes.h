#pragma once
// Colours the city's people are dressed in.
#include "engine/core/MathUtil.h"

#include <vector>

namespace Content::Characters {

// Skin tones, light to dark.
const std::vector<Engine::Vec4>& SkinTones();
// Everyday shirts and trousers, bright and dull.
const std::vector<Engine::Vec4>& StreetShirts();
const std::vector<Engine::Vec4>& StreetTrousers();
const std::vector<Engine::Vec4>& StreetShoes();

}  // namespace Content::Characters
