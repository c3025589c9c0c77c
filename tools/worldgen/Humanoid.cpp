/*
 * Builds a jointed figure out of tubes, ellipsoids and boxes, and computes its walking pose. A
 * style function picks colours and headwear, buildHumanoid() turns them into a bone table, a mesh
 * and a bounding box, and walkPose() gives one key per bone for a moment of the stride. The bone
 * numbering ties these together: table rows, setBone() calls and keys use the same indices. The
 * figure faces -Z with its left side at -X.
 */
#include "Humanoid.h"

#include <algorithm>
#include <cmath>

namespace worldgen
{

namespace
{

using Ogre::Vector3;

Ogre::ColourValue rgb(float r, float g, float b)
{
    return Ogre::ColourValue(r, g, b, 1.0f);
}

Ogre::Quaternion aboutX(float degrees)
{
    return Ogre::Quaternion(Ogre::Degree(degrees), Vector3::UNIT_X);
}

Ogre::Quaternion aboutY(float degrees)
{
    return Ogre::Quaternion(Ogre::Degree(degrees), Vector3::UNIT_Y);
}

Ogre::Quaternion aboutZ(float degrees)
{
    return Ogre::Quaternion(Ogre::Degree(degrees), Vector3::UNIT_Z);
}

// Joint positions of the bind pose, in model space (figure 180 units tall).
const Vector3 pelvisAt(0, 95, 0);
const Vector3 chestAt(0, 110, 0);
const Vector3 neckAt(0, 150, 0);
// The bone offsets and the limb shapes both use these values, so moving a joint moves both. Torso
// and head shapes have their heights written out and must be adjusted by hand.
const float hipX = 10.0f, kneeY = 52.0f, ankleY = 10.0f;
const float shoulderX = 21.0f, shoulderY = 146.0f, elbowY = 117.0f, wristY = 91.0f;

} // namespace

HumanoidStyle ninjaStyle()
{
    HumanoidStyle s;
    s.skin = rgb(0.80f, 0.62f, 0.48f);
    s.shirt = rgb(0.13f, 0.14f, 0.20f);
    s.sleeves = rgb(0.11f, 0.12f, 0.17f);
    s.trousers = rgb(0.12f, 0.13f, 0.18f);
    s.boots = rgb(0.07f, 0.07f, 0.08f);
    s.belt = rgb(0.62f, 0.10f, 0.08f);
    s.hands = rgb(0.09f, 0.09f, 0.11f);
    s.headband = rgb(0.70f, 0.12f, 0.09f);
    // Hood changes more than the head in buildHumanoid(): it also adds a sash in the belt colour
    // and carries the sleeves down over the forearms.
    s.headwear = Headwear::Hood;
    s.material = "Kafle/Character";
    return s;
}

HumanoidStyle villagerStyle()
{
    HumanoidStyle s;
    s.skin = rgb(0.85f, 0.66f, 0.52f);
    s.shirt = rgb(0.36f, 0.45f, 0.58f);
    s.sleeves = rgb(0.85f, 0.82f, 0.72f);
    s.trousers = rgb(0.42f, 0.31f, 0.20f);
    s.boots = rgb(0.25f, 0.16f, 0.09f);
    s.belt = rgb(0.30f, 0.20f, 0.11f);
    // Copies the skin colour, so it has to come after s.skin is set.
    s.hands = s.skin;
    s.headband = rgb(0.86f, 0.74f, 0.42f); // straw
    // With this headwear the headband colour paints the hat, and buildHumanoid() uses a fixed
    // brown for the hair under it.
    s.headwear = Headwear::StrawHat;
    s.material = "Kafle/Character";
    return s;
}

HumanoidStyle farmerStyle()
{
    HumanoidStyle s;
    s.skin = rgb(0.72f, 0.52f, 0.38f);
    s.shirt = rgb(0.62f, 0.22f, 0.16f);
    s.sleeves = rgb(0.62f, 0.22f, 0.16f);
    s.trousers = rgb(0.28f, 0.33f, 0.22f);
    s.boots = rgb(0.20f, 0.13f, 0.08f);
    s.belt = rgb(0.18f, 0.12f, 0.07f);
    s.hands = s.skin;
    s.headband = rgb(0.30f, 0.20f, 0.12f); // hair
    s.headwear = Headwear::Hair;
    s.material = "Kafle/Character";
    return s;
}

Humanoid buildHumanoid(const HumanoidStyle& style)
{
    Humanoid h;
    // Each row holds a name, the parent's index and the offset from the parent's joint, and its
    // position must match its bone index. Offsets add up along the chain: the left forearm ends at
    // x = -21 - 2 = -23, y = 146 - 29 = 117, where its tube starts.
    h.bones = {
        {"Root", -1, Vector3::ZERO},
        {"Pelvis", BoneRoot, pelvisAt},
        {"Chest", BonePelvis, chestAt - pelvisAt},
        {"Head", BoneChest, neckAt - chestAt},
        {"UpperArm.L", BoneChest, Vector3(-shoulderX, shoulderY, 0) - chestAt},
        {"Forearm.L", BoneUpperArmL, Vector3(-2, elbowY - shoulderY, 0)},
        {"UpperArm.R", BoneChest, Vector3(shoulderX, shoulderY, 0) - chestAt},
        {"Forearm.R", BoneUpperArmR, Vector3(2, elbowY - shoulderY, 0)},
        {"Thigh.L", BonePelvis, Vector3(-hipX, 0, 0)},
        {"Shin.L", BoneThighL, Vector3(0, kneeY - pelvisAt.y, 0)},
        {"Foot.L", BoneShinL, Vector3(0, ankleY - kneeY, 0)},
        {"Thigh.R", BonePelvis, Vector3(hipX, 0, 0)},
        {"Shin.R", BoneThighR, Vector3(0, kneeY - pelvisAt.y, 0)},
        {"Foot.R", BoneShinR, Vector3(0, ankleY - kneeY, 0)},
    };

    // A reference into h, so the shapes land in the returned figure. Bone, colour and transform
    // stay set until changed, so the order of the calls below decides what each shape gets.
    MeshBuilder& g = h.geometry;
    g.setMaterial(style.material);
    g.setJitter(0.08f);

    for (int side = -1; side <= 1; side += 2)
    {
        // Multiplying x by s mirrors the limb: -1 builds the left side, 1 the right.
        const float s = static_cast<float>(side);
        const bool left = side < 0;
        // Leg.
        g.setBone(left ? BoneThighL : BoneThighR);
        g.setColour(style.trousers);
        g.addTube(Vector3(s * hipX, pelvisAt.y + 2, 0), Vector3(s * hipX, kneeY, 0), 10.5f, 8.0f, 12, false, false);
        g.setBone(left ? BoneShinL : BoneShinR);
        // Centred on the shin's own joint, the knee ball stays in place as the shin turns and
        // fills the gap where the two tubes part. It still has the trouser colour.
        g.addEllipsoid(Vector3(s * hipX, kneeY, 0), Vector3(8, 8, 8), 10, 6);
        g.setColour(style.boots);
        g.addTube(Vector3(s * hipX, kneeY - 6, 0), Vector3(s * hipX, ankleY, 0), 7.8f, 5.8f, 12, false, false);
        g.setBone(left ? BoneFootL : BoneFootR);
        // The centre is shifted towards -Z so the toes point the way the figure walks.
        g.addBox(Vector3(s * hipX, 5.5f, -6), Vector3(6.5f, 5.5f, 14));
        g.addEllipsoid(Vector3(s * hipX, ankleY, 0), Vector3(6, 5, 6), 8, 5);

        // Arm.
        const float sx = s * shoulderX;
        g.setBone(left ? BoneUpperArmL : BoneUpperArmR);
        g.setColour(style.shirt);
        g.addEllipsoid(Vector3(sx, shoulderY, 0), Vector3(7, 7, 7), 10, 6);
        g.setColour(style.sleeves);
        g.addTube(Vector3(sx, shoulderY, 0), Vector3(sx + s * 2, elbowY, 0), 5.8f, 4.6f, 10, false, false);
        g.setBone(left ? BoneForearmL : BoneForearmR);
        // The elbow ball does the same job as the knee's, a little wider than the 4.6 of the tubes
        // meeting there.
        g.addEllipsoid(Vector3(sx + s * 2, elbowY, 0), Vector3(4.7f, 4.7f, 4.7f), 8, 5);
        g.setColour(style.headwear == Headwear::Hood ? style.sleeves : style.skin);
        g.addTube(Vector3(sx + s * 2, elbowY, 0), Vector3(sx + s * 3, wristY, 0), 4.6f, 3.8f, 10, false, false);
        g.setColour(style.hands);
        // There is no wrist bone, so the hand moves rigidly with the forearm.
        g.addEllipsoid(Vector3(sx + s * 3, wristY - 5, -1), Vector3(3.6f, 6, 4.2f), 8, 6);
    }

    // Hips and belt.
    g.setBone(BonePelvis);
    g.setColour(style.trousers);
    g.addEllipsoid(Vector3(0, 96, 0), Vector3(19, 12, 12), 14, 8);
    g.setColour(style.belt);
    g.addTube(Vector3(0, 100, 0), Vector3(0, 107, 0), 17.5f, 17.5f, 16, false, false);

    // Chest and shoulders.
    g.setBone(BoneChest);
    g.setColour(style.shirt);
    g.addEllipsoid(Vector3(0, 127, 0), Vector3(18.5f, 26, 12), 16, 10);
    g.addEllipsoid(Vector3(0, 143, 0), Vector3(22, 8, 11), 14, 6);
    if (style.headwear == Headwear::Hood)
    {
        // Sash across the chest and the back.
        g.setColour(style.belt);
        for (float z : {-10.8f, 10.8f})
        {
            // The strip is built at the origin and then turned and moved, so it tilts about its
            // own middle. Front and back use the same angle, so both upper ends come out over the
            // right shoulder.
            g.setTransform(Ogre::Affine3(Vector3(0, 128, z), aboutZ(-35.0f)));
            g.addBox(Vector3::ZERO, Vector3(3.5f, 24, 1.6f));
        }
        // Without the reset the neck and head would be tilted and moved along with the sash.
        g.resetTransform();
    }

    // Neck and head.
    g.setBone(BoneHead);
    const bool hood = style.headwear == Headwear::Hood;
    g.setColour(hood ? style.shirt : style.skin);
    g.addTube(Vector3(0, 147, 0), Vector3(0, 157, 0), 5.5f, 5.0f, 10, false, false);
    // Still uses the neck's colour: under a hood the whole head is cloth, and the face is added as
    // a slit afterwards.
    g.addEllipsoid(Vector3(0, 166, 0), Vector3(11, 13, 12), 16, 10);
    if (hood)
    {
        // Face slit with the eyes, and a headband with two tails behind.
        g.setColour(style.skin);
        g.addBox(Vector3(0, 167, -9.5f), Vector3(7.5f, 2.8f, 2.5f));
        g.setColour(rgb(0.05f, 0.05f, 0.06f));
        // The eyes sit farther out than the slit's centre so that they are not buried in it.
        g.addBox(Vector3(-3.5f, 167.3f, -12.1f), Vector3(1.7f, 1.1f, 0.4f));
        g.addBox(Vector3(3.5f, 167.3f, -12.1f), Vector3(1.7f, 1.1f, 0.4f));
        g.setColour(style.headband);
        g.addTube(Vector3(0, 170.5f, 0), Vector3(0, 174.5f, 0), 11.6f, 11.2f, 16, false, false);
        for (int i = -1; i <= 1; i += 2)
        {
            g.setTransform(Ogre::Affine3(Vector3(i * 2.5f, 168, 17), aboutX(-55.0f) * aboutZ(i * 10.0f)));
            g.addBox(Vector3::ZERO, Vector3(1.6f, 0.6f, 7));
        }
        g.resetTransform();
    }
    else
    {
        g.setColour(style.skin);
        g.addBox(Vector3(0, 164, -12), Vector3(1.5f, 2.6f, 1.8f)); // nose
        g.setColour(rgb(0.08f, 0.07f, 0.06f));
        g.addBox(Vector3(-4, 168, -10.8f), Vector3(1.5f, 1.1f, 0.6f));
        g.addBox(Vector3(4, 168, -10.8f), Vector3(1.5f, 1.1f, 0.6f));
        // Hair (a cap over the back and top of the head).
        g.setColour(style.headwear == Headwear::StrawHat ? rgb(0.34f, 0.22f, 0.12f) : style.headband);
        // The cap's centre is 1.5 behind the head's, which leaves the face free.
        g.addEllipsoid(Vector3(0, 170, 1.5f), Vector3(11.6f, 9.5f, 12), 14, 8);
        if (style.headwear == Headwear::StrawHat)
        {
            g.setColour(style.headband);
            // Brim and crown meet at height 177 and have to move together. The hair reaches 179.5,
            // above the brim, but the crown is wide enough to hide it.
            g.addTube(Vector3(0, 175, 0), Vector3(0, 177, 0), 21, 20, 20, true, true);
            g.addTube(Vector3(0, 177, 0), Vector3(0, 188, 0), 11, 8.5f, 16, false, true);
        }
    }

    // Taken after the last shape, since it covers the figure only in its bind pose.
    h.bounds = g.bounds();
    // Room for the limbs' swing, so the walking figure stays inside its box.
    h.bounds.merge(Vector3(-35, 0, -55));
    // The two opposite corners make the box at least 70 wide and 110 deep. Larger swings in
    // walkPose() may need more room here.
    h.bounds.merge(Vector3(35, 0, 55));
    return h;
}

std::vector<BoneKey> walkPose(float phase)
{
    // One unit of phase is a full stride of two steps, so phase 0 and 1 give the same pose and the
    // walk loops. Half a unit later s and c change sign, and the legs trade places.
    const float phi = 6.2831853f * phase;
    const float s = std::sin(phi), c = std::cos(phi);
    // One entry per bone, addressed by bone index. Root is not animated here, so its entry stays
    // as constructed.
    std::vector<BoneKey> keys(HumanoidBoneCount);

    // The body is highest when the legs pass each other.
    keys[BonePelvis].translate = Vector3(0, 2.2f * std::cos(2.0f * phi), 0);
    // Child bones inherit these turns. The factors 5, -8 and 3 for pelvis, chest and head add up
    // to 0, so hips and shoulders twist against each other while the face keeps looking ahead.
    keys[BonePelvis].rotation = aboutY(5.0f * s);
    keys[BoneChest].rotation = aboutY(-8.0f * s) * aboutX(-3.0f);
    keys[BoneHead].rotation = aboutY(3.0f * s);

    // Legs: a positive turn about X swings a hanging limb forward (-Z).
    const float thighL = 24.0f * s, thighR = -24.0f * s;
    // c is positive while the left thigh moves forward, so the knee folds as that leg swings
    // through: 46 degrees at phase 0, and only 4 while the thigh moves back. The minus sign folds
    // the shin backwards.
    const float kneeL = -(4.0f + 42.0f * std::max(0.0f, c));
    const float kneeR = -(4.0f + 42.0f * std::max(0.0f, -c));
    keys[BoneThighL].rotation = aboutX(thighL);
    keys[BoneShinL].rotation = aboutX(kneeL);
    // The foot inherits the turns of thigh and shin, and this takes back 60 percent of them. At
    // phase 0 the left leg has 0 and -46, the foot gets 27.6, and a tilt of -18.4 remains.
    keys[BoneFootL].rotation = aboutX(-0.6f * (thighL + kneeL));
    keys[BoneThighR].rotation = aboutX(thighR);
    keys[BoneShinR].rotation = aboutX(kneeR);
    keys[BoneFootR].rotation = aboutX(-0.6f * (thighR + kneeR));

    // Arms swing against the legs and hang slightly away from the body.
    keys[BoneUpperArmL].rotation = aboutZ(-6.0f) * aboutX(-20.0f * s);
    // The left arm is forward while s is negative, and its elbow then bends from 12 up to 28
    // degrees.
    keys[BoneForearmL].rotation = aboutX(12.0f + 16.0f * std::max(0.0f, -s));
    // The right-hand turn applies first: the arm swings, then leans out by 6 degrees. The lean's
    // sign is opposite to the left arm's because outward is +X on this side.
    keys[BoneUpperArmR].rotation = aboutZ(6.0f) * aboutX(20.0f * s);
    keys[BoneForearmR].rotation = aboutX(12.0f + 16.0f * std::max(0.0f, s));
    return keys;
}

} // namespace worldgen
