/*
 * Builds the humanoid animation clips from hand-written poses and puts them in the shared
 * ClipPoseLibrary under "Humanoid/" names. A pose is a list of bones with Euler angles; Merge lays
 * changes over a base pose, a Key gives a pose a time from 0 to 1, and Tracks turns keys into the
 * per-bone tracks the library stores. RegisterAll does this clip by clip, and the public functions
 * at the end trigger it when needed. The shared poses are globals built from one another, so
 * registration must not run before they are initialised.
 */
#include "content/rig/HumanoidPoses.h"

#include "engine/animation/ClipPoseLibrary.h"
#include "engine/animation/HumanBone.h"

#include <utility>

namespace Content {

using Engine::BoneTrack;
using Engine::HumanBone;
using Engine::Vec3;
using B = HumanBone;

namespace {

// One moment of a clip. Time is a fraction of the clip, 0 at its start and 1 at its end; rotations
// are Euler angles in degrees. Positions may be left out, and in these clips they are given for
// the hips alone.
struct Key {
    float time;
    std::vector<std::pair<HumanBone, Vec3>> rotations;
    std::vector<std::pair<HumanBone, Vec3>> positions = {};
};

using Bones = std::vector<std::pair<HumanBone, Vec3>>;

// Lays b over a copy of a, so the base pose stays untouched. A bone's three angles are replaced as
// a whole, not axis by axis: an arm at {0, 0, -6} overlaid with {20, 0, 0} loses its -6. An
// overlay must therefore restate the angles it wants to keep. Bones that a lacks are appended.
Bones Merge(Bones a, const Bones& b) {
    for (const auto& [bone, v] : b) {
        bool replaced = false;
        for (auto& [ab, av] : a)
            if (ab == bone) {
                av = v;
                replaced = true;
            }
        if (!replaced) a.push_back({bone, v});
    }
    return a;
}

// Regroups keys by bone: one track per bone, in order of first mention. Samples are appended as
// the keys come, so the keys must be listed in rising time. A bone that a key leaves out gets no
// sample at that time, and rotations and positions are filled independently of each other.
std::vector<BoneTrack> Tracks(const std::vector<Key>& keys) {
    std::vector<BoneTrack> tracks;
    // Finds the bone's track by name or adds an empty one. The returned reference points into the
    // vector and may dangle once another track is added, so use it at once, as the loop below
    // does.
    auto track = [&](HumanBone b) -> BoneTrack& {
        const std::string name(Engine::HumanBoneName(b));
        for (BoneTrack& t : tracks)
            if (t.bone == name) return t;
        tracks.push_back(BoneTrack{name, {}, {}});
        return tracks.back();
    };
    for (const Key& k : keys) {
        for (const auto& [b, e] : k.rotations) track(b).rotations.push_back({k.time, Engine::EulerToQuat(e)});
        for (const auto& [b, p] : k.positions) track(b).positions.push_back({k.time, p});
    }
    return tracks;
}

// One pose held for the whole clip.
std::vector<BoneTrack> Hold(const Bones& bones, const Bones& positions = {}) {
    return Tracks({{0.0f, bones, positions}});
}

// The base of the full-body poses; it names fifteen bones, so a clip merged from it drives them
// all. Signs used throughout: negative X swings a thigh or upper arm forward and bends an elbow,
// positive X bends a knee and leans the spine forward. Z moves limbs outward when negative on the
// left and positive on the right. The poses below copy from this one during static initialisation,
// so it has to stay above them.
const Bones standing = {{B::Hips, {0, 0, 0}},          {B::Spine, {2, 0, 0}},         {B::Chest, {0, 0, 0}},
                        {B::Neck, {0, 0, 0}},          {B::Head, {0, 0, 0}},          {B::LeftUpperArm, {0, 0, -6}},
                        {B::RightUpperArm, {0, 0, 6}}, {B::LeftLowerArm, {-8, 0, 0}}, {B::RightLowerArm, {-8, 0, 0}},
                        {B::LeftUpperLeg, {0, 0, 0}},  {B::RightUpperLeg, {0, 0, 0}}, {B::LeftLowerLeg, {2, 0, 0}},
                        {B::RightLowerLeg, {2, 0, 0}}, {B::LeftFoot, {0, 0, 0}},      {B::RightFoot, {0, 0, 0}}};
const Vec3 hipsStand{0, 0.95f, 0};
// Seated hips are 0.95 - 0.55 = 0.4 lower than standing ones and 0.1 further along Z.
const Vec3 hipsSeat{0, 0.55f, 0.1f};

// Left leg forward, right leg back, chest turned 15 degrees and both forearms folded up. The
// fighting clips start and end here, so a change moves their first and last keys together.
const Bones fightGuard = Merge(standing, {{B::LeftUpperArm, {-45, 0, -10}},
                                          {B::RightUpperArm, {-40, 0, 10}},
                                          {B::LeftLowerArm, {-110, 0, 0}},
                                          {B::RightLowerArm, {-105, 0, 0}},
                                          {B::LeftUpperLeg, {-12, 0, 0}},
                                          {B::RightUpperLeg, {10, 0, 0}},
                                          {B::LeftLowerLeg, {15, 0, 0}},
                                          {B::RightLowerLeg, {12, 0, 0}},
                                          {B::Spine, {8, 0, 0}},
                                          {B::Chest, {0, 15, 0}}});

// Angles add up down the leg: -90 at the thigh and 85 at the knee leave the shin 5 degrees off
// vertical. The arms keep their standing values, hanging at the sides.
const Bones sitting = Merge(standing, {{B::LeftUpperLeg, {-90, 0, 0}},
                                       {B::RightUpperLeg, {-90, 0, 0}},
                                       {B::LeftLowerLeg, {85, 0, 0}},
                                       {B::RightLowerLeg, {85, 0, 0}},
                                       {B::LeftFoot, {-5, 0, 0}},
                                       {B::RightFoot, {-5, 0, 0}}});

// Sitting with both hands raised in front. Legs and feet come from the sitting pose, so car clips
// can go from one to the other by moving the arms alone.
const Bones wheel = Merge(sitting, {{B::LeftUpperArm, {-50, 0, -5}},
                                    {B::RightUpperArm, {-50, 0, 5}},
                                    {B::LeftLowerArm, {-40, 0, 0}},
                                    {B::RightLowerArm, {-40, 0, 0}}});

// Built on standing rather than sitting: the thighs rise 65 degrees instead of 90 and spread by 8,
// and the spine leans 20 degrees towards the outstretched arms.
const Bones riding = Merge(standing, {{B::Spine, {20, 0, 0}},
                                      {B::LeftUpperLeg, {-65, 0, -8}},
                                      {B::RightUpperLeg, {-65, 0, 8}},
                                      {B::LeftLowerLeg, {75, 0, 0}},
                                      {B::RightLowerLeg, {75, 0, 0}},
                                      {B::LeftUpperArm, {-65, 0, -8}},
                                      {B::RightUpperArm, {-65, 0, 8}},
                                      {B::LeftLowerArm, {-20, 0, 0}},
                                      {B::RightLowerArm, {-20, 0, 0}}});

// A gait cycle: left foot forward at 0, right foot forward at 0.5.
std::vector<BoneTrack> Gait(float thigh, float knee, float arm, float elbow, float lean, float bob) {
    // The pose with both feet apart. The sign s mirrors thighs, arms and chest; each arm swings
    // against the leg on its side. For the walk (thigh 22, knee 40) with the left foot forward,
    // the left thigh is at -22 and the right at 22, while the leading knee bends 40 * 0.15 = 6
    // degrees and the trailing one 20.
    auto contact = [&](bool leftForward) {
        const float s = leftForward ? 1.0f : -1.0f;
        return Merge(standing, {{B::Spine, {lean, 0, 0}},
                                {B::Chest, {0, 6 * s, 0}},
                                {B::LeftUpperLeg, {-thigh * s, 0, 0}},
                                {B::RightUpperLeg, {thigh * s, 0, 0}},
                                {B::LeftLowerLeg, {leftForward ? knee * 0.15f : knee * 0.5f, 0, 0}},
                                {B::RightLowerLeg, {leftForward ? knee * 0.5f : knee * 0.15f, 0, 0}},
                                {B::LeftUpperArm, {arm * s, 0, -6}},
                                {B::RightUpperArm, {-arm * s, 0, 6}},
                                {B::LeftLowerArm, {-elbow, 0, 0}},
                                {B::RightLowerArm, {-elbow, 0, 0}}});
    };
    // The pose between two contacts: one leg carries the body nearly straight while the other
    // swings through with the full knee bend. In the walk the standing thigh is at 2.2 degrees
    // with its knee at 4, the swinging thigh at -11 with its knee at 40.
    auto passing = [&](bool leftStance) {
        return Merge(standing, {{B::Spine, {lean, 0, 0}},
                                {B::Chest, {0, 0, 0}},
                                {B::LeftUpperLeg, {leftStance ? thigh * 0.1f : -thigh * 0.5f, 0, 0}},
                                {B::RightUpperLeg, {leftStance ? -thigh * 0.5f : thigh * 0.1f, 0, 0}},
                                {B::LeftLowerLeg, {leftStance ? knee * 0.1f : knee, 0, 0}},
                                {B::RightLowerLeg, {leftStance ? knee : knee * 0.1f, 0, 0}},
                                {B::LeftUpperArm, {0, 0, -6}},
                                {B::RightUpperArm, {0, 0, 6}},
                                {B::LeftLowerArm, {-elbow, 0, 0}},
                                {B::RightLowerArm, {-elbow, 0, 0}}});
    };
    // The hips sink by bob when the legs are spread and regain standing height when one passes the
    // other. In the walk that is 0.93 against 0.95.
    const Vec3 low = hipsStand - Vec3(0, bob, 0);
    // The foot in front at one contact becomes the standing leg of the next passing pose: left at
    // 0, left stance at 0.25, right in front at 0.5. The last key repeats the first, so the cycle
    // loops without a jump.
    return Tracks({{0.0f, contact(true), {{B::Hips, low}}},
                   {0.25f, passing(true), {{B::Hips, hipsStand}}},
                   {0.5f, contact(false), {{B::Hips, low}}},
                   {0.75f, passing(false), {{B::Hips, hipsStand}}},
                   {1.0f, contact(true), {{B::Hips, low}}}});
}

// Builds and registers the whole set in one go. Poses used by several clips are local constants
// declared just before their first use, so reordering the groups can break the build.
void RegisterAll() {
    // Adds the "Humanoid/" prefix to the name. HumanoidPoseNames filters on that prefix and
    // RegisterHumanoidPoses checks for "Humanoid/Idle", so the three must agree.
    auto reg = [](const char* name, std::vector<BoneTrack> tracks) {
        Engine::ClipPoseLibrary::Register(std::string("Humanoid/") + name, std::move(tracks));
    };
    // Locomotion.
    reg("Idle", Tracks({{0.0f, standing, {{B::Hips, hipsStand}}},
                        {0.5f,
                         Merge(standing, {{B::Chest, {-2, 0, 0}}, {B::Head, {2, 0, 0}}}),
                         {{B::Hips, hipsStand + Vec3(0, 0.005f, 0)}}},
                        {1.0f, standing, {{B::Hips, hipsStand}}}}));
    // The right arm has the same angles as in LaserHand further down; change both together to keep
    // the full-body pose and the arm-only one alike.
    reg("LaserIdle",
        Hold(Merge(standing,
                   {{B::RightUpperArm, {-45, 0, 30}}, {B::RightLowerArm, {-140, 0, 0}}, {B::Head, {-5, 0, 0}}}),
             {{B::Hips, hipsStand}}));
    // A step on the spot: the hips twist 12 degrees and come back to 0, so the clip by itself
    // leaves the character facing as before. TurnRight mirrors it with the other leg and the
    // opposite sign.
    reg("TurnLeft",
        Tracks({{0.0f, standing},
                {0.5f, Merge(standing,
                             {{B::Hips, {0, -12, 0}}, {B::LeftUpperLeg, {-10, 0, 0}}, {B::LeftLowerLeg, {20, 0, 0}}})},
                {1.0f, standing}}));
    reg("TurnRight",
        Tracks({{0.0f, standing},
                {0.5f, Merge(standing,
                             {{B::Hips, {0, 12, 0}}, {B::RightUpperLeg, {-10, 0, 0}}, {B::RightLowerLeg, {20, 0, 0}}})},
                {1.0f, standing}}));
    // The arguments are thigh swing, knee bend, arm swing, elbow bend and forward lean in degrees,
    // then the dip of the hips. All six grow from walk through run to sprint.
    reg("Walk", Gait(22, 40, 15, 12, 3, 0.02f));
    reg("Run", Gait(38, 85, 35, 75, 10, 0.05f));
    reg("Sprint", Gait(50, 110, 55, 90, 16, 0.07f));
    // Airborne.
    reg("JumpRise", Hold(Merge(standing, {{B::LeftUpperLeg, {-35, 0, 0}},
                                          {B::LeftLowerLeg, {60, 0, 0}},
                                          {B::RightUpperLeg, {5, 0, 0}},
                                          {B::RightLowerLeg, {20, 0, 0}},
                                          {B::LeftUpperArm, {20, 0, -20}},
                                          {B::RightUpperArm, {-40, 0, 20}}})));
    // The arms open further from one airborne pose to the next: 20 degrees in the rise, 35 here
    // and 60 in the fall.
    reg("JumpApex", Hold(Merge(standing, {{B::LeftUpperLeg, {-30, 0, 0}},
                                          {B::RightUpperLeg, {-20, 0, 0}},
                                          {B::LeftLowerLeg, {50, 0, 0}},
                                          {B::RightLowerLeg, {45, 0, 0}},
                                          {B::LeftUpperArm, {-20, 0, -35}},
                                          {B::RightUpperArm, {-20, 0, 35}}})));
    reg("Fall", Hold(Merge(standing, {{B::LeftUpperLeg, {-15, 0, -5}},
                                      {B::RightUpperLeg, {-5, 0, 5}},
                                      {B::LeftLowerLeg, {25, 0, 0}},
                                      {B::RightLowerLeg, {15, 0, 0}},
                                      {B::LeftUpperArm, {-30, 0, -60}},
                                      {B::RightUpperArm, {-30, 0, 60}}})));
    // The leg angles cancel out, -60 + 100 - 40 = 0, which keeps the soles level while the knees
    // are deeply bent. Change one of the three and the others must follow. Landing, rolling,
    // getting up and investigating all build on this pose.
    const Bones crouch = Merge(standing, {{B::Spine, {25, 0, 0}},
                                          {B::LeftUpperLeg, {-60, 0, 0}},
                                          {B::RightUpperLeg, {-60, 0, 0}},
                                          {B::LeftLowerLeg, {100, 0, 0}},
                                          {B::RightLowerLeg, {100, 0, 0}},
                                          {B::LeftFoot, {-40, 0, 0}},
                                          {B::RightFoot, {-40, 0, 0}}});
    // The hips start at 0.95 - 0.25 = 0.7 and rise with the legs as they straighten; with folded
    // legs at standing height the feet would hang in the air.
    reg("Land",
        Tracks({{0.0f, crouch, {{B::Hips, hipsStand - Vec3(0, 0.25f, 0)}}}, {1.0f, standing, {{B::Hips, hipsStand}}}}));
    // Landing at a run: a shallow dip in mid stride, so the legs carry on running out of it.
    const Bones landStride = Merge(standing, {{B::Spine, {14, 0, 0}},
                                              {B::LeftUpperLeg, {-35, 0, 0}},
                                              {B::RightUpperLeg, {20, 0, 0}},
                                              {B::LeftLowerLeg, {30, 0, 0}},
                                              {B::RightLowerLeg, {55, 0, 0}},
                                              {B::LeftUpperArm, {30, 0, -6}},
                                              {B::RightUpperArm, {-30, 0, 6}},
                                              {B::LeftLowerArm, {-60, 0, 0}},
                                              {B::RightLowerArm, {-60, 0, 0}}});
    // Ends in stride, not upright: the spine goes from 14 to 10 degrees, the lean of the Run clip,
    // and the hips finish at 0.91, inside the run's range of 0.90 to 0.95.
    reg("LandRun",
        Tracks({{0.0f, landStride, {{B::Hips, hipsStand - Vec3(0, 0.1f, 0)}}},
                {1.0f, Merge(landStride, {{B::Spine, {10, 0, 0}}}), {{B::Hips, hipsStand - Vec3(0, 0.04f, 0)}}}}));
    reg("Roll", Tracks({{0.0f, crouch},
                        {0.5f, Merge(crouch, {{B::Hips, {180, 0, 0}}, {B::Spine, {60, 0, 0}}, {B::Chest, {30, 0, 0}}})},
                        {1.0f, crouch}}));
    // Fighting.
    reg("FightIdle",
        Tracks({{0.0f, fightGuard}, {0.5f, Merge(fightGuard, {{B::Spine, {10, 0, 0}}})}, {1.0f, fightGuard}}));
    // The chest swings from 15 to -25 degrees, a turn of 40 that brings the right shoulder forward
    // behind the fist, while the elbow opens from -105 to -5. The left arm is not overlaid and so
    // stays in guard.
    reg("Punch", Tracks({{0.0f, fightGuard},
                         {0.45f, Merge(fightGuard, {{B::RightUpperArm, {-90, 0, 5}},
                                                    {B::RightLowerArm, {-5, 0, 0}},
                                                    {B::Chest, {0, -25, 0}},
                                                    {B::Spine, {12, 0, 0}}})},
                         {1.0f, fightGuard}}));
    // At 0.4 the leg is out almost straight and the body leans back 15 degrees against it. The key
    // at 0.8 folds the knee to 60 so that the foot is drawn back before it returns to the guard.
    reg("Kick", Tracks({{0.0f, fightGuard},
                        {0.4f, Merge(fightGuard, {{B::RightUpperLeg, {-85, 0, 0}},
                                                  {B::RightLowerLeg, {5, 0, 0}},
                                                  {B::Spine, {-15, 0, 0}},
                                                  {B::LeftUpperArm, {-20, 0, -45}}})},
                        {0.8f, Merge(fightGuard, {{B::RightUpperLeg, {-30, 0, 0}}, {B::RightLowerLeg, {60, 0, 0}}})},
                        {1.0f, fightGuard}}));
    // Cars: the driver's door is on the character's right as he faces the car from the handle.
    const Bones reach =
        Merge(standing, {{B::RightUpperArm, {-65, 0, 10}}, {B::RightLowerArm, {-25, 0, 0}}, {B::Spine, {8, 0, 0}}});
    // The counterpart of reach: the elbow folds from -25 to -70 and the spine goes from 8 degrees
    // forward to 5 back, so the body's weight seems to move the door.
    const Bones pull =
        Merge(standing, {{B::RightUpperArm, {-30, 0, 25}}, {B::RightLowerArm, {-70, 0, 0}}, {B::Spine, {-5, 0, 0}}});
    reg("OpenCarDoor", Tracks({{0.0f, standing}, {0.45f, reach}, {0.8f, pull}, {1.0f, standing}}));
    // Uses reach and pull for the right arm and adds the left, so both hands take hold. The spine
    // values are replaced by larger ones, 25 forward and then 15 back, and the legs brace during
    // the pull.
    reg("ThrowOutDriver",
        Tracks(
            {{0.0f, standing},
             {0.35f,
              Merge(reach, {{B::LeftUpperArm, {-70, 0, -10}}, {B::LeftLowerArm, {-25, 0, 0}}, {B::Spine, {25, 0, 0}}})},
             {0.6f, Merge(pull, {{B::LeftUpperArm, {-20, 0, -30}},
                                 {B::LeftLowerArm, {-80, 0, 0}},
                                 {B::Spine, {-15, 0, 0}},
                                 {B::LeftUpperLeg, {10, 0, 0}},
                                 {B::RightUpperLeg, {-20, 0, 0}},
                                 {B::RightLowerLeg, {25, 0, 0}}})},
             {1.0f, standing}}));
    // The hips go down in two steps, 0.95 to 0.75 to 0.55, with the left leg lifted furthest. The
    // clip ends in sitting, not wheel: hips and legs match the driving poses and only the arms
    // still have to come up.
    reg("GetInCar", Tracks({{0.0f, standing, {{B::Hips, hipsStand}}},
                            {0.5f,
                             Merge(standing, {{B::Spine, {30, 0, 0}},
                                              {B::LeftUpperLeg, {-70, 0, 0}},
                                              {B::LeftLowerLeg, {70, 0, 0}},
                                              {B::RightUpperLeg, {-30, 0, 0}},
                                              {B::RightLowerLeg, {50, 0, 0}}}),
                             {{B::Hips, hipsStand - Vec3(0, 0.2f, 0)}}},
                            {1.0f, sitting, {{B::Hips, hipsSeat}}}}));
    // The left arm goes out 45 degrees to the side, then draws in with a bent elbow. The two
    // middle keys give no hips position; the keys at 0 and 1 hold the same seat position, so
    // nothing is lost. The end pose is the first pose of SittingInCar.
    reg("CloseCarDoorFromInside",
        Tracks(
            {{0.0f, wheel, {{B::Hips, hipsSeat}}},
             {0.5f, Merge(sitting,
                          {{B::LeftUpperArm, {-60, 0, -45}}, {B::LeftLowerArm, {-20, 0, 0}}, {B::Chest, {0, -15, 0}}})},
             {0.8f, Merge(sitting, {{B::LeftUpperArm, {-40, 0, -20}}, {B::LeftLowerArm, {-70, 0, 0}}})},
             {1.0f, wheel, {{B::Hips, hipsSeat}}}}));
    // Only the head moves, 8 degrees to one side and back. First and last rotations are equal, so
    // the clip can loop while he drives.
    reg("SittingInCar",
        Tracks({{0.0f, wheel, {{B::Hips, hipsSeat}}}, {0.5f, Merge(wheel, {{B::Head, {0, 8, 0}}})}, {1.0f, wheel}}));
    // The left arm reaches for the door at 0.2 while he is still seated, then the left leg leads
    // at 0.6. That key gives the hips 0.75, halfway between the seat at 0.55 and standing at 0.95.
    reg("GetOutOffCar",
        Tracks(
            {{0.0f, wheel, {{B::Hips, hipsSeat}}},
             {0.2f, Merge(sitting, {{B::LeftUpperArm, {-60, 0, -45}}, {B::LeftLowerArm, {-20, 0, 0}}})},
             {0.6f,
              Merge(standing, {{B::Spine, {30, 0, 0}}, {B::LeftUpperLeg, {-70, 0, 0}}, {B::LeftLowerLeg, {70, 0, 0}}}),
              {{B::Hips, hipsStand - Vec3(0, 0.2f, 0)}}},
             {1.0f, standing, {{B::Hips, hipsStand}}}}));
    reg("CloseCarDoor", Tracks({{0.0f, standing}, {0.4f, Merge(reach, {{B::Chest, {0, 20, 0}}})}, {1.0f, standing}}));
    // Starts from sitting rather than wheel and gives the two arms different angles, so the hands
    // do not rest side by side as on a steering wheel.
    reg("SittingInHelicopter", Hold(Merge(sitting, {{B::LeftUpperArm, {-35, 0, -5}},
                                                    {B::RightUpperArm, {-45, 0, 5}},
                                                    {B::LeftLowerArm, {-45, 0, 0}},
                                                    {B::RightLowerArm, {-35, 0, 0}}}),
                                    {{B::Hips, hipsSeat}}));
    // Two-wheelers and the gyroboard.
    const Vec3 hipsRide{0, 0.9f, -0.05f};
    // The right leg goes over: raised 80 degrees and spread 40 outward. GetOffBike does the same
    // with the left leg, where outward is -40.
    reg("GetOnBike",
        Tracks(
            {{0.0f, standing, {{B::Hips, hipsStand}}},
             {0.5f, Merge(standing,
                          {{B::RightUpperLeg, {-80, 0, 40}}, {B::RightLowerLeg, {40, 0, 0}}, {B::Spine, {15, 0, 0}}})},
             {1.0f, riding, {{B::Hips, hipsRide}}}}));
    reg("SittingOnBike", Hold(riding, {{B::Hips, hipsRide}}));
    reg("GetOffBike",
        Tracks(
            {{0.0f, riding, {{B::Hips, hipsRide}}},
             {0.5f, Merge(standing,
                          {{B::LeftUpperLeg, {-80, 0, -40}}, {B::LeftLowerLeg, {40, 0, 0}}, {B::Spine, {15, 0, 0}}})},
             {1.0f, standing, {{B::Hips, hipsStand}}}}));
    // Leans lower than riding, 30 degrees against 20, with the arms further forward. The thighs
    // and knees come from riding and serve for getting on and off; SittingOnBicycle replaces them
    // in each of its keys.
    const Bones pedalling =
        Merge(riding, {{B::Spine, {30, 0, 0}}, {B::LeftUpperArm, {-75, 0, -12}}, {B::RightUpperArm, {-75, 0, 12}}});
    reg("GetOnBicycle",
        Tracks({{0.0f, standing, {{B::Hips, hipsStand}}},
                {0.5f, Merge(standing, {{B::RightUpperLeg, {-85, 0, 35}}, {B::RightLowerLeg, {60, 0, 0}}})},
                {1.0f, pedalling, {{B::Hips, hipsRide}}}}));
    // One turn of the pedals per clip. The raised leg has its thigh at -80 and knee at 100, the
    // lower one -40 and 50; the sides swap at 0.5 and swap back at 1, so the loop closes.
    reg("SittingOnBicycle", Tracks({{0.0f,
                                     Merge(pedalling, {{B::LeftUpperLeg, {-80, 0, -5}},
                                                       {B::RightUpperLeg, {-40, 0, 5}},
                                                       {B::LeftLowerLeg, {100, 0, 0}},
                                                       {B::RightLowerLeg, {50, 0, 0}}}),
                                     {{B::Hips, hipsRide}}},
                                    {0.5f, Merge(pedalling, {{B::LeftUpperLeg, {-40, 0, -5}},
                                                             {B::RightUpperLeg, {-80, 0, 5}},
                                                             {B::LeftLowerLeg, {50, 0, 0}},
                                                             {B::RightLowerLeg, {100, 0, 0}}})},
                                    {1.0f, Merge(pedalling, {{B::LeftUpperLeg, {-80, 0, -5}},
                                                             {B::RightUpperLeg, {-40, 0, 5}},
                                                             {B::LeftLowerLeg, {100, 0, 0}},
                                                             {B::RightLowerLeg, {50, 0, 0}}})}}));
    reg("GetOffBicycle",
        Tracks({{0.0f, pedalling, {{B::Hips, hipsRide}}},
                {0.5f, Merge(standing, {{B::LeftUpperLeg, {-85, 0, -35}}, {B::LeftLowerLeg, {60, 0, 0}}})},
                {1.0f, standing, {{B::Hips, hipsStand}}}}));
    // Both knees are slightly bent and the thighs turned 20 degrees in opposite directions. No
    // gyroboard clip gives a hips position, so none of them sets the hips' height.
    const Bones board = Merge(standing, {{B::LeftUpperLeg, {-15, 20, -8}},
                                         {B::RightUpperLeg, {-15, -20, 8}},
                                         {B::LeftLowerLeg, {25, 0, 0}},
                                         {B::RightLowerLeg, {25, 0, 0}},
                                         {B::LeftUpperArm, {-10, 0, -25}},
                                         {B::RightUpperArm, {-10, 0, 25}},
                                         {B::Hips, {0, 0, 0}}});
    // The right foot steps up first here, and the left foot steps down first in GetOffGyroboard.
    reg("GetOnGyroboard",
        Tracks({{0.0f, standing},
                {0.5f, Merge(standing, {{B::RightUpperLeg, {-45, 0, 0}}, {B::RightLowerLeg, {50, 0, 0}}})},
                {1.0f, board}}));
    reg("StandingOnGyroboard", Tracks({{0.0f, board}, {0.5f, Merge(board, {{B::Spine, {6, 0, 0}}})}, {1.0f, board}}));
    reg("GetOffGyroboard",
        Tracks({{0.0f, board},
                {0.5f, Merge(standing, {{B::LeftUpperLeg, {-45, 0, 0}}, {B::LeftLowerLeg, {50, 0, 0}}})},
                {1.0f, standing}}));
    // Climbing, rope, flight.
    const Bones hang = Merge(standing, {{B::LeftUpperArm, {-160, 0, -15}},
                                        {B::RightUpperArm, {-160, 0, 15}},
                                        {B::LeftLowerArm, {-20, 0, 0}},
                                        {B::RightLowerArm, {-20, 0, 0}},
                                        {B::LeftUpperLeg, {-30, 0, 0}},
                                        {B::RightUpperLeg, {-10, 0, 0}},
                                        {B::LeftLowerLeg, {60, 0, 0}},
                                        {B::RightLowerLeg, {40, 0, 0}},
                                        {B::Head, {-20, 0, 0}}});
    reg("ClimbIdle", Hold(hang));
    // In hang the left thigh is the higher one, -30 against -10. The middle key reverses that to
    // -10 and -40 while the right arm reaches up and the left comes down, so the limbs alternate
    // once per clip.
    reg("ClimbMove", Tracks({{0.0f, hang},
                             {0.5f, Merge(hang, {{B::LeftUpperArm, {-130, 0, -15}},
                                                 {B::RightUpperArm, {-175, 0, 15}},
                                                 {B::LeftUpperLeg, {-10, 0, 0}},
                                                 {B::RightUpperLeg, {-40, 0, 0}}})},
                             {1.0f, hang}}));
    reg("PullToRope", Hold(Merge(standing, {{B::RightUpperArm, {-170, 0, 10}},
                                            {B::RightLowerArm, {-5, 0, 0}},
                                            {B::LeftUpperArm, {-150, 0, -10}},
                                            {B::LeftLowerArm, {-15, 0, 0}},
                                            {B::LeftUpperLeg, {-20, 0, 0}},
                                            {B::LeftLowerLeg, {40, 0, 0}}})));
    // Hand over hand: one arm is up at -160 and nearly straight while the other is at -100 with
    // the elbow bent 60, and they swap at 0.5. The straight elbow is not listed because standing
    // already gives it -8.
    reg("PullRope", Tracks({{0.0f, Merge(standing, {{B::RightUpperArm, {-160, 0, 10}},
                                                    {B::LeftUpperArm, {-100, 0, -10}},
                                                    {B::LeftLowerArm, {-60, 0, 0}}})},
                            {0.5f, Merge(standing, {{B::RightUpperArm, {-100, 0, 10}},
                                                    {B::RightLowerArm, {-60, 0, 0}},
                                                    {B::LeftUpperArm, {-160, 0, -10}}})},
                            {1.0f, Merge(standing, {{B::RightUpperArm, {-160, 0, 10}},
                                                    {B::LeftUpperArm, {-100, 0, -10}},
                                                    {B::LeftLowerArm, {-60, 0, 0}}})}}));
    const Bones hover = Merge(standing, {{B::LeftUpperArm, {-10, 0, -35}},
                                         {B::RightUpperArm, {-10, 0, 35}},
                                         {B::LeftUpperLeg, {-5, 0, 0}},
                                         {B::RightUpperLeg, {5, 0, 0}},
                                         {B::RightLowerLeg, {30, 0, 0}}});
    reg("FlyHover", Tracks({{0.0f, hover}, {0.5f, Merge(hover, {{B::Spine, {5, 0, 0}}})}, {1.0f, hover}}));
    // Rotating the hips tips the whole body, as the other bones hang from them. The head turns
    // back by 60 of those 70 degrees so that he looks ahead instead of at the ground.
    reg("FlyForward", Hold(Merge(hover, {{B::Hips, {70, 0, 0}},
                                         {B::Head, {-60, 0, 0}},
                                         {B::RightUpperArm, {-170, 0, 5}},
                                         {B::LeftUpperArm, {10, 0, -10}}})));
    reg("FlyBack",
        Hold(Merge(hover, {{B::Hips, {-20, 0, 0}}, {B::LeftUpperLeg, {-30, 0, 0}}, {B::RightUpperLeg, {-25, 0, 0}}})));
    // Rolls the body 25 degrees and spreads the arm on the side he flies to. FlyRight is the
    // mirror image, with the signs and the arm swapped.
    reg("FlyLeft", Hold(Merge(hover, {{B::Hips, {0, 0, 25}}, {B::LeftUpperArm, {0, 0, -70}}})));
    reg("FlyRight", Hold(Merge(hover, {{B::Hips, {0, 0, -25}}, {B::RightUpperArm, {0, 0, 70}}})));
    // Getting up after a fall: lying face up / face down, then up through a crouch.
    reg("StandUpFromBack",
        Tracks({{0.0f, Merge(standing, {{B::Hips, {-90, 0, 0}}}), {{B::Hips, Vec3(0, 0.12f, 0)}}},
                {0.35f,
                 Merge(crouch, {{B::Hips, {-50, 0, 0}}, {B::Spine, {50, 0, 0}}, {B::LeftUpperArm, {20, 0, -20}}}),
                 {{B::Hips, Vec3(0, 0.25f, 0)}}},
                {0.7f, crouch, {{B::Hips, hipsStand - Vec3(0, 0.35f, 0)}}},
                {1.0f, standing, {{B::Hips, hipsStand}}}}));
    // The heights 0.12 and 0.35 are absolute, not offsets from standing: he starts lying almost on
    // the ground, and the arms at -90 push the hips up. From 0.7 on the keys are the same as in
    // StandUpFromBack.
    reg("StandUpFromBelly",
        Tracks(
            {{0.0f, Merge(standing, {{B::Hips, {90, 0, 0}}, {B::Head, {-40, 0, 0}}}), {{B::Hips, Vec3(0, 0.12f, 0)}}},
             {0.35f,
              Merge(crouch, {{B::Hips, {60, 0, 0}}, {B::LeftUpperArm, {-90, 0, 0}}, {B::RightUpperArm, {-90, 0, 0}}}),
              {{B::Hips, Vec3(0, 0.35f, 0)}}},
             {0.7f, crouch, {{B::Hips, hipsStand - Vec3(0, 0.35f, 0)}}},
             {1.0f, standing, {{B::Hips, hipsStand}}}}));
    // Police and rescuers.
    // Kneeling on the left knee beside a body, both hands on its chest, pressing twice a second.
    const Bones kneel = Merge(standing, {{B::Spine, {35, 0, 0}},
                                         {B::RightUpperLeg, {-90, 0, 0}},
                                         {B::RightLowerLeg, {90, 0, 0}},
                                         {B::LeftUpperLeg, {0, 0, 0}},
                                         {B::LeftLowerLeg, {95, 0, 0}},
                                         {B::LeftFoot, {30, 0, 0}}});
    // Kneeling height, 0.95 - 0.4 = 0.55. The rescue and the arrest share it, since both use the
    // kneeling legs.
    const Vec3 hipsKneel = hipsStand - Vec3(0, 0.4f, 0);
    // The Z signs are the reverse of the usual ones, 12 on the left and -12 on the right, which
    // brings the arms inward so the hands meet in front of the body.
    const Bones pressUp = Merge(kneel, {{B::LeftUpperArm, {-55, 0, 12}},
                                        {B::RightUpperArm, {-55, 0, -12}},
                                        {B::LeftLowerArm, {-25, 0, 0}},
                                        {B::RightLowerArm, {-25, 0, 0}},
                                        {B::Head, {20, 0, 0}}});
    // The push comes from the trunk: the spine goes from 35 to 48 degrees while the elbows
    // straighten from 25 to 3, so the arms pass the weight on.
    const Bones pressDown = Merge(pressUp, {{B::Spine, {48, 0, 0}},
                                            {B::LeftUpperArm, {-65, 0, 12}},
                                            {B::RightUpperArm, {-65, 0, -12}},
                                            {B::LeftLowerArm, {-3, 0, 0}},
                                            {B::RightLowerArm, {-3, 0, 0}}});
    // Two presses in each clip, at 0.25 and 0.75, with the hips dipping from 0.55 to 0.52 each
    // time. It starts and ends with the hands up, so it loops evenly.
    reg("Rescue", Tracks({{0.0f, pressUp, {{B::Hips, hipsKneel}}},
                          {0.25f, pressDown, {{B::Hips, hipsKneel - Vec3(0, 0.03f, 0)}}},
                          {0.5f, pressUp, {{B::Hips, hipsKneel}}},
                          {0.75f, pressDown, {{B::Hips, hipsKneel - Vec3(0, 0.03f, 0)}}},
                          {1.0f, pressUp, {{B::Hips, hipsKneel}}}}));
    // The arrest: a lunge at the hero, down on one knee over him, and both hands pulled together at his
    // back for the cuffs. Played once and held on the last key.
    const Bones lunge = Merge(standing, {{B::Spine, {30, 0, 0}},
                                         {B::RightUpperLeg, {-45, 0, 0}},
                                         {B::RightLowerLeg, {40, 0, 0}},
                                         {B::LeftUpperLeg, {20, 0, 0}},
                                         {B::LeftLowerLeg, {25, 0, 0}},
                                         {B::LeftUpperArm, {-75, 0, 10}},
                                         {B::RightUpperArm, {-75, 0, -10}},
                                         {B::LeftLowerArm, {-15, 0, 0}},
                                         {B::RightLowerArm, {-15, 0, 0}}});
    const Bones pin = Merge(kneel, {{B::Spine, {50, 0, 0}},
                                    {B::Chest, {10, 0, 0}},
                                    {B::Head, {25, 0, 0}},
                                    {B::LeftUpperArm, {-45, 0, 25}},
                                    {B::RightUpperArm, {-45, 0, -25}},
                                    {B::LeftLowerArm, {-50, 0, 0}},
                                    {B::RightLowerArm, {-50, 0, 0}}});
    // Built on pin, so legs, spine and head stay still and only the arms and chest move: the arms
    // close further inward, from 25 to 32 degrees, and the elbows fold from 50 to 70.
    const Bones cuff = Merge(pin, {{B::LeftUpperArm, {-40, 0, 32}},
                                   {B::RightUpperArm, {-40, 0, -32}},
                                   {B::LeftLowerArm, {-70, 0, 0}},
                                   {B::RightLowerArm, {-70, 0, 0}},
                                   {B::Chest, {10, 10, 0}}});
    // The cuff pose stands at both 0.8 and 1, so the movement is over before the clip ends and
    // holding the last key shows no sudden stop.
    reg("Arrest", Tracks({{0.0f, standing, {{B::Hips, hipsStand}}},
                          {0.25f, lunge, {{B::Hips, hipsStand - Vec3(0, 0.15f, 0)}}},
                          {0.55f, pin, {{B::Hips, hipsKneel}}},
                          {0.8f, cuff, {{B::Hips, hipsKneel}}},
                          {1.0f, cuff, {{B::Hips, hipsKneel}}}}));
    // The head looks down 15 degrees and sweeps from -30 to 30 and back, ending where it began so
    // that the search can repeat.
    reg("InvestigateStand", Tracks({{0.0f, Merge(standing, {{B::Head, {15, -30, 0}}})},
                                    {0.5f, Merge(standing, {{B::Head, {15, 30, 0}}})},
                                    {1.0f, Merge(standing, {{B::Head, {15, -30, 0}}})}}));
    // The hips must be lowered along with the crouching legs, here to 0.6. Only the right arm is
    // moved, reaching forward.
    reg("InvestigateCrouch", Hold(Merge(crouch, {{B::Spine, {40, 0, 0}}, {B::RightUpperArm, {-60, 0, 0}}}),
                                  {{B::Hips, hipsStand - Vec3(0, 0.35f, 0)}}));
    // Upper-body layers.
    const Bones pistol = {{B::Spine, {0, 0, 0}},
                          {B::Chest, {0, -10, 0}},
                          {B::RightUpperArm, {-88, 5, 0}},
                          {B::RightLowerArm, {-5, 0, 0}},
                          {B::LeftUpperArm, {-80, 25, 0}},
                          {B::LeftLowerArm, {-30, 0, 0}},
                          {B::Head, {0, 5, 0}}};
    // Like pistol, this is not merged onto standing: it names trunk, arms and head only. Clips
    // made from it have no tracks for hips or legs and so leave those to whatever else is playing.
    // Merging it onto standing would make the aiming clips drive the legs too.
    const Bones rifle = {{B::Spine, {0, 0, 0}},
                         {B::Chest, {0, -20, 0}},
                         {B::RightUpperArm, {-40, 0, 30}},
                         {B::RightLowerArm, {-90, 0, 0}},
                         {B::LeftUpperArm, {-75, 20, 0}},
                         {B::LeftLowerArm, {-25, 0, 0}},
                         {B::Head, {5, 10, 0}}};
    reg("AimPistol", Hold(pistol));
    reg("AimRifle", Hold(rifle));
    // The recoil peaks early, at 0.3: the arm kicks up from -88 to -105 and the elbow bends from 5
    // to 20, then the aim settles slowly. The 5 degrees of Y are restated because Merge replaces
    // all three angles.
    reg("ShotPistol",
        Tracks({{0.0f, pistol},
                {0.3f, Merge(pistol, {{B::RightUpperArm, {-105, 5, 0}}, {B::RightLowerArm, {-20, 0, 0}}})},
                {1.0f, pistol}}));
    // The left hand leaves the gun and the head looks down, while the right arm keeps the aiming
    // angles from pistol throughout.
    reg("Reload",
        Tracks({{0.0f, pistol},
                {0.4f, Merge(pistol,
                             {{B::LeftUpperArm, {10, 0, -10}}, {B::LeftLowerArm, {-40, 0, 0}}, {B::Head, {20, 0, 0}}})},
                {1.0f, pistol}}));
    // Shakes the chest by 4 degrees around the rifle pose. The -20 of Y is repeated in the
    // overlay, or the chest would turn to the front in the middle of each loop.
    reg("LoopFire", Tracks({{0.0f, rifle}, {0.5f, Merge(rifle, {{B::Chest, {-4, -20, 0}}})}, {1.0f, rifle}}));
    reg("LaserHand",
        Hold({{B::RightUpperArm, {-45, 0, 30}}, {B::RightLowerArm, {-140, 0, 0}}, {B::RightHand, {0, 0, 20}}}));
    const Bones grenadeHold = {{B::RightUpperArm, {20, 0, 15}}, {B::RightLowerArm, {-90, 0, 0}}, {B::Chest, {0, 0, 0}}};
    reg("GrenadeIdle", Hold(grenadeHold));
    // Each key lists the same three bones, so every track has a sample at all four times. The
    // throw itself lies between 0.35 and 0.5, where the chest whips round from 30 to -25 degrees.
    // It ends with the arm hanging down, not back in grenadeHold.
    reg("GrenadeThrow",
        Tracks({{0.0f, grenadeHold},
                {0.35f, {{B::RightUpperArm, {-150, 0, 30}}, {B::RightLowerArm, {-60, 0, 0}}, {B::Chest, {0, 30, 0}}}},
                {0.5f, {{B::RightUpperArm, {-100, 0, 10}}, {B::RightLowerArm, {-10, 0, 0}}, {B::Chest, {0, -25, 0}}}},
                {1.0f, {{B::RightUpperArm, {0, 0, 8}}, {B::RightLowerArm, {-10, 0, 0}}, {B::Chest, {0, 0, 0}}}}}));
    // A clip without tracks: the name can be found in the library, yet it moves no bone.
    reg("Null", {});
}

}  // namespace

// Cheap to call again, so callers need not keep track. The flag alone is not enough: if the
// library has lost its clips since, the missing "Humanoid/Idle" makes the whole set register
// again. That one clip stands for all the others in the check.
void RegisterHumanoidPoses() {
    static bool done = false;
    if (done && Engine::ClipPoseLibrary::Contains("Humanoid/Idle")) return;
    RegisterAll();
    done = true;
}

// Registers first, so the list is filled even when nothing has asked for a pose before. The names
// keep their prefix, for example "Humanoid/Walk".
std::vector<std::string> HumanoidPoseNames() {
    RegisterHumanoidPoses();
    std::vector<std::string> out;
    // The library may hold clips of other kinds. Searching backwards from position 0 can match
    // only at the very start, so a name with "Humanoid/" further in is left out.
    for (const std::string& n : Engine::ClipPoseLibrary::Names())
        if (n.rfind("Humanoid/", 0) == 0) out.push_back(n);
    return out;
}

}  // namespace Content
