#pragma once
// The key poses of the humanoid clips, authored here and registered in Engine::ClipPoseLibrary as
// "Humanoid/<Name>" (the controller assets in assets/animation/ refer to them by that name).
//
// Angles are local bone rotations in degrees (pitch, yaw, roll) from the bind pose: a positive pitch
// swings a hanging limb backwards and leans the spine forward; a negative pitch on an upper leg or arm
// lifts it forwards; a positive pitch on a lower leg bends the knee, a negative one on a lower arm bends
// the elbow.
#include <string>
#include <vector>

namespace Content {

// Idempotent; call before loading a controller that uses the poses.
void RegisterHumanoidPoses();
std::vector<std::string> HumanoidPoseNames();

}  // namespace Content
