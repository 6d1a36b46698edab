#pragma once
namespace App::Player {

enum class RagdollState { animated = 0, ragdolled = 1, blendToAnim = 2 };

}  // namespace App::Player
