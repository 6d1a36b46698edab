/*
 * Turns frame ends, scene unloads and its own destruction into commits of a store it does not own.
 */
#include "engine/platform/PreferenceCommitter.h"

#include "engine/platform/PreferenceStore.h"

namespace Engine {

PreferenceCommitter::PreferenceCommitter(PreferenceStore* s) : store(s ? s : &PreferenceStore::Instance()) {}

PreferenceCommitter::~PreferenceCommitter() { CommitNow(); }

void PreferenceCommitter::EndOfFrame() {
    if (store->CommitInBackground() > 0) ++commits;
}

void PreferenceCommitter::SceneUnloading(Scene&) { CommitNow(); }

int PreferenceCommitter::CommitNow() {
    const int n = store->Commit();
    // Zero covers an empty buffer, a closed store and a failed write alike.
    if (n > 0) ++commits;
    return n;
}

}  // namespace Engine
