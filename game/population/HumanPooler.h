#pragma once
// A pool of characters: its items are the Resetor at the root of each character, and every character
// handed out has been reset.
#include "game/core/Resetor.h"
#include "game/population/Pooler.h"

namespace App::Spawn::Pooling {

class HumanPooler : public Pooler<App::Spawn::Resetor> {
public:
    App::Spawn::Resetor* Pop() override;
};

}  // namespace App::Spawn::Pooling
