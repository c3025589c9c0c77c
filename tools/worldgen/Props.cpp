/*
 * Builds the props as solids in MeshBuilder, one fresh builder per function, returned by value.
 * Material, jitter, colour and transform are sticky state that the next solids pick up, so moving
 * a set call recolours or displaces the parts after it. Solids are pushed into one another rather
 * than joined, which is why many tube ends are left open: a neighbour or the ground hides them.
 * Trees, rocks, house and well reach below y = 0 to stay seated on uneven ground. The far versions
 * share no numbers with the detailed ones, so a change of outline or colour has to be made in
 * both.
 */
#include "Props.h"

#include <cmath>

namespace worldgen
{

const char* const vertexColourMaterial = "Kafle/VertexColour";
const char* const lampGlowMaterial = "Kafle/LampGlow";
const char* const pointerMaterial = "Template/Red50";

namespace
{

using Ogre::Vector3;

Ogre::ColourValue rgb(float r, float g, float b)
{
    return Ogre::ColourValue(r, g, b, 1.0f);
}

// Box turned about the vertical axis.
void addTurnedBox(MeshBuilder& g, const Vector3& centre, const Vector3& half, float degreesY,
                  const Ogre::Quaternion& extra = Ogre::Quaternion::IDENTITY)
{
    // The product applies `extra` first, about the box's own axes, and the turn about Y second.
    // The reset below goes to identity, not to the caller's earlier transform.
    g.setTransform(Ogre::Affine3(centre, Ogre::Quaternion(Ogre::Degree(degreesY), Vector3::UNIT_Y) * extra));
    g.addBox(Vector3::ZERO, half);
    g.resetTransform();
}

} // namespace

MeshBuilder buildPointerSphere()
{
    MeshBuilder g;
    g.setMaterial(pointerMaterial);
    // With a radius of 1, a scale applied to the mesh is the sphere's radius in world units.
    g.addEllipsoid(Vector3::ZERO, Vector3(1, 1, 1), 32, 16);
    return g;
}

MeshBuilder buildBroadleafTree()
{
    MeshBuilder g;
    g.setMaterial(vertexColourMaterial);
    g.setJitter(0.25f);
    g.setColour(rgb(0.36f, 0.26f, 0.17f));
    g.addTube(Vector3(0, -30, 0), Vector3(4, 240, -3), 24, 12, 12, false, true);
    // Boughs reaching into the crown.
    const Vector3 boughs[] = {{95, 300, 40}, {-90, 310, -20}, {15, 300, -95}, {-30, 330, 80}};
    // Each bough starts inside the trunk, which is about 15 thick in radius at y = 170, and ends
    // inside one of the side blobs below. Moving a blob can therefore leave a bough's tip bare.
    for (const Vector3& b : boughs)
        g.addTube(Vector3(2, 170, -1), b, 9, 4, 8, false, true);

    g.setJitter(0.35f);
    struct Blob
    {
        Vector3 centre, radii;
        Ogre::ColourValue colour;
    };
    const Blob crown[] = {
        {{0, 340, 0}, {135, 100, 130}, rgb(0.21f, 0.38f, 0.12f)},
        {{85, 300, 40}, {90, 75, 90}, rgb(0.25f, 0.43f, 0.14f)},
        {{-85, 305, -25}, {95, 78, 90}, rgb(0.19f, 0.35f, 0.11f)},
        {{15, 295, -90}, {90, 72, 80}, rgb(0.23f, 0.40f, 0.13f)},
        {{-25, 300, 85}, {85, 70, 85}, rgb(0.22f, 0.41f, 0.12f)},
        {{-10, 410, 10}, {95, 70, 95}, rgb(0.27f, 0.46f, 0.15f)},
    };
    // Each blob takes its own seed, 401 to 406 in list order, so no two share a bump pattern.
    // Reordering the list reshapes the crown.
    std::uint32_t seed = 401u;
    for (const Blob& b : crown)
    {
        g.setColour(b.colour);
        g.addEllipsoid(b.centre, b.radii, 16, 10, 0.16f, seed++);
    }
    return g;
}

MeshBuilder buildPine()
{
    MeshBuilder g;
    g.setMaterial(vertexColourMaterial);
    g.setJitter(0.25f);
    g.setColour(rgb(0.33f, 0.22f, 0.15f));
    g.addTube(Vector3(0, -30, 0), Vector3(0, 470, 0), 15, 4, 10, false, true);
    g.setJitter(0.3f);
    for (int k = 0; k < 6; ++k)
    {
        // Tiers start 78 apart but are 150 tall, so each cone covers the tip of the one below. The
        // bases run from 90 to 480 and the radii from 150 down to 40, which puts the treetop at
        // 630. More tiers would soon bring the radius below zero: k = 7 gives -4.
        const float base = 90.0f + 78.0f * static_cast<float>(k);
        const float radius = 150.0f - 22.0f * static_cast<float>(k);
        g.setColour(k % 2 ? rgb(0.11f, 0.27f, 0.13f) : rgb(0.09f, 0.23f, 0.11f));
        g.addTube(Vector3(0, base, 0), Vector3(0, base + 150.0f, 0), radius, 0.0f, 18, true, false);
    }
    return g;
}

MeshBuilder buildRock()
{
    MeshBuilder g;
    g.setMaterial(vertexColourMaterial);
    g.setJitter(0.3f);
    g.setColour(rgb(0.47f, 0.45f, 0.42f));
    // The centre is 45 up with a vertical radius of 95, so about 50 units lie underground before
    // the bumps are added.
    g.addEllipsoid(Vector3(0, 45, 0), Vector3(120, 95, 100), 20, 12, 0.22f, 501u);
    g.setColour(rgb(0.42f, 0.41f, 0.38f));
    g.addEllipsoid(Vector3(95, 15, 55), Vector3(55, 45, 50), 14, 8, 0.25f, 502u);
    return g;
}

// Low-detail stand-ins for instances seen from afar: the same outline and
// colours in a few dozen triangles, so a forest on the horizon costs the
// rasteriser little.
MeshBuilder buildBroadleafTreeFar()
{
    MeshBuilder g;
    g.setMaterial(vertexColourMaterial);
    g.setColour(rgb(0.36f, 0.26f, 0.17f));
    // Both ends can stay open: the bottom is buried, and the top at 240 is inside the main blob,
    // which reaches down to 235.
    g.addTube(Vector3(0, -30, 0), Vector3(4, 240, -3), 24, 12, 4, false, false);
    // the crown's three main blobs
    g.setColour(rgb(0.21f, 0.38f, 0.12f));
    g.addEllipsoid(Vector3(0, 345, 0), Vector3(150, 110, 145), 7, 4);
    g.setColour(rgb(0.25f, 0.43f, 0.14f));
    g.addEllipsoid(Vector3(70, 300, 30), Vector3(110, 80, 105), 6, 4);
    g.setColour(rgb(0.19f, 0.35f, 0.11f));
    g.addEllipsoid(Vector3(-70, 300, -40), Vector3(110, 80, 100), 6, 4);
    return g;
}

MeshBuilder buildPineFar()
{
    MeshBuilder g;
    g.setMaterial(vertexColourMaterial);
    g.setColour(rgb(0.33f, 0.22f, 0.15f));
    g.addTube(Vector3(0, -30, 0), Vector3(0, 100, 0), 15, 12, 4, false, false);
    g.setColour(rgb(0.10f, 0.25f, 0.12f));
    // This cone's open top at 320 is hidden by the upper cone, whose capped base at 300 has radius
    // 95 against about 77 here.
    g.addTube(Vector3(0, 90, 0), Vector3(0, 320, 0), 150, 70, 6, true, false);
    g.addTube(Vector3(0, 300, 0), Vector3(0, 620, 0), 95, 0, 6, true, false);
    return g;
}

MeshBuilder buildRockFar()
{
    MeshBuilder g;
    g.setMaterial(vertexColourMaterial);
    g.setColour(rgb(0.46f, 0.44f, 0.41f));
    // One ellipsoid spans both stones of the detailed rock: x runs from -125 to 145, close to
    // their joint extent of -120 to 150.
    g.addEllipsoid(Vector3(10, 40, 5), Vector3(135, 95, 110), 6, 4);
    return g;
}

MeshBuilder buildHouse()
{
    MeshBuilder g;
    g.setMaterial(vertexColourMaterial);
    const float halfW = 210.0f, halfD = 160.0f, wallTop = 230.0f, ridge = 370.0f;

    g.setJitter(0.2f);
    g.setColour(rgb(0.46f, 0.44f, 0.41f)); // stone footing, deep enough for sloping ground
    g.addBox(Vector3(0, -20, 0), Vector3(halfW + 10, 45, halfD + 10));
    g.setJitter(0.06f);
    g.setColour(rgb(0.88f, 0.84f, 0.74f)); // whitewashed walls
    // The walls begin at 25, exactly where the footing's top face lies (-20 + 45).
    g.addBox(Vector3(0, (25.0f + wallTop) / 2, 0), Vector3(halfW, (wallTop - 25.0f) / 2, halfD));
    // Gable ends.
    g.addTriangle(Vector3(-halfW, wallTop, -halfD), Vector3(-halfW, wallTop, halfD), Vector3(-halfW, ridge - 15, 0));
    // The last two corners are swapped compared with the other gable, so that the
    // counter-clockwise side faces +X here and -X there. The tip stops 15 below the ridge to stay
    // under the roof slabs.
    g.addTriangle(Vector3(halfW, wallTop, -halfD), Vector3(halfW, ridge - 15, 0), Vector3(halfW, wallTop, halfD));

    // Timber frame.
    g.setJitter(0.15f);
    g.setColour(rgb(0.30f, 0.20f, 0.12f));
    for (int sx = -1; sx <= 1; sx += 2)
        for (int sz = -1; sz <= 1; sz += 2)
            g.addBox(Vector3(sx * halfW, (25.0f + wallTop) / 2, sz * halfD), Vector3(8, (wallTop - 25.0f) / 2, 8));
    for (float y : {30.0f, 128.0f, wallTop})
    {
        g.addBox(Vector3(0, y, -halfD - 1), Vector3(halfW + 4, 6, 5));
        g.addBox(Vector3(0, y, halfD + 1), Vector3(halfW + 4, 6, 5));
        g.addBox(Vector3(-halfW - 1, y, 0), Vector3(5, 6, halfD + 4));
        g.addBox(Vector3(halfW + 1, y, 0), Vector3(5, 6, halfD + 4));
    }

    // Door on the front (-Z) and windows all round.
    g.setColour(rgb(0.38f, 0.24f, 0.13f));
    // The door's face lies at 167 from the middle, one unit in front of the middle rail at 166,
    // which would otherwise run across it.
    g.addBox(Vector3(70, 95, -halfD - 3), Vector3(32, 68, 4));
    g.setColour(rgb(0.75f, 0.62f, 0.25f));
    g.addBox(Vector3(50, 95, -halfD - 8), Vector3(3, 3, 2)); // handle
    struct Window
    {
        Vector3 centre, half;
    };
    const Window windows[] = {
        {{-105, 160, -halfD - 2}, {30, 26, 3}}, {{-105, 160, halfD + 2}, {30, 26, 3}},
        {{80, 160, halfD + 2}, {30, 26, 3}},    {{-halfW - 2, 160, 0}, {3, 26, 30}},
        {{halfW + 2, 160, 0}, {3, 26, 30}},
    };
    for (const Window& w : windows)
    {
        g.setColour(rgb(0.30f, 0.20f, 0.12f));
        g.addBox(w.centre, w.half + Vector3(5, 5, 0.5f));
        g.setColour(rgb(0.16f, 0.22f, 0.30f));
        g.addBox(w.centre + Vector3(w.half.x < 5 ? (w.centre.x < 0 ? -1.5f : 1.5f) : 0, 0,
                                    w.half.z < 5 ? (w.centre.z < 0 ? -1.5f : 1.5f) : 0),
                 w.half);
    }

    // Roof: two tiled slabs meeting at the ridge, overhanging the walls.
    g.setJitter(0.18f);
    g.setColour(rgb(0.60f, 0.26f, 0.17f));
    const float eaveZ = halfD + 40.0f, eaveY = wallTop - 10.0f;
    const float run = eaveZ, rise = ridge - eaveY;
    const float slope = std::atan2(rise, run);
    // Half the distance from eave to ridge. The run is 200 and the rise 370 - 220 = 150, so the
    // full length is 250 and this is 125.
    const float halfLen = 0.5f * std::sqrt(run * run + rise * rise);
    for (int side = -1; side <= 1; side += 2)
    {
        const Vector3 mid(0, (ridge + eaveY) / 2, side * eaveZ / 2);
        // Turn about X so the slab's local z runs from the eave up to the ridge.
        const Ogre::Quaternion q(Ogre::Radian(side < 0 ? -slope : slope), Vector3::UNIT_X);
        // A positive turn about X tips local +z downwards. The back slab (side = 1) thus falls
        // towards its eave at +z, while the front one needs the negative angle to climb towards
        // the ridge.
        g.setTransform(Ogre::Affine3(mid, q));
        // The extra 4 at each end makes the two slabs cross at the ridge, where the cap covers the
        // seam.
        g.addBox(Vector3::ZERO, Vector3(halfW + 30, 6, halfLen + 4));
    }
    g.resetTransform();
    g.setColour(rgb(0.45f, 0.20f, 0.14f));
    g.addBox(Vector3(0, ridge + 2, 0), Vector3(halfW + 32, 7, 9)); // ridge cap

    // Chimney.
    g.setColour(rgb(0.52f, 0.32f, 0.25f));
    // The shaft starts at 285, below the roof's underside at this z, so no gap shows where it
    // passes through the slope.
    g.addBox(Vector3(120, 355, 70), Vector3(18, 70, 18));
    g.setColour(rgb(0.30f, 0.28f, 0.27f));
    g.addBox(Vector3(120, 428, 70), Vector3(21, 4, 21));
    return g;
}

MeshBuilder buildCrate()
{
    MeshBuilder g;
    g.setMaterial(vertexColourMaterial);
    const float h = 35.0f;
    g.setJitter(0.18f);
    g.setColour(rgb(0.64f, 0.49f, 0.30f));
    // The panel is 2 smaller than the crate on every side, which leaves the planks standing out
    // around it.
    g.addBox(Vector3(0, h, 0), Vector3(h - 2, h - 2, h - 2));
    // Planks along every edge, and a brace across each side.
    g.setColour(rgb(0.46f, 0.33f, 0.19f));
    const float t = 4.0f;
    for (int a = -1; a <= 1; a += 2)
        for (int b = -1; b <= 1; b += 2)
        {
            // Each pair of signs places one plank along y, one along x and one along z, so the
            // four passes cover all twelve edges.
            g.addBox(Vector3(a * (h - t), h, b * (h - t)), Vector3(t, h, t));
            g.addBox(Vector3(0, h + a * (h - t), b * (h - t)), Vector3(h, t, t));
            g.addBox(Vector3(a * (h - t), h + b * (h - t), 0), Vector3(t, t, h));
        }
    // Half the diagonal between plank centres: at 45 degrees it reaches h - t = 31 both sideways
    // and up, so the brace ends on the corner planks.
    const float brace = std::sqrt(2.0f) * (h - t);
    for (int side = 0; side < 4; ++side)
    {
        const float turn = 90.0f * static_cast<float>(side);
        // The offset is turned by the same angle as the box, which carries the front brace round
        // to each side. At depth 34 with half-thickness 2 it stands 1 proud of the planks and its
        // back sinks into the panel.
        addTurnedBox(g, Vector3(0, h, 0) + Ogre::Quaternion(Ogre::Degree(turn), Vector3::UNIT_Y) * Vector3(0, 0, -h + 1.0f),
                     Vector3(brace, 3.5f, 2), turn, Ogre::Quaternion(Ogre::Degree(45), Vector3::UNIT_Z));
    }
    return g;
}

MeshBuilder buildLampPost()
{
    MeshBuilder g;
    g.setMaterial(vertexColourMaterial);
    const Ogre::ColourValue iron = rgb(0.13f, 0.13f, 0.14f);
    g.setColour(iron);
    // The origin is the middle of the lantern, not the foot, so ground level is at -lampHeight and
    // the base goes 20 deeper.
    g.addTube(Vector3(0, -lampHeight - 20, 0), Vector3(0, -lampHeight + 30, 0), 15, 10, 12, false, true);
    g.addTube(Vector3(0, -lampHeight + 30, 0), Vector3(0, -22, 0), 5, 4, 10, false, false);
    g.addBox(Vector3(0, -20, 0), Vector3(14, 3, 14));
    for (int a = -1; a <= 1; a += 2)
        for (int b = -1; b <= 1; b += 2)
            g.addBox(Vector3(a * 11.0f, 0, b * 11.0f), Vector3(1.5f, 17, 1.5f));
    // Four segments and a zero top radius turn the tube into a pyramid roof.
    g.addTube(Vector3(0, 17, 0), Vector3(0, 33, 0), 19, 0, 4, true, false);
    g.addEllipsoid(Vector3(0, 35, 0), Vector3(3, 3, 3), 8, 5);

    g.setMaterial(lampGlowMaterial);
    g.setColour(rgb(1.0f, 0.86f, 0.55f));
    // The glow box gets a part of its own through the material change. It is kept just inside the
    // corner bars, which reach out to 12.5, and 0.5 short of the plate and roof.
    g.addBox(Vector3(0, 0, 0), Vector3(10.5f, 16.5f, 10.5f));
    return g;
}

MeshBuilder buildWell()
{
    MeshBuilder g;
    g.setMaterial(vertexColourMaterial);
    // Stone ring.
    g.setJitter(0.3f);
    g.setColour(rgb(0.50f, 0.48f, 0.44f));
    g.addTube(Vector3(0, -30, 0), Vector3(0, 70, 0), 70, 68, 20, false, true);
    g.setColour(rgb(0.06f, 0.08f, 0.10f)); // water far down
    // The ring is a closed solid with its cap at 70, so the opening is only a dark disc lying just
    // above that cap. Lowering it below 70 would hide it inside the stone.
    g.addTube(Vector3(0, 71, 0), Vector3(0, 72, 0), 55, 55, 20, false, true);
    // Posts, beam and a small roof.
    g.setJitter(0.15f);
    g.setColour(rgb(0.36f, 0.24f, 0.14f));
    g.addBox(Vector3(-62, 130, 0), Vector3(6, 95, 6));
    g.addBox(Vector3(62, 130, 0), Vector3(6, 95, 6));
    g.addTube(Vector3(-68, 185, 0), Vector3(68, 185, 0), 5, 5, 8, true, true);
    g.setColour(rgb(0.55f, 0.28f, 0.18f));
    for (int side = -1; side <= 1; side += 2)
    {
        // The same sign rule as on the house roof. Half the slab spans 48 * cos(35) = 39.3
        // horizontally, a little more than the offset of 38, so the slabs meet at the middle
        // without a gap.
        const Ogre::Quaternion q(Ogre::Degree(side < 0 ? -35.0f : 35.0f), Vector3::UNIT_X);
        g.setTransform(Ogre::Affine3(Vector3(0, 245, side * 38.0f), q));
        g.addBox(Vector3::ZERO, Vector3(85, 4, 48));
    }
    g.resetTransform();
    return g;
}

} // namespace worldgen
