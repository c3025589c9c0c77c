// The flying camera's speed rule, the framing of key F and the keys' commands.

#include <gtest/gtest.h>

#include "app/FlightSpeed.h"
#include "app/FramingMath.h"
#include "app/KeyCommands.h"

#include <OgreMath.h>

#include <cmath>
#include <limits>

using namespace kafle;

// Without Shift the speed is the larger of the ground speed and the height; with Shift it is the
// larger of 20 times the ground speed and 4 times the height. Both stop at CEILING. At 749 with
// Shift, 4 x 749 = 2996 is still under 20 x 150 = 3000, so 3000 holds; at 1000 the height wins
// with 4000.
TEST(FlightSpeed, SlowNearTheGroundFasterHigherUpShiftFaster)
{
    const float ground = 150;  // the editor's speed near the ground
    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        float height;
        bool fast;
        float speed;
        const char* why;
    } cases[] = {
        {50, false, 150, "at the clearance: as slow as before, for precise edits"},
        {149, false, 150, "just below where the height takes over"},
        {151, false, 151, "just above it: the height in units a second"},
        {500, false, 500, "the edit camera's first height"},
        {10000, false, 10000, "100 m up: a 1.6 km world in 16 s"},
        {39999, false, 39999, "just below the ceiling"},
        {40001, false, FlightSpeed::CEILING, "just above it"},
        {1e9f, false, FlightSpeed::CEILING, "far above any world"},
        {50, true, 3000, "Shift near the ground: as fast as before"},
        {749, true, 3000, "Shift: twenty times the ground speed until four times the height is more"},
        {1000, true, 4000, "Shift higher up: four times the height, so a climb does not run away"},
        {10001, true, FlightSpeed::CEILING, "Shift never passes the ceiling"},
        {-80, false, 150, "under the ground counts as on it"},
        {std::nanf(""), false, 150, "an unknown height counts as on the ground"},
        {inf, false, 150, "so does an infinite one"},
    };
    // Infinity is treated as an unknown height, not as a very great one: 1e9 gives CEILING, but
    // infinity gives 150, the same as NaN.
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(FlightSpeed::topSpeed(ground, c.height, c.fast), c.speed) << c.why;
}

namespace
{
// The share of the view's smaller extent the sphere's outline takes from
// `eye`, for a view of `fovY` and `aspect` looking at its centre.
float spanOfView(const Ogre::Vector3& eye, const Ogre::Vector3& centre, float radius, float fovY, float aspect)
{
    // The lines of sight that touch a sphere meet its radius at a right angle, so the half angle
    // comes from the sine, not the tangent: radius 87 seen from 174 away gives 30 degrees. The eye
    // must be outside the sphere, or asin returns NaN and the caller's check fails.
    const float halfAngle = std::asin(radius / eye.distance(centre));
    // The tangent of half the vertical angle, times the aspect, gives the half width. For 45
    // degrees and an aspect of 0.5 that is 0.414 up and 0.207 across, so the width limits the
    // view.
    const float halfTan = std::min(std::tan(fovY / 2), std::tan(fovY / 2) * aspect);
    return std::tan(halfAngle) / halfTan;
}

// Positive means below level. d may have any length, and straight down needs no special case since
// atan2 accepts a horizontal part of zero: (-1, -0.577, 0) gives about 30 degrees.
float downAngle(const Ogre::Vector3& d)
{
    return std::atan2(-d.y, std::sqrt(d.x * d.x + d.z * d.z));
}
} // namespace

// Framing keeps the view's heading and holds its pitch between LEAST_DOWN and MOST_DOWN. The rows
// at 30 and 26.57 degrees lie within these bounds and come through unchanged; the level, upward
// and steep ones are moved to the nearer bound.
TEST(FramingMath, TheObjectFillsTheViewSeenFromAbove)
{
    const float fov = Ogre::Math::PI / 4;
    const float deg = Ogre::Math::PI / 180;
    // The centre is away from the origin, so an eye placed without adding it would fail the checks
    // below.
    const Ogre::Vector3 centre(1200, 300, -800);
    const struct
    {
        float radius, aspect;
        Ogre::Vector3 view;
        float down;         // the view's pitch, below level, after framing
        Ogre::Vector3 heading;  // horizontal, unit
        const char* why;
    } cases[] = {
        {537, 4.0f / 3, {-1, -0.577f, 0}, 30 * deg, {-1, 0, 0}, "a house, seen as the walk-mode camera looks"},
        {537, 4.0f / 3, {0, 0, -1}, FramingMath::LEAST_DOWN, {0, 0, -1}, "a level view is tilted down"},
        {537, 4.0f / 3, {1, 0.5f, 1}, FramingMath::LEAST_DOWN, {0.7071f, 0, 0.7071f}, "looking up: down instead"},
        {87, 4.0f / 3, {0, -1, -0.1f}, FramingMath::MOST_DOWN, {0, 0, -1}, "nearly straight down is eased"},
        {87, 4.0f / 3, {0, -1, 0}, FramingMath::MOST_DOWN, {0, 0, -1}, "straight down: heading north"},
        {300, 0.5f, {0, -0.5f, 1}, 26.57f * deg, {0, 0, 1}, "a view taller than wide: the width counts"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.why);
        // The last argument is the nearest clearance. The span check below needs the framing
        // distance to be what decides, so the radii here are large enough for it to exceed radius
        // + 50.
        const FramingMath::Framing f = FramingMath::frame(centre, c.radius, fov, c.aspect, c.view, 50);
        EXPECT_NEAR(spanOfView(f.eye, centre, c.radius, fov, c.aspect), FramingMath::FILL, 1e-3);
        EXPECT_TRUE(f.direction.directionEquals((centre - f.eye).normalisedCopy(), Ogre::Radian(1e-3f))) << "looks at the centre";
        EXPECT_NEAR(f.direction.length(), 1.0f, 1e-5);
        EXPECT_NEAR(downAngle(f.direction), c.down, 1e-3);
        // Without its height the direction leaves the heading. This works for the straight-down
        // row too, because MOST_DOWN stops short of vertical and some horizontal part remains.
        Ogre::Vector3 heading(f.direction.x, 0, f.direction.z);
        heading.normalise();
        EXPECT_TRUE(heading.positionEquals(c.heading, 1e-3f)) << heading;
        EXPECT_GT(f.eye.y, centre.y) << "above the object";
    }
}

