/*
 * Drives a person who pursues the hero and fires at him. Enabling hands the gun type to the gun
 * controller and sends the walker after the hero; from then on OnFrame picks between two modes,
 * chasing with the trigger released or standing, turning and firing. The interval timer carries
 * over between the modes, while disabling stops both gun controller and walker.
 */
#include "game/ai/ShotAIModule.h"

#include "game/ai/AIScanner.h"
#include "game/ai/NavmeshWalker.h"
#include "game/core/ServiceLocator.h"
#include "game/core/Tags.h"
#include "game/player/IWeapon.h"
#include "game/player/ShotController.h"

#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <limits>

namespace App::AI {

void ShotAIModule::OnCreate() {
    Engine::GameObject& root = ComponentsRoot();
    agent = root.GetComponent<Engine::NavMeshAgent>();
    shotController = root.GetComponent<Player::ShotController>();
    walker = Owner().GetComponent<NavmeshWalker>();
    scanner = Owner().GetComponent<AIScanner>();
}

void ShotAIModule::OnStart() {
    if (Player::ShotController* guns = shotController.Get())
        for (Weapons::IWeapon* w : guns->GetAllWeapons()) w->SetAmmoReserve(std::numeric_limits<int32_t>::max());
}

void ShotAIModule::OnEnable() {
    if (!player.Get()) player = ServiceLocator::GetSceneObject(Tags::Player, false);
    if (Player::ShotController* guns = shotController.Get()) {
        guns->gunType = gunType;
        guns->Run();
    }
    if (NavmeshWalker* w = walker.Get()) w->FollowTransform(this, player.Get(), NavmeshWalkerSpeed::Run);
    shotTimer.FakeDone(shotInterval);
}

void ShotAIModule::OnFrame() {
    Player::ShotController* guns = shotController.Get();
    Engine::GameObject* hero = player.Get();
    NavmeshWalker* w = walker.Get();
    if (!guns || !hero || !w) return;
    guns->gunType = gunType;
    Engine::Transform& root = ComponentsRoot().GetTransform();
    const Engine::Vec3 heroAt = hero->GetTransform().Position();
    const AIScanner* scan = scanner.Get();
    // A missing scanner counts as no clear line. At exactly 15 m he still shoots, because the test
    // is strictly greater.
    if (glm::length(heroAt - root.Position()) > ShootableDistance || !scan || !scan->Shootable()) {
        // The order is repeated only if the walker has another target or state, such as after the
        // Stop of the shooting branch.
        if (w->TargetTransform() != hero || w->State() != NavmeshWalkerState::FollowTarget)
            w->FollowTransform(this, hero, NavmeshWalkerSpeed::Run);
        guns->Control(false, false);
        return;
    }
    w->Stop();
    // Facing the hero at the AI object's own height: a turn about the vertical only.
    const Engine::Vec3 d(heroAt.x - root.Position().x, 0.0f, heroAt.z - root.Position().z);
    // With the hero straight above or below there is no direction to turn to, so the old rotation
    // stays. For d = (3, 0, 0) atan2 gives 90 degrees.
    if (d.x * d.x + d.z * d.z > 1e-8f)
        root.SetRotation(Engine::EulerToQuat({0.0f, std::atan2(d.x, d.z) * Engine::Rad2Deg, 0.0f}));
    // Between presses the trigger stays held with press false; the timer restarts only on a press.
    const bool press = shotTimer.Done();
    guns->Control(true, press);
    if (press) {
        ++presses;
        shotTimer.Run(shotInterval);
    }
}

void ShotAIModule::OnDisable() {
    if (Player::ShotController* guns = shotController.Get()) guns->Stop();
    if (NavmeshWalker* w = walker.Get()) w->Stop();
}

}  // namespace App::AI
