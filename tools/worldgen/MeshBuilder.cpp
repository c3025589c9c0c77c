/*
 * Builds triangle lists for boxes, tubes, ellipsoids and flat faces, sorted into one part per
 * material. Each solid works out its points and normals in local space and passes them to
 * addVertex, which applies the current transform, colour, jitter and bone at once; later state
 * changes therefore affect only what is added afterwards. The indices that addVertex returns count
 * within the current part, so a solid has to be finished before the material changes. Triangles
 * are wound counter-clockwise seen from outside, and the order of the corners in each solid is
 * chosen for that.
 */
#include "MeshBuilder.h"

#include "Noise.h"

#include <algorithm>
#include <cmath>

namespace worldgen
{

namespace
{

// Clamps before rounding, since jitter can push a bright colour above 1 and the byte would
// otherwise wrap: 1.1 gives 255 and 0.5 gives 128.
std::uint8_t channel(float v)
{
    return static_cast<std::uint8_t>(std::lround(std::min(1.0f, std::max(0.0f, v)) * 255.0f));
}

// Two unit vectors perpendicular to `axis` and to each other.
void frame(const Ogre::Vector3& axis, Ogre::Vector3& u, Ogre::Vector3& v)
{
    // The helper must not be nearly parallel to the axis, or the cross product would shrink
    // towards zero; steep axes therefore use X instead of Y.
    const Ogre::Vector3 helper = std::fabs(axis.y) < 0.9f ? Ogre::Vector3::UNIT_Y : Ogre::Vector3::UNIT_X;
    u = helper.crossProduct(axis).normalisedCopy();
    // This order makes u, v and axis right-handed, so angles from u towards v run
    // counter-clockwise seen from the axis tip. The winding in addTube depends on it.
    v = axis.crossProduct(u).normalisedCopy();
}

} // namespace

// Returning to an earlier material continues its part, so the number of parts equals the number of
// different materials, however often they alternate.
void MeshBuilder::setMaterial(const std::string& material)
{
    for (std::size_t i = 0; i < partList.size(); ++i)
        if (partList[i].material == material)
        {
            currentPart = i;
            return;
        }
    partList.push_back(Part{material, {}, {}});
    currentPart = partList.size() - 1;
}

void MeshBuilder::setColour(const Ogre::ColourValue& c)
{
    colour = c;
}

void MeshBuilder::setJitter(float amount)
{
    jitter = amount;
}

void MeshBuilder::setBone(unsigned short b)
{
    bone = b;
}

void MeshBuilder::setTransform(const Ogre::Affine3& t)
{
    transform = t;
    Ogre::Matrix3 linear = t.linear();
    // The inverse transpose keeps normals perpendicular to surfaces under uneven scaling: with a
    // scale of (2, 1, 1) the normal (1, 1, 0) turns into (0.5, 1, 0), and addVertex restores its
    // length. The linear part has to be invertible.
    normalMatrix = linear.Inverse().Transpose();
}

void MeshBuilder::resetTransform()
{
    setTransform(Ogre::Affine3::IDENTITY);
}

MeshBuilder::Part& MeshBuilder::current()
{
    // Geometry added before any setMaterial call lands in a default part. The returned reference
    // holds only until setMaterial appends another part, which may move the list.
    if (partList.empty())
        setMaterial("BaseWhite");
    return partList[currentPart];
}

std::uint32_t MeshBuilder::addVertex(const Ogre::Vector3& p, const Ogre::Vector3& n, const Ogre::Vector2& uv)
{
    Part& part = current();
    MeshVertex v;
    v.position = transform * p;
    v.normal = (normalMatrix * n).normalisedCopy();
    v.uv = uv;
    float k = 1.0f;
    if (jitter > 0.0f)
    {
        // The hash uses the transformed position rounded to a coarse grid, so corners of different
        // faces that meet at one point get the same brightness. Position (1, 2, 3) gives qx = 4
        // and qy = 8 + 21 = 29.
        const auto qx = static_cast<std::int32_t>(std::lround(v.position.x * 4.0f));
        const auto qy = static_cast<std::int32_t>(std::lround(v.position.y * 4.0f + v.position.z * 7.0f));
        // One factor scales red, green and blue, which keeps the hue; an amount of 0.2 gives
        // factors from 0.9 to just under 1.1. Alpha is left alone.
        k = 1.0f + jitter * (hashUnit(qx, qy, 77u) - 0.5f);
    }
    v.rgba[0] = channel(colour.r * k);
    v.rgba[1] = channel(colour.g * k);
    v.rgba[2] = channel(colour.b * k);
    v.rgba[3] = channel(colour.a);
    v.bone = bone;
    part.vertices.push_back(v);
    return static_cast<std::uint32_t>(part.vertices.size() - 1);
}

void MeshBuilder::addIndex(std::uint32_t a, std::uint32_t b, std::uint32_t c)
{
    Part& part = current();
    part.indices.push_back(a);
    part.indices.push_back(b);
    part.indices.push_back(c);
}

void MeshBuilder::addTriangle(const Ogre::Vector3& a, const Ogre::Vector3& b, const Ogre::Vector3& c)
{
    // The normal follows the corner order by the right-hand rule, and all three vertices share it,
    // which gives flat shading.
    const Ogre::Vector3 n = (b - a).crossProduct(c - a).normalisedCopy();
    const std::uint32_t i0 = addVertex(a, n, Ogre::Vector2(0, 0));
    const std::uint32_t i1 = addVertex(b, n, Ogre::Vector2(1, 0));
    const std::uint32_t i2 = addVertex(c, n, Ogre::Vector2(0.5f, 1));
    addIndex(i0, i1, i2);
}

void MeshBuilder::addQuad(const Ogre::Vector3& a, const Ogre::Vector3& b, const Ogre::Vector3& c,
                          const Ogre::Vector3& d)
{
    // The normal comes from a, b and c alone, so d should lie in their plane. The face is split
    // along the diagonal from a to c.
    const Ogre::Vector3 n = (b - a).crossProduct(c - a).normalisedCopy();
    const std::uint32_t i0 = addVertex(a, n, Ogre::Vector2(0, 1));
    const std::uint32_t i1 = addVertex(b, n, Ogre::Vector2(1, 1));
    const std::uint32_t i2 = addVertex(c, n, Ogre::Vector2(1, 0));
    const std::uint32_t i3 = addVertex(d, n, Ogre::Vector2(0, 0));
    addIndex(i0, i1, i2);
    addIndex(i0, i2, i3);
}

void MeshBuilder::addBox(const Ogre::Vector3& c, const Ogre::Vector3& h)
{
    // Corners 0 to 3 go round the -Z side, and adding 4 gives the same corner on the +Z side.
    // Every face makes its own four vertices so that edges stay sharp, 24 in total.
    const Ogre::Vector3 p[8] = {
        c + Ogre::Vector3(-h.x, -h.y, -h.z), c + Ogre::Vector3(h.x, -h.y, -h.z),
        c + Ogre::Vector3(h.x, h.y, -h.z),   c + Ogre::Vector3(-h.x, h.y, -h.z),
        c + Ogre::Vector3(-h.x, -h.y, h.z),  c + Ogre::Vector3(h.x, -h.y, h.z),
        c + Ogre::Vector3(h.x, h.y, h.z),    c + Ogre::Vector3(-h.x, h.y, h.z)};
    addQuad(p[1], p[0], p[3], p[2]); // -Z
    addQuad(p[4], p[5], p[6], p[7]); // +Z
    addQuad(p[0], p[4], p[7], p[3]); // -X
    addQuad(p[5], p[1], p[2], p[6]); // +X
    addQuad(p[3], p[7], p[6], p[2]); // +Y
    addQuad(p[0], p[1], p[5], p[4]); // -Y
}

void MeshBuilder::addTube(const Ogre::Vector3& base, const Ogre::Vector3& top, float r0, float r1, int segments,
                          bool capBase, bool capTop)
{
    const Ogre::Vector3 axisVector = top - base;
    const float length = axisVector.length();
    // Base and top must be different points, because their distance is used as a divisor here and
    // in the taper below.
    const Ogre::Vector3 axis = axisVector / length;
    Ogre::Vector3 u, v;
    frame(axis, u, v);
    // The side normal leans along the axis by the taper.
    const float lean = (r0 - r1) / length;
    const std::uint32_t first = static_cast<std::uint32_t>(current().vertices.size());
    // The first column is repeated at the end with s = 1, so the texture does not run backwards
    // across the last segment. Eight segments give 18 side vertices.
    for (int i = 0; i <= segments; ++i)
    {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
        const Ogre::Vector3 radial = u * std::cos(a) + v * std::sin(a);
        // For a cone with base radius 1, tip radius 0 and length 1 the lean is 1, which tilts the
        // normal 45 degrees towards the tip.
        const Ogre::Vector3 n = (radial + axis * lean).normalisedCopy();
        const float s = static_cast<float>(i) / static_cast<float>(segments);
        addVertex(base + radial * r0, n, Ogre::Vector2(s, 1));
        addVertex(top + radial * r1, n, Ogre::Vector2(s, 0));
    }
    for (int i = 0; i < segments; ++i)
    {
        // Base and top vertices alternate, so a and b are the base and top of one column and c and
        // d those of the next.
        const std::uint32_t a = first + 2 * i, b = a + 1, c = a + 2, d = a + 3;
        addIndex(a, c, d);
        addIndex(a, d, b);
    }
    // A cap has its own ring because its normals point along the axis, unlike those of the side. A
    // radius of 0 leaves no disc to fill.
    auto cap = [&](const Ogre::Vector3& centre, float r, const Ogre::Vector3& n) {
        if (r <= 0.0f)
            return;
        const std::uint32_t mid = addVertex(centre, n, Ogre::Vector2(0.5f, 0.5f));
        const std::uint32_t ring = static_cast<std::uint32_t>(current().vertices.size());
        for (int i = 0; i <= segments; ++i)
        {
            const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
            addVertex(centre + (u * std::cos(a) + v * std::sin(a)) * r, n,
                      Ogre::Vector2(0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)));
        }
        for (int i = 0; i < segments; ++i)
        {
            // The ring runs counter-clockwise around the axis, so the base cap, which faces the
            // other way, needs the reverse order.
            if (n.dotProduct(axis) > 0.0f)
                addIndex(mid, ring + i, ring + i + 1);
            else
                addIndex(mid, ring + i + 1, ring + i);
        }
    };
    if (capBase)
        cap(base, r0, -axis);
    if (capTop)
        cap(top, r1, axis);
}

