#pragma once
namespace App::Player {

enum class RagdollState { animated = 0, ragdolled = 1, blendToAnim = 2 };

// Which axis of the hips bone points out of the character's belly.
enum class HipsForwardDirection { Up = 0, Down = 1, Forward = 2 };

// "animated", "ragdolled", "blendToAnim" (the dump's names).
const char* RagdollStateName(RagdollState state);

}  // namespace App::Player
