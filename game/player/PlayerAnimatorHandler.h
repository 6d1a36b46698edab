/*
 * Turns typed property calls into access to a single animator. Each parameter property pairs a
 * name hash with a private accessor for bools, floats or triggers, while layer weights go by
 * index. Values are not cached here, so a getter shows what the animator holds at that moment, and
 * components using the same property see each other's writes. The named states and groups are
 * members filled by OnCreate, for code that needs to know which animation is playing rather than
 * which flag is set.
 */
#pragma once
// The single gateway between game logic and a humanoid's animator: typed properties for every
// parameter, the layer weights, and the named states and state groups. It holds no game state of its
// own: mode components read their flags back from the animator through it. Serves the hero and every
// pedestrian, policeman and rescuer.
#include "game/core/AnimatorMachine.h"
#include "game/core/AnimatorState.h"
#include "game/core/AutoBlend.h"
#include "game/core/IResetable.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorHash.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace App::Player::Definition {

// The states, groups and InvestigateBlend are public and default-built until OnCreate has run, so
// another component must not rely on them before then. ResetStates comes from the second base,
// which lets code reset the handler without knowing its type.
class PlayerAnimatorHandler : public Engine::Component, public Spawn::IResetable {
public:
    // Parameter name hashes.
    static constexpr int FightHash = Engine::AnimatorHash("Fight");
    // These are computed at compile time from the strings. A string that no longer matches the
    // animator's parameter still compiles, so both have to be changed together.
    static constexpr int KickHash = Engine::AnimatorHash("Kick");
    static constexpr int PunchHash = Engine::AnimatorHash("Punch");
    static constexpr int LoopGunFireHash = Engine::AnimatorHash("LoopGunFire");
    static constexpr int UseCarHash = Engine::AnimatorHash("UseCar");
    static constexpr int UseBikeHash = Engine::AnimatorHash("UseBike");
    static constexpr int UseBicycleHash = Engine::AnimatorHash("UseBicycle");
    static constexpr int UseGyroboardHash = Engine::AnimatorHash("UseGyroboard");
    static constexpr int MirrorGetInVehicleHash = Engine::AnimatorHash("MirrorGetInVehicle");
    static constexpr int UseHelicopterHash = Engine::AnimatorHash("UseHelicopter");
    // This hashes the bare parameter name. The state of the same name is addressed separately, by
    // the path "Base Layer.ThrowOutDriver".
    static constexpr int ThrowOutDriverHash = Engine::AnimatorHash("ThrowOutDriver");
    static constexpr int ClimbHash = Engine::AnimatorHash("Climb");
    static constexpr int ClimbMoveHash = Engine::AnimatorHash("ClimbMove");
    static constexpr int PullToRopeHash = Engine::AnimatorHash("PullToRope");
    static constexpr int PullRopeHash = Engine::AnimatorHash("PullRope");
    static constexpr int RollHash = Engine::AnimatorHash("Roll");
    static constexpr int FlyHash = Engine::AnimatorHash("Fly");
    static constexpr int RescueHash = Engine::AnimatorHash("Rescue");
    static constexpr int InvestigateHash = Engine::AnimatorHash("Investigate");
    static constexpr int ArrestHash = Engine::AnimatorHash("Arrest");
    // IdleBlend, FlyX, FlyZ, SitOnBicycleBlend and Gun go through the float accessors. A hash
    // carries no type, so choosing the right accessor is up to the property below.
    static constexpr int IdleBlendHash = Engine::AnimatorHash("IdleBlend");
    static constexpr int FlyXHash = Engine::AnimatorHash("FlyX");
    static constexpr int FlyZHash = Engine::AnimatorHash("FlyZ");
    static constexpr int SitOnBicycleBlendHash = Engine::AnimatorHash("SitOnBicycleBlend");
    static constexpr int GunHash = Engine::AnimatorHash("Gun");
    static constexpr int InvestigateBlendHash = Engine::AnimatorHash("InvestigateBlend");
    // StandUp, Shot, Reload and ThrowGrenade are fired as triggers, not held as flags.
    static constexpr int StandUpHash = Engine::AnimatorHash("StandUp");
    static constexpr int ShotHash = Engine::AnimatorHash("Shot");
    static constexpr int ReloadHash = Engine::AnimatorHash("Reload");
    static constexpr int ThrowGrenadeHash = Engine::AnimatorHash("ThrowGrenade");

    // Layer numbers fixed by the controller asset.
    static constexpr int BaseLayer = 0;
    // The weight properties below use these indexes, and an animator needs at least index + 1
    // layers for them to take effect: LaserHandLayer, 2, needs three.
    static constexpr int TorsoGunLayer = 1;
    static constexpr int LaserHandLayer = 2;
    // Also the layer of the two grenade states, whose paths in OnCreate start with
    // "GrenadeTorsoLayer."; index and path have to name the same layer.
    static constexpr int GrenadeTorsoLayer = 3;

