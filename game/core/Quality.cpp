/*
 * The level passes straight through to the preference store, so Read returns what Store last set.
 */
#include "game/core/Quality.h"

#include "engine/platform/PreferenceStore.h"

#include <algorithm>

namespace App {

namespace {
int populationScale = 1;
}

int Quality::Read() { return Engine::PreferenceStore::Instance().GetInt(Key, Low); }

void Quality::Store(int level) { Engine::PreferenceStore::Instance().SetInt(Key, level); }

int Quality::PopulationScale() { return populationScale; }

// Scales outside the range snap to the nearest bound: 0 gives 1, 500 gives 100.
void Quality::SetPopulationScale(int scale) { populationScale = std::clamp(scale, 1, MaxPopulationScale); }

}  // namespace App
