#include "support/HeadlessOgre.h"

#include "picking/DynamicLines.h"

#include <vector>

using namespace kafle;

namespace
{

// Capacity rule: powers of two, grow by doubling, shrink by halving while the
// count is below half, never below 1.
TEST(NextBufferCapacity, GrowsAndShrinksInPowersOfTwo)
{
    struct Case
    {
        unsigned capacity, count, expected;
        const char* why;
    };
    const Case cases[] = {
        {0, 0, 1, "first fill of nothing still makes the smallest buffer"},
        {0, 1, 1, "first fill of one"},
        {0, 2, 2, "first fill of two"},
        {0, 1000, 1024, "first fill rounds up to a power of two"},
        {2, 3, 4, "a third point doubles two"},
        {4, 5, 8, "one past the capacity doubles"},
        {4, 4, 4, "exactly full stays"},
        {16, 8, 16, "half full stays"},
        {16, 7, 8, "below half halves once"},
        {8, 1, 2, "halves until the count is at least half"},
        {2, 0, 1, "empty shrinks to 1, not 0"},
        {1, 0, 1, "1 is the floor"},
        {3, 9, 12, "a capacity not a power of two keeps doubling from itself"},
        {0x80000000u, 0x80000001u, 0x80000001u, "doubling past the range gives the count"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nextBufferCapacity(c.capacity, c.count), c.expected)
            << c.capacity << " -> " << c.count << ": " << c.why;
}

// Reads the vertex buffer back; headless buffers live in system memory.
std::vector<Ogre::Vector3> vertices(Ogre::RenderOperation& op)
{
    std::vector<Ogre::Vector3> out;
    Ogre::HardwareVertexBufferSharedPtr buffer = op.vertexData->vertexBufferBinding->getBuffer(0);
    Ogre::HardwareBufferLockGuard lock(buffer, Ogre::HardwareBuffer::HBL_READ_ONLY);
    const auto* f = static_cast<const float*>(lock.pData);
    for (size_t k = 0; k < op.vertexData->vertexCount; ++k, f += 3)
        out.emplace_back(f[0], f[1], f[2]);
    return out;
}

class DynamicLinesTest : public HeadlessOgre
{
protected:
    Ogre::RenderOperation op(DynamicLines& lines)
    {
        Ogre::RenderOperation r;
        lines.getRenderOperation(r);
        return r;
    }
    Ogre::HardwareVertexBuffer* buffer(DynamicLines& lines)
    {
        return op(lines).vertexData->vertexBufferBinding->getBuffer(0).get();
    }
};

} // namespace

// Fresh, empty: nothing to draw, a zero box at the origin, the position-only
// format and the unlit white material.
TEST_F(DynamicLinesTest, EmptyLineDrawsNothing)
{
    DynamicLines lines(Ogre::RenderOperation::OT_LINE_LIST);
    const auto zeroBox = Ogre::AxisAlignedBox(Ogre::Vector3::ZERO, Ogre::Vector3::ZERO);
    EXPECT_EQ(lines.getBoundingBox(), zeroBox);
    EXPECT_EQ(lines.getBoundingRadius(), 0);
    EXPECT_EQ(lines.getMaterial()->getName(), "BaseWhiteNoLighting");

    lines.update();
    Ogre::RenderOperation r = op(lines);
    EXPECT_EQ(r.operationType, Ogre::RenderOperation::OT_LINE_LIST);
    EXPECT_FALSE(r.useIndexes);
    EXPECT_EQ(r.vertexData->vertexCount, 0u);
    EXPECT_EQ(r.vertexData->vertexDeclaration->getVertexSize(0), 12u);
    EXPECT_EQ(lines.getVertexBufferCapacity(), 1u);
    EXPECT_EQ(lines.getBoundingBox(), zeroBox);
}

// Two points: capacity 2, the box spans them, the radius is the longer corner
// vector (sqrt 109), and moving a point refills the same buffer.
TEST_F(DynamicLinesTest, TwoPointsAndAMovedEnd)
{
    DynamicLines lines;
    lines.addPoint(0, 0, 0);
    lines.addPoint(Ogre::Vector3(10, -5, 3));
    lines.update();

    EXPECT_EQ(lines.getVertexBufferCapacity(), 2u);
    EXPECT_EQ(lines.getBoundingBox(), Ogre::AxisAlignedBox(0, -5, 0, 10, 0, 3));
    EXPECT_FLOAT_EQ(lines.getBoundingRadius(), std::sqrt(109.0f));
    Ogre::RenderOperation r = op(lines);
    EXPECT_EQ(vertices(r), (std::vector<Ogre::Vector3>{{0, 0, 0}, {10, -5, 3}}));

    // Box centre (5, -2.5, 1.5) seen from (0, 0, 10).
    Ogre::Camera* cam = sceneManager->createCamera("c");
    Ogre::SceneNode* node = sceneManager->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(0, 0, 10));
    node->attachObject(cam);
    updateScene();
    EXPECT_FLOAT_EQ(lines.getSquaredViewDepth(cam), 25 + 6.25f + 72.25f);

