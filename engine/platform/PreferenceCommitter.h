#pragma once
// Commits the preference store once per frame, at the end of phase 7, and before a scene is unloaded
// (scene change) and when the world shuts down (exit). The frame's commit hands the changes to the store's
// writer thread and never waits for the disk; the scene-change and exit commits wait until the changes
// are in the file. Pausing code commits at once with
// `world.GetOrAddSystem<PreferenceCommitter>().CommitNow()` (which waits too) so that a process
// suspended while paused keeps what was written.
//
//   world.GetOrAddSystem<Engine::PreferenceCommitter>();            // the process-wide store
//   world.GetOrAddSystem<Engine::PreferenceCommitter>(&myStore);    // tests
#include "engine/core/WorldSystem.h"

namespace Engine {

class PreferenceStore;

class PreferenceCommitter : public WorldSystem {
public:
    static constexpr SystemOrder Order = SystemOrder::Preferences;
    explicit PreferenceCommitter(PreferenceStore* store = nullptr);  // nullptr: PreferenceStore::Instance()
    ~PreferenceCommitter() override;

    void EndOfFrame() override;
    void SceneUnloading(Scene&) override;

    // Writes everything buffered and waits for it; returns the number of changes written.
    int CommitNow();
    int CommitCount() const { return commits; }  // commits that wrote or handed over something

private:
    PreferenceStore* store;
    int commits = 0;
};

}  // namespace Engine
