#pragma once

#include "MeshBuilder.h"

#include <OgreQuaternion.h>

#include <string>
#include <vector>

// Walking characters: a jointed figure of simple solids, each part rigidly
// bound to one bone, and a looping walk cycle. The figure stands on y = 0,
// faces -Z and its right hand is on +X.
namespace worldgen
{

enum HumanoidBone : unsigned short
{
    BoneRoot,
    BonePelvis,
    BoneChest,
    BoneHead,
    BoneUpperArmL,
    BoneForearmL,
    BoneUpperArmR,
    BoneForearmR,
    BoneThighL,
    BoneShinL,
    BoneFootL,
    BoneThighR,
    BoneShinR,
    BoneFootR,
    HumanoidBoneCount
};

struct BoneSpec
{
    std::string name;
    int parent; // index into the bone list, -1 for the root
    Ogre::Vector3 position; // relative to the parent, in the bind pose
};

// Transform of one bone relative to its bind pose.
struct BoneKey
{
    Ogre::Quaternion rotation = Ogre::Quaternion::IDENTITY;
    Ogre::Vector3 translate = Ogre::Vector3::ZERO;
};

enum class Headwear
{
    Hood,     // wrapped hood with a face slit and a headband
    StrawHat, // hair and a wide-brimmed hat
    Hair      // bare head
};

struct HumanoidStyle
{
    Ogre::ColourValue skin, shirt, sleeves, trousers, boots, belt, hands, headband;
    Headwear headwear;
    std::string material;
};

struct Humanoid
{
    MeshBuilder geometry;
    std::vector<BoneSpec> bones;
    // Mesh bounds: the figure plus the reach of its swinging limbs.
    Ogre::AxisAlignedBox bounds;
};

HumanoidStyle ninjaStyle();
HumanoidStyle villagerStyle();
HumanoidStyle farmerStyle();

Humanoid buildHumanoid(const HumanoidStyle& style);

// Length of one walk cycle (two steps) in animation seconds.
constexpr float walkCycleLength = 1.0f;
// Key frames per cycle; a last key repeats the first so the loop closes.
constexpr int walkKeyCount = 16;

// Pose of every bone at `phase` (0..1) of the walk cycle.
std::vector<BoneKey> walkPose(float phase);

} // namespace worldgen