    Ogre::HardwareVertexBuffer* before = buffer(lines);
    lines.setPoint(0, {-20, 1, 1});
    EXPECT_EQ(lines.getPoint(0), Ogre::Vector3(-20, 1, 1));
    lines.update();
    EXPECT_EQ(buffer(lines), before) << "same size: no new buffer";
    EXPECT_EQ(lines.getVertexBufferCapacity(), 2u);
    r = op(lines);
    EXPECT_EQ(vertices(r)[0], Ogre::Vector3(-20, 1, 1));
    // Now the minimum corner is the longer one.
    EXPECT_FLOAT_EQ(lines.getBoundingRadius(), std::sqrt(400.0f + 25.0f + 1.0f));
}

// Growing and shrinking the point list re-creates the buffer only when the
// capacity changes; clear() leaves the smallest buffer and a zero box.
TEST_F(DynamicLinesTest, CapacityFollowsThePointCount)
{
    DynamicLines lines;
    struct Step
    {
        unsigned points, capacity;
    };
    const Step steps[] = {{3, 4}, {16, 16}, {8, 16}, {7, 8}, {5, 8}, {1, 2}};
    Ogre::HardwareVertexBuffer* previous = nullptr;
    unsigned previousCapacity = 0;
    for (const Step& s : steps)
    {
        lines.clear();
        for (unsigned k = 0; k < s.points; ++k)
            lines.addPoint(float(k), float(k * k), -float(k));
        lines.update();
        SCOPED_TRACE(std::to_string(s.points) + " points");
        EXPECT_EQ(lines.getVertexBufferCapacity(), s.capacity);
        EXPECT_EQ(buffer(lines)->getNumVertices(), s.capacity);
        EXPECT_EQ(buffer(lines) == previous, s.capacity == previousCapacity);
        Ogre::RenderOperation r = op(lines);
        ASSERT_EQ(r.vertexData->vertexCount, s.points);
        const float last = s.points - 1.0f;
        EXPECT_EQ(vertices(r).back(), Ogre::Vector3(last, last * last, -last));
        previous = buffer(lines);
        previousCapacity = s.capacity;
    }

    lines.clear();
    EXPECT_EQ(lines.getNumPoints(), 0u);
    lines.update();
    EXPECT_EQ(lines.getVertexBufferCapacity(), 1u);
    EXPECT_EQ(op(lines).vertexData->vertexCount, 0u);
    EXPECT_EQ(lines.getBoundingBox(),
              Ogre::AxisAlignedBox(Ogre::Vector3::ZERO, Ogre::Vector3::ZERO));
}

