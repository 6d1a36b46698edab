/*
 * Finds the humanoid's animator, builds the named states and their groups against it, and passes
 * parameter and layer-weight access through to it. OnCreate has to run first: until then the
 * handle is empty, reads give false or 0 and writes are dropped. ResetStates and the accessors
 * fetch the animator from the handle on each call and test it.
 */
#include "game/player/PlayerAnimatorHandler.h"

#include "game/core/CustomExtensions.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"

namespace App::Player::Definition {

void PlayerAnimatorHandler::OnCreate() {
    Engine::Animator* a = CustomExtensions::GetComponentInChildrenSafe<Engine::Animator>(Owner());
    animator = a;
    // States are addressed by full path, so base("Fly") stands for "Base Layer.Fly" on layer 0.
    auto base = [a](const char* s) { return Util::AnimatorState(std::string("Base Layer.") + s, a, BaseLayer); };
    NullState = base("NullState");
    GroundedState = base("Grounded");
    StandUpFromBackState = base("StandUpFromBack");
    StandUpFromBellyState = base("StandUpFromBelly");
    FightIdleState = base("FightIdle");
    PunchState = base("Punch");
    OpenCarDoorState = base("OpenCarDoor");
    GetInCarState = base("GetInCar");
    CloseCarDoorFromInsideState = base("CloseCarDoorFromInside");
    SittingInCarState = base("SittingInCar");
    GetOutOffCarState = base("GetOutOffCar");
    CloseCarDoorState = base("CloseCarDoor");
    ThrowOutDriverState = base("ThrowOutDriver");
    GetOnBikeState = base("GetOnBike");
    SittingOnBikeState = base("SittingOnBike");
    GetOffBikeState = base("GetOffBike");
    SittingInHelicopterState = base("SittingInHelicopter");
    GetOnGyroboardState = base("GetOnGyroboard");
    StandingOnGyroboardState = base("StandingOnGyroboard");
    GetOffGyroboardState = base("GetOffGyroboard");
    GetOnBicycleState = base("GetOnBicycle");
    SittingOnBicycleState = base("SittingOnBicycle");
    GetOffBicycleState = base("GetOffBicycle");
    ClimbIdleState = base("ClimbIdle");
    ClimbMoveState = base("ClimbMove");
    PullToRopeState = base("PullToRope");
    PullRopeState = base("PullRope");
    FlyState = base("Fly");
    // The grenade states live on their own layer, so they spell out its name and pass its index
    // instead of using the helper.
    GrenadeIdleState = Util::AnimatorState("GrenadeTorsoLayer.GrenadeIdle", a, GrenadeTorsoLayer);
    GrenadeThrowState = Util::AnimatorState("GrenadeTorsoLayer.GrenadeThrow", a, GrenadeTorsoLayer);
    // Assigned from ThrowOutDriverState, so these lines must stay below the one that builds it.
    ThrowOutBikeDriverState = ThrowOutDriverState;
    ThrowOutBicycleDriverState = ThrowOutDriverState;
    ThrowOutGyroboardDriverState = ThrowOutDriverState;
    // The groups are built from the states' present values; a state filled in after this point
    // would enter its group empty.
    FightMachine = Util::AnimatorMachine({FightIdleState, PunchState});
    CarMachine = Util::AnimatorMachine({OpenCarDoorState, GetInCarState, CloseCarDoorFromInsideState, SittingInCarState,
                                        GetOutOffCarState, CloseCarDoorState, ThrowOutDriverState});
    // ThrowOutDriverState is in the car, bike and bicycle groups alike, so that state alone does
    // not tell which vehicle is involved.
    BikeMachine = Util::AnimatorMachine({GetOnBikeState, SittingOnBikeState, GetOffBikeState, ThrowOutDriverState});
    BicycleMachine =
        Util::AnimatorMachine({GetOnBicycleState, SittingOnBicycleState, GetOffBicycleState, ThrowOutDriverState});
    ClimbMachine = Util::AnimatorMachine({ClimbIdleState, ClimbMoveState});
    InvestigateBlend = Util::AutoBlend(InvestigateBlendHash, 2.0f, a);
}

// Puts only the base layer back to Grounded. It does not itself clear parameters or layer weights,
// so whoever set them has to reset them.
void PlayerAnimatorHandler::ResetStates() {
    if (Engine::Animator* a = animator.Get()) {
        a->SetEnabled(true);
        a->Play(GroundedState.hash, BaseLayer);
    }
}

// Without an animator (logged at creation) the flags read false and writes go nowhere.
bool PlayerAnimatorHandler::GetBool(int hash) const {
    const Engine::Animator* a = animator.Get();
    return a && a->GetBool(hash);
}
void PlayerAnimatorHandler::SetBool(int hash, bool v) {
    if (Engine::Animator* a = animator.Get()) a->SetBool(hash, v);
}
float PlayerAnimatorHandler::GetFloat(int hash) const {
    const Engine::Animator* a = animator.Get();
    return a ? a->GetFloat(hash) : 0.0f;
}
void PlayerAnimatorHandler::SetFloat(int hash, float v) {
    if (Engine::Animator* a = animator.Get()) a->SetFloat(hash, v);
}
void PlayerAnimatorHandler::SetTrigger(int hash) {
    if (Engine::Animator* a = animator.Get()) a->SetTrigger(hash);
}
float PlayerAnimatorHandler::GetLayerWeight(int layer) const {
    const Engine::Animator* a = animator.Get();
    // An animator with fewer layers reads as weight 0: with two layers the valid indexes are 0 and
    // 1, so asking for layer 2 gives 0. SetLayerWeight ignores such a layer in the same way.
    return a && layer < a->LayerCount() ? a->GetLayerWeight(layer) : 0.0f;
}
void PlayerAnimatorHandler::SetLayerWeight(int layer, float w) {
    if (Engine::Animator* a = animator.Get(); a && layer < a->LayerCount()) a->SetLayerWeight(layer, w);
}

}  // namespace App::Player::Definition