    // The animator is searched for only here, so one added to the object afterwards is not picked
    // up.
    void OnCreate() override;
    // Returns the base layer to Grounded but leaves the flags as they are; a mode that called
    // SetUseCar(true), for example, still has to clear it.
    void ResetStates() override;
    // The animator found among the object's children at creation (nullptr if none; logged then).
    Engine::Animator* GetAnimator() const { return animator.Get(); }

    // A false from any of these getters means either that the flag is clear or that there is no
    // animator; callers who must tell the two apart can test GetAnimator.
    bool Fight() const { return GetBool(FightHash); }
    void SetFight(bool v) { SetBool(FightHash, v); }
    bool Kick() const { return GetBool(KickHash); }
    void SetKick(bool v) { SetBool(KickHash, v); }
    bool Punch() const { return GetBool(PunchHash); }
    void SetPunch(bool v) { SetBool(PunchHash, v); }
    bool LoopGunFire() const { return GetBool(LoopGunFireHash); }
    void SetLoopGunFire(bool v) { SetBool(LoopGunFireHash, v); }
    // The vehicle flags are independent parameters. Setting one does not clear another, so
    // changing from car to bike takes two calls.
    bool UseCar() const { return GetBool(UseCarHash); }
    void SetUseCar(bool v) { SetBool(UseCarHash, v); }
    bool UseBike() const { return GetBool(UseBikeHash); }
    void SetUseBike(bool v) { SetBool(UseBikeHash, v); }
    bool UseBicycle() const { return GetBool(UseBicycleHash); }
    void SetUseBicycle(bool v) { SetBool(UseBicycleHash, v); }
    bool UseGyroboard() const { return GetBool(UseGyroboardHash); }
    void SetUseGyroboard(bool v) { SetBool(UseGyroboardHash, v); }
    bool MirrorGetInVehicle() const { return GetBool(MirrorGetInVehicleHash); }
    void SetMirrorGetInVehicle(bool v) { SetBool(MirrorGetInVehicleHash, v); }
    bool UseHelicopter() const { return GetBool(UseHelicopterHash); }
    void SetUseHelicopter(bool v) { SetBool(UseHelicopterHash, v); }
    // One flag for all vehicle types, just as the throw-out states are all the same base-layer
    // state.
    bool ThrowOutDriver() const { return GetBool(ThrowOutDriverHash); }
    void SetThrowOutDriver(bool v) { SetBool(ThrowOutDriverHash, v); }
    bool Climb() const { return GetBool(ClimbHash); }
    void SetClimb(bool v) { SetBool(ClimbHash, v); }
    bool ClimbMove() const { return GetBool(ClimbMoveHash); }
    void SetClimbMove(bool v) { SetBool(ClimbMoveHash, v); }
    bool PullToRope() const { return GetBool(PullToRopeHash); }
    void SetPullToRope(bool v) { SetBool(PullToRopeHash, v); }
    bool PullRope() const { return GetBool(PullRopeHash); }
    void SetPullRope(bool v) { SetBool(PullRopeHash, v); }
    bool Roll() const { return GetBool(RollHash); }
    void SetRoll(bool v) { SetBool(RollHash, v); }
    bool Fly() const { return GetBool(FlyHash); }
    void SetFly(bool v) { SetBool(FlyHash, v); }
    bool Rescue() const { return GetBool(RescueHash); }
    void SetRescue(bool v) { SetBool(RescueHash, v); }
    bool Investigate() const { return GetBool(InvestigateHash); }
    void SetInvestigate(bool v) { SetBool(InvestigateHash, v); }
    // A policeman cuffing the hero (played once, held while set).
    bool Arrest() const { return GetBool(ArrestHash); }
    void SetArrest(bool v) { SetBool(ArrestHash, v); }
    // LaserEyesController writes this together with the laser hand layer's weight, using the same
    // value from 0 to 1. The setter itself does not clamp.
    float IdleBlend() const { return GetFloat(IdleBlendHash); }
    void SetIdleBlend(float v) { SetFloat(IdleBlendHash, v); }
    float FlyX() const { return GetFloat(FlyXHash); }
    void SetFlyX(float v) { SetFloat(FlyXHash, v); }
    float FlyZ() const { return GetFloat(FlyZHash); }
    void SetFlyZ(float v) { SetFloat(FlyZHash, v); }
    // The animator sees only the hashed string "SitOnBicycleBlend"; the spelling of the accessor
    // matters to C++ callers alone.
    float SItOnBicycleBlend() const { return GetFloat(SitOnBicycleBlendHash); }
    void SetSItOnBicycleBlend(float v) { SetFloat(SitOnBicycleBlendHash, v); }
    // The gun type number (write only).
    void SetGun(float gunType) { SetFloat(GunHash, gunType); }
    // The triggers have no getter or reset here. To learn whether the animation is really playing,
    // look at the matching state, such as StandUpFromBackState, where there is one.
    void TriggerStandUp() { SetTrigger(StandUpHash); }
    void TriggerShot() { SetTrigger(ShotHash); }
    void TriggerReload() { SetTrigger(ReloadHash); }
    void TriggerThrowGrenade() { SetTrigger(ThrowGrenadeHash); }

