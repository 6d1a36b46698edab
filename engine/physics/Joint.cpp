/*
 * Passes enable, disable and change requests to the PhysicsWorld the joint registered with; before
 * registration and after Unregister world is null, so the requests do nothing.
 */
#include "engine/physics/Joint.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

Joint::~Joint() {
    if (world) world->Unregister(*this);
}

void Joint::Rebuild() {
    if (world) world->JointChanged(*this, false);
}

void Joint::RestPoseFromCurrent() {
    if (world) world->JointChanged(*this, true);
}

bool Joint::IsBuilt() const {
    // Flush comes first so pending changes count in the answer.
    if (world) world->Flush();
    return state && state->constraint != nullptr;
}

void Joint::OnEnable() { GetWorld().GetOrAddSystem<PhysicsWorld>().Register(*this); }

void Joint::OnDisable() {
    if (world) world->Unregister(*this);
}

}  // namespace Engine
