/*
 * Resets a character as the base pool hands it out; an empty pool's null passes through.
 */
#include "game/population/HumanPooler.h"

namespace App::Spawn::Pooling {

App::Spawn::Resetor* HumanPooler::Pop() {
    App::Spawn::Resetor* r = Pooler<App::Spawn::Resetor>::Pop();
    if (r) r->ResetStates();
    return r;
}

}  // namespace App::Spawn::Pooling
