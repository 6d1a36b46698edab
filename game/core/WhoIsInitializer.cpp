/*
 * Appends a fresh generation of kinds and masks, which becomes current.
 */
#include "game/core/WhoIsInitializer.h"

#include "game/core/WhoIs.h"

namespace App {

void WhoIsInitializer::OnCreate() { WhoIs::Initialize(); }

}  // namespace App
