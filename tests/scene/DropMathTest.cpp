// Where Drop to ground rests an object: its origin on the ground, unless the
// origin lies in the object's upper half, when its lowest point goes there.
// Heights of the shipped objects' meshes as the generator builds them.

#include <gtest/gtest.h>

#include "scene/DropMath.h"

using namespace kafle;

TEST(DropMath, OriginOrLowestPointOnTheGround)
{
    using DropMath::Rest;
    const struct
    {
        float bottom, top;  // the object's extent relative to its origin
        float ground;
        Rest rest;
        float origin;  // where the origin goes
        const char* why;
    } cases[] = {
        {-65, 435, 120, Rest::Origin, 120, "a house: its footing reaches 65 below the origin"},
        {-30, 480, -40, Rest::Origin, -40, "a tree: the trunk goes on into the ground"},
        {-50, 140, 0, Rest::Origin, 0, "a rock sunk by half of itself"},
        {2, 70, 10, Rest::Origin, 10, "a crate standing on its origin"},
        {10, 50, 0, Rest::Origin, 0, "all above the origin: the origin still rests"},
        {-285, 35, 7, Rest::LowestPoint, 292, "a lamp post placed by its lantern"},
        {-100, -50, 0, Rest::LowestPoint, 100, "all below the origin: hanging from it"},
        {-50, 50, 3, Rest::Origin, 3, "the origin exactly in the middle rests"},
        {-50.01f, 50, 3, Rest::LowestPoint, 53.01f, "just above the middle: the lowest point"},
        {0, 0, -8, Rest::Origin, -8, "no extent"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(DropMath::restOf(c.bottom, c.top), c.rest) << c.why;
        EXPECT_NEAR(DropMath::restingHeight(c.ground, c.bottom, c.top), c.origin, 1e-3) << c.why;
    }
}