// The eye's distance is the larger of the framing distance and radius + clearance, with a zero or
// NaN radius taken as 1: 1 + 50 = 51 and 5 + 50 = 55.
TEST(FramingMath, TinyAndBrokenSizesStayOutsideTheNearClip)
{
    const float fov = Ogre::Math::PI / 4;
    const Ogre::Vector3 centre(0, 0, 0), view(0, -0.5f, -1);
    const struct
    {
        float radius, nearest, distance;
        const char* why;
    } cases[] = {
        {0, 50, 51, "a light alone: a point one unit across, beyond the near clip"},
        {std::nanf(""), 50, 51, "a broken radius frames as one unit"},
        {5, 50, 55, "a pebble: the near clip is farther than the framing"},
        {100, 50, FramingMath::distanceFor(100, std::tan(fov / 2)), "big enough: the framing counts"},
        {100, -10, FramingMath::distanceFor(100, std::tan(fov / 2)), "a negative clearance is none"},
    };
    for (const auto& c : cases)
    {
        // At an aspect of 4/3 the height is the smaller extent, which is why the rows pass tan(fov
        // / 2) to distanceFor.
        const FramingMath::Framing f = FramingMath::frame(centre, c.radius, fov, 4.0f / 3, view, c.nearest);
        EXPECT_NEAR(f.eye.distance(centre), c.distance, 0.01f) << c.why;
    }
}

TEST(FramingMath, TurnLooksAlongTheDirection)
{
    for (const Ogre::Vector3& d : {Ogre::Vector3(0, 0, -1), Ogre::Vector3(1, -1, 0), Ogre::Vector3(-0.3f, -0.8f, 0.5f),
                                   Ogre::Vector3(0.2f, 0.1f, 3)})
    {
        // Most of these directions are not of unit length, so turnTowards has to work from the
        // direction alone.
        const FramingMath::Turn t = FramingMath::turnTowards(d);
        // The pitch applies first, about the camera's own x axis, then the yaw about the world's
        // y, which keeps the x axis level. In the other order the view would roll. For (1, -1, 0)
        // the yaw is -90 degrees and the pitch -45.
        const Ogre::Quaternion q = Ogre::Quaternion(Ogre::Radian(t.yaw), Ogre::Vector3::UNIT_Y) *
                                   Ogre::Quaternion(Ogre::Radian(t.pitch), Ogre::Vector3::UNIT_X);
        EXPECT_TRUE((q * Ogre::Vector3::NEGATIVE_UNIT_Z).directionEquals(d.normalisedCopy(), Ogre::Radian(1e-3f))) << d;
        EXPECT_NEAR((q * Ogre::Vector3::UNIT_X).y, 0.0f, 1e-5) << "no roll: " << d;
    }
}

TEST(KeyCommands, EachKeyItsCommand)
{
    const struct
    {
        OIS::KeyCode key;
        // Shift turns Undo into Redo on Z, while F frames with or without it.
        bool control, shift;
        KeyCommand command;
    } cases[] = {
        {OIS::KC_F, false, false, KeyCommand::FrameSelection},
        {OIS::KC_F, false, true, KeyCommand::FrameSelection},
        {OIS::KC_G, false, false, KeyCommand::DropToGround},
        {OIS::KC_C, false, false, KeyCommand::ClearSelection},
        {OIS::KC_S, true, false, KeyCommand::Save},
        {OIS::KC_S, false, false, KeyCommand::None},
        {OIS::KC_Z, true, false, KeyCommand::Undo},
        {OIS::KC_Z, true, true, KeyCommand::Redo},
        {OIS::KC_W, false, false, KeyCommand::None},
        // Control comes first: with it C copies, without it C clears
        {OIS::KC_C, true, false, KeyCommand::Copy},
        {OIS::KC_V, true, false, KeyCommand::Paste},
        {OIS::KC_V, false, false, KeyCommand::None},
        {OIS::KC_D, true, false, KeyCommand::Duplicate},
        {OIS::KC_D, false, false, KeyCommand::None},  // D alone flies the camera
        {OIS::KC_DELETE, false, false, KeyCommand::DeleteSelection},
    };
    for (const auto& c : cases)
        EXPECT_EQ(commandForKey(c.key, c.control, c.shift), c.command) << c.key;
    // isCameraKey looks at the key alone, without modifiers. W is a camera key and has no command
    // above, so one press does not do both.
    EXPECT_FALSE(isCameraKey(OIS::KC_F)) << "F frames; it does not fly";
    EXPECT_TRUE(isCameraKey(OIS::KC_W));
}