// Nothing is refilled unless points changed; the operation type is not content.
TEST_F(DynamicLinesTest, UpdateRefillsOnlyChangedPoints)
{
    DynamicLines lines;
    lines.addPoint(1, 2, 3);
    lines.update();
    {
        // Scribble over the buffer: a clean update must leave it alone.
        Ogre::HardwareBufferLockGuard lock(buffer(lines), Ogre::HardwareBuffer::HBL_NORMAL);
        static_cast<float*>(lock.pData)[0] = 99;
    }
    lines.setOperationType(Ogre::RenderOperation::OT_POINT_LIST);
    EXPECT_EQ(lines.getOperationType(), Ogre::RenderOperation::OT_POINT_LIST);
    lines.update();
    Ogre::RenderOperation r = op(lines);
    EXPECT_EQ(vertices(r)[0].x, 99);
    lines.addPoint(4, 5, 6);
    lines.update();
    r = op(lines);
    EXPECT_EQ(vertices(r), (std::vector<Ogre::Vector3>{{1, 2, 3}, {4, 5, 6}}));
}

// Misuse is reported by catchable engine exceptions with fixed texts.
TEST_F(DynamicLinesTest, OutOfRangeIndexThrows)
{
    DynamicLines lines;
    lines.addPoint(0, 0, 0);
    lines.addPoint(1, 1, 1);
    for (uint16_t index : {uint16_t(2), uint16_t(65535)})
    {
        try
        {
            lines.getPoint(index);
            ADD_FAILURE() << "getPoint(" << index << ")";
        }
        catch (const Ogre::InvalidParametersException& e)
        {
            EXPECT_EQ(e.getDescription(), "Point index is out of bounds!!");
        }
        EXPECT_THROW(lines.setPoint(index, Ogre::Vector3::ZERO), Ogre::InvalidParametersException);
    }
    EXPECT_EQ(lines.getPoint(1), Ogre::Vector3(1, 1, 1));
}

// More than 65535 points: the count is reported truncated to 16 bits, all are drawn.
TEST_F(DynamicLinesTest, PointCountIsTruncatedTo16Bits)
{
    DynamicLines lines(Ogre::RenderOperation::OT_POINT_LIST);
    for (int k = 0; k < 70000; ++k)
        lines.addPoint(float(k), 0, 0);
    EXPECT_EQ(lines.getNumPoints(), uint16_t(70000 - 65536));
    lines.update();
    EXPECT_EQ(op(lines).vertexData->vertexCount, 70000u);
    EXPECT_EQ(lines.getVertexBufferCapacity(), 131072u);
}

namespace
{
// An indexed renderable: a quad outline whose index count the test chooses.
class IndexedOutline : public DynamicRenderable
{
public:
    IndexedOutline() { initialize(Ogre::RenderOperation::OT_LINE_LIST, true); }
    void resize(size_t indexCount) { prepareHardwareBuffers(4, indexCount); }

protected:
    void createVertexDeclaration() override
    {
        mRenderOp.vertexData->vertexDeclaration->addElement(0, 0, Ogre::VET_FLOAT3,
                                                            Ogre::VES_POSITION);
    }
    void fillHardwareBuffers() override {}
};
} // namespace

// Index buffers are 16-bit: the largest count fits, one more is refused
// before any buffer changes.
TEST_F(DynamicLinesTest, IndexCountIsLimitedTo16Bits)
{
    IndexedOutline outline;
    outline.resize(8);
    EXPECT_EQ(outline.getIndexBufferCapacity(), 8u);
    EXPECT_EQ(outline.getVertexBufferCapacity(), 4u);

    outline.resize(65535);
    EXPECT_EQ(outline.getIndexBufferCapacity(), 65536u);
    try
    {
        outline.resize(65536);
        ADD_FAILURE() << "65536 indices accepted";
    }
    catch (const Ogre::InvalidParametersException& e)
    {
        EXPECT_EQ(e.getDescription(), "indexCount exceeds 16 bit");
    }
    EXPECT_EQ(outline.getIndexBufferCapacity(), 65536u);
    Ogre::RenderOperation r;
    outline.getRenderOperation(r);
    EXPECT_EQ(r.indexData->indexCount, 65535u);
    EXPECT_EQ(r.indexData->indexBuffer->getType(), Ogre::HardwareIndexBuffer::IT_16BIT);
}
