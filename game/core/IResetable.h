#pragma once
// Components that return to their initial state when their object is reused by a pool or respawned.
namespace App::Spawn {

class IResetable {
public:
    virtual ~IResetable() = default;
    virtual void ResetStates() = 0;
};

}  // namespace App::Spawn