    // The base layer has no weight property; only the three layers above it can be faded from
    // here.
    float TorsoGunLayerWeight() const { return GetLayerWeight(TorsoGunLayer); }
    void SetTorsoGunLayerWeight(float w) { SetLayerWeight(TorsoGunLayer, w); }
    // LaserEyesController reads this back each frame as the starting point of its fade, so a
    // second writer would shift the arm's movement.
    float LaserHandLayerWeight() const { return GetLayerWeight(LaserHandLayer); }
    void SetLaserHandLayerWeight(float w) { SetLayerWeight(LaserHandLayer, w); }
    float GrenadeLayerWeight() const { return GetLayerWeight(GrenadeTorsoLayer); }
    void SetGrenadeLayerWeight(float w) { SetLayerWeight(GrenadeTorsoLayer, w); }

    // "InvestigateBlend", blended at 2 per second; the owner advances it.
    Util::AutoBlend InvestigateBlend;

    // Named states.
    Util::AnimatorState NullState;
    // OnCreate ties each state to its path, animator and layer. A new state needs a member here
    // and a line there, or it stays default-built.
    Util::AnimatorState GroundedState;
    Util::AnimatorState StandUpFromBackState;
    Util::AnimatorState StandUpFromBellyState;
    Util::AnimatorState FightIdleState;
    Util::AnimatorState PunchState;
    Util::AnimatorState OpenCarDoorState;
    Util::AnimatorState GetInCarState;
    Util::AnimatorState CloseCarDoorFromInsideState;
    Util::AnimatorState SittingInCarState;
    Util::AnimatorState GetOutOffCarState;
    Util::AnimatorState CloseCarDoorState;
    Util::AnimatorState ThrowOutDriverState;
    Util::AnimatorState GetOnBikeState;
    Util::AnimatorState SittingOnBikeState;
    Util::AnimatorState GetOffBikeState;
    Util::AnimatorState SittingInHelicopterState;
    Util::AnimatorState GetOnGyroboardState;
    Util::AnimatorState StandingOnGyroboardState;
    Util::AnimatorState GetOffGyroboardState;
    Util::AnimatorState GetOnBicycleState;
    Util::AnimatorState SittingOnBicycleState;
    Util::AnimatorState GetOffBicycleState;
    Util::AnimatorState ClimbIdleState;
    Util::AnimatorState ClimbMoveState;
    Util::AnimatorState PullToRopeState;
    Util::AnimatorState PullRopeState;
    Util::AnimatorState FlyState;
    // The grenade states are on GrenadeTorsoLayer, so they can be active while the base layer
    // plays something else.
    Util::AnimatorState GrenadeIdleState;
    Util::AnimatorState GrenadeThrowState;
    Util::AnimatorState ThrowOutBikeDriverState;       // the shared "Base Layer.ThrowOutDriver"
    Util::AnimatorState ThrowOutBicycleDriverState;    // the shared "Base Layer.ThrowOutDriver"
    Util::AnimatorState ThrowOutGyroboardDriverState;  // the shared "Base Layer.ThrowOutDriver"

    // State groups.
    Util::AnimatorMachine FightMachine;
    // Helicopter, gyroboard, rope and fly states belong to no group, so code interested in them
    // has to check the single states.
    Util::AnimatorMachine CarMachine;
    Util::AnimatorMachine BikeMachine;
    Util::AnimatorMachine BicycleMachine;
    // Covers standing still and moving on a climb, so a check for climbing need not know which of
    // the two is playing.
    Util::AnimatorMachine ClimbMachine;

private:
    // These accessors are where a missing animator is handled. New properties should go through
    // them rather than through GetAnimator, whose result may be null.
    bool GetBool(int hash) const;
    void SetBool(int hash, bool v);
    float GetFloat(int hash) const;
    void SetFloat(int hash, float v);
    void SetTrigger(int hash);
    // The index is compared with the animator's layer count, so a humanoid whose animator has
    // fewer layers can share the same callers.
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float w);

    // A handle rather than a raw pointer: Get can return null, so the result is tested on each
    // use.
    Engine::Handle<Engine::Animator> animator;
};

}  // namespace App::Player::Definition