void MeshBuilder::addEllipsoid(const Ogre::Vector3& centre, const Ogre::Vector3& radii, int slices, int stacks,
                               float bumps, std::uint32_t seed)
{
    const std::uint32_t first = static_cast<std::uint32_t>(current().vertices.size());
    // Theta runs from 0 at the +Y pole to pi at the -Y pole and phi goes round the Y axis. Bumps
    // scale the point along its line from the centre, so the result is still relative to the
    // centre.
    auto surface = [&](float theta, float phi) {
        const Ogre::Vector3 dir(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
        float k = 1.0f;
        if (bumps > 0.0f)
        {
            // Noise on the unit sphere, periodic around it so the seam closes.
            const float s = phi / 6.2831853f * 8.0f;
            // Fades out at the poles, where all of a ring's points meet.
            k += bumps * fbm(s, theta / 3.1415927f * 4.0f, 3, seed, 8) * smoothstep(0.0f, 0.5f, std::sin(theta));
        }
        return Ogre::Vector3(dir.x * radii.x, dir.y * radii.y, dir.z * radii.z) * k;
    };
    for (int j = 0; j <= stacks; ++j)
    {
        const float theta = 3.1415927f * static_cast<float>(j) / static_cast<float>(stacks);
        for (int i = 0; i <= slices; ++i)
        {
            // The last column wraps to angle 0, so its positions match the first column exactly
            // and no crack opens, while its texture coordinate still reaches 1.
            const float phi = 6.2831853f * static_cast<float>(i % slices) / static_cast<float>(slices);
            const Ogre::Vector3 p = surface(theta, phi);
            Ogre::Vector3 n;
            if (bumps > 0.0f)
            {
                // Normal from neighbouring surface points; the poles fall back to the axis.
                const float dt = 0.01f, dp = 0.01f;
                // Theta is clamped just inside the poles so that the difference never steps across
                // one.
                const Ogre::Vector3 tt = surface(std::min(theta + dt, 3.1415f), phi) -
                                         surface(std::max(theta - dt, 0.0001f), phi);
                const Ogre::Vector3 tp = surface(theta, phi + dp) - surface(theta, phi - dp);
                n = tp.crossProduct(tt);
                if (n.squaredLength() < 1e-10f || j == 0 || j == stacks)
                    n = Ogre::Vector3(0, j == 0 ? 1.0f : -1.0f, 0);
                // The point is relative to the centre, so a negative product means that the normal
                // faces inwards.
                if (n.dotProduct(p) < 0.0f)
                    n = -n;
            }
            else
            {
                // This is the gradient direction of the ellipsoid equation. Dividing by the
                // squared radii turns normals towards the short axes, and it needs all radii to be
                // non-zero.
                n = Ogre::Vector3(p.x / (radii.x * radii.x), p.y / (radii.y * radii.y), p.z / (radii.z * radii.z));
            }
            addVertex(centre + p, n.normalisedCopy(),
                      Ogre::Vector2(static_cast<float>(i) / static_cast<float>(slices),
                                    static_cast<float>(j) / static_cast<float>(stacks)));
        }
    }
    const std::uint32_t row = static_cast<std::uint32_t>(slices + 1);
    for (int j = 0; j < stacks; ++j)
        for (int i = 0; i < slices; ++i)
        {
            // Vertices a and b lie in one ring, c and d below them in the next. At each pole a
            // whole ring collapses to a point, so the triangle with two corners there is skipped:
            // 8 slices and 6 stacks give 80 triangles, not 96.
            const std::uint32_t a = first + j * row + i, b = a + 1, c = a + row, d = c + 1;
            if (j != 0)
                addIndex(a, b, c);
            if (j != stacks - 1)
                addIndex(b, d, c);
        }
}

// Stored positions are already transformed, so the box is in final mesh space. It stays a null box
// when there are no vertices.
Ogre::AxisAlignedBox MeshBuilder::bounds() const
{
    Ogre::AxisAlignedBox box;
    for (const Part& part : partList)
        for (const MeshVertex& v : part.vertices)
            box.merge(v.position);
    return box;
}

std::size_t MeshBuilder::vertexCount() const
{
    std::size_t n = 0;
    for (const Part& part : partList)
        n += part.vertices.size();
    return n;
}

std::size_t MeshBuilder::triangleCount() const
{
    std::size_t n = 0;
    for (const Part& part : partList)
        n += part.indices.size() / 3;
    return n;
}

} // namespace worldgen
