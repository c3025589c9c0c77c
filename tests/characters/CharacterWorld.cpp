/*
 * Builds the scene and the meshes that the character tests walk on, in memory. SetUp makes the
 * camera, the "Kafle" node and, unless manualCharacterMesh is off, a one-bone character with a
 * "Walk" animation. The box and ground builders only fill vertex and index lists; makeMesh turns
 * those into a loaded mesh, and place puts an entity of it into the scene. A mesh must therefore
 * be made before it is placed by name.
 */
#include "CharacterWorld.h"


#include <OgreAnimation.h>
#include <OgreBone.h>
#include <OgreKeyFrame.h>
#include <OgreSkeletonManager.h>
#include <OgreSubMesh.h>


using namespace Ogre;

namespace
{

// Splits the quad along its a-c diagonal, and both triangles keep the winding: corners 0, 2, 3, 1
// become 0, 2, 3 and 0, 3, 1.
void addQuad(std::vector<uint16_t>& indices, uint16_t a, uint16_t b, uint16_t c, uint16_t d)
{
    // a b c d counter-clockwise seen from the front.
    indices.insert(indices.end(), {a, b, c, a, c, d});
}

// The eight corners and the twelve outward triangles of a box.
void appendBox(std::vector<Vector3>& v, std::vector<uint16_t>& idx, const Vector3& lo,
               const Vector3& hi)
{
    // Indices count from the vertices already in the list, so a box can be appended after other
    // geometry.
    const auto base = static_cast<uint16_t>(v.size());
    // The bits of i choose the corner: 1 is high x, 2 high y, 4 high z. Corner 5 is thus (hi.x,
    // lo.y, hi.z), and the face lists below rely on this numbering.
    for (int i = 0; i < 8; ++i)
        v.emplace_back((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
    auto q = [&](int a, int b, int c, int d) {
        addQuad(idx, base + a, base + b, base + c, base + d);
    };
    q(0, 2, 3, 1); // -z
    q(4, 5, 7, 6); // +z
    q(0, 4, 6, 2); // -x
    q(1, 3, 7, 5); // +x
    q(0, 1, 5, 4); // -y
    q(2, 6, 7, 3); // +y
}

} // namespace

void CharacterWorld::SetUp()
{
    HeadlessOgre::SetUp();
    camera = sceneManager->createCamera("FirstCamera");
    cameraNode = sceneManager->getRootSceneNode()->createChildSceneNode();
    cameraNode->attachObject(camera);
    kafle = sceneManager->getRootSceneNode()->createChildSceneNode("Kafle");
    // Read during SetUp, so a fixture has to clear the flag earlier, in its constructor for
    // example.
    if (!manualCharacterMesh)
    {
        addWorldLocation("models");
        initialiseGroups();
        return;
    }

    // Character: box plus the inner panel, all bound to one bone.
    std::vector<Vector3> v;
    std::vector<uint16_t> idx;
    appendBox(v, idx, Vector3(-20, 0, -30), Vector3(20, 200, 30));
    // The box took indices 0 to 7, so the panel starts at 8.
    const auto p = static_cast<uint16_t>(v.size());
    v.insert(v.end(), {Vector3(-20, 0, -20), Vector3(20, 0, -20), Vector3(20, 200, -20),
                       Vector3(-20, 200, -20)});
    addQuad(idx, p, p + 1, p + 2, p + 3); // faces +z, back into the box

    SkeletonPtr skeleton = SkeletonManager::getSingleton().create(
        "ninja.skeleton", ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME, true);
    Bone* bone = skeleton->createBone("root", 0);
    // Key frames are offsets from the binding pose, so the pose is fixed once the bone exists and
    // before the animation is built.
    skeleton->setBindingPose();
    // Long enough that the tests never see it wrap.
    Animation* walk = skeleton->createAnimation("Walk", 1000.0f);
    NodeAnimationTrack* track = walk->createNodeTrack(0, bone);
    track->createNodeKeyFrame(0.0f)->setTranslate(Vector3::ZERO);
    track->createNodeKeyFrame(1000.0f)->setTranslate(Vector3(0, 10, 0));

    MeshPtr mesh = makeMesh("ninja.mesh", v, idx);
    // An entity takes its animation states from its mesh's skeleton, so this must happen before
    // any "ninja.mesh" entity is created.
    mesh->_notifySkeleton(skeleton);
    for (size_t i = 0; i < v.size(); ++i)
        mesh->getSubMesh(0)->addBoneAssignment({static_cast<unsigned int>(i), 0, 1.0f});
    mesh->_compileBoneAssignments();
}

void CharacterWorld::TearDown()
{
    HeadlessOgre::TearDown();
}

MeshPtr CharacterWorld::makeMesh(const std::string& name, const std::vector<Vector3>& vertices,
                                 const std::vector<uint16_t>& indices)
{
    // The name must not be in use in this group, as creating a second resource of the same name
    // throws. For this reason flatGround cannot run twice while "flat.mesh" exists.
    MeshPtr mesh = MeshManager::getSingleton().createManual(
        name, ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    SubMesh* sub = mesh->createSubMesh();
    sub->useSharedVertices = false;
    sub->vertexData = new VertexData();
    sub->vertexData->vertexCount = vertices.size();
    VertexDeclaration* decl = sub->vertexData->vertexDeclaration;
    decl->addElement(0, 0, VET_FLOAT3, VES_POSITION);
    HardwareVertexBufferSharedPtr vb = HardwareBufferManager::getSingleton().createVertexBuffer(
        decl->getVertexSize(0), vertices.size(), HardwareBuffer::HBU_STATIC_WRITE_ONLY);
    // The vectors are copied as raw bytes, which works because a Vector3 of three floats has the
    // same 12-byte layout as the single VET_FLOAT3 element.
    vb->writeData(0, vb->getSizeInBytes(), vertices.data(), true);
    sub->vertexData->vertexBufferBinding->setBinding(0, vb);

    HardwareIndexBufferSharedPtr ib = HardwareBufferManager::getSingleton().createIndexBuffer(
        HardwareIndexBuffer::IT_16BIT, indices.size(), HardwareBuffer::HBU_STATIC_WRITE_ONLY);
    ib->writeData(0, ib->getSizeInBytes(), indices.data(), true);
    sub->indexData->indexBuffer = ib;
    sub->indexData->indexStart = 0;
    sub->indexData->indexCount = indices.size();

    AxisAlignedBox box;
    for (const Vector3& p : vertices)
        box.merge(p);
    // Unpadded, so the half depth is exactly what the vertices say.
    mesh->_setBounds(box, false);
    mesh->_setBoundingSphereRadius(std::max(box.getMaximum().length(), box.getMinimum().length()));
    mesh->load();
    return mesh;
}

MeshPtr CharacterWorld::makeGround(const std::string& name, const std::vector<float>& xs,
                                   const std::vector<float>& heights)
{
    std::vector<Vector3> v;
    std::vector<uint16_t> idx;
    // Each x gives two vertices, so point i owns indices 2i and 2i + 1. heights needs at least as
    // many entries as xs; this is not checked.
    for (size_t i = 0; i < xs.size(); ++i)
    {
        v.emplace_back(xs[i], heights[i], -5000.0f);
        v.emplace_back(xs[i], heights[i], 5000.0f);
    }
    for (size_t i = 0; i + 1 < xs.size(); ++i)
    {
        // For i = 1, a is 2 and the strip uses vertices 2, 3, 5, 4.
        const auto a = static_cast<uint16_t>(2 * i);
        // Seen from above: (x0, -z) -> (x0, +z) -> (x1, +z) -> (x1, -z).
        addQuad(idx, a, a + 1, a + 3, a + 2);
    }
    return makeMesh(name, v, idx);
}

MeshPtr CharacterWorld::makeBox(const std::string& name, const Vector3& min, const Vector3& max)
{
    std::vector<Vector3> v;
    std::vector<uint16_t> idx;
    appendBox(v, idx, min, max);
    return makeMesh(name, v, idx);
}

Entity* CharacterWorld::place(const std::string& meshName, uint32_t queryFlags)
{
    // The counter keeps entity names unique within a test, which the scene manager requires.
    Entity* entity =
        sceneManager->createEntity("placed" + std::to_string(placed++), meshName);
    entity->setQueryFlags(queryFlags);
    sceneManager->getRootSceneNode()->createChildSceneNode()->attachObject(entity);
    return entity;
}

void CharacterWorld::flatGround()
{
    makeGround("flat.mesh", {-5000.0f, 5000.0f}, {0.0f, 0.0f});
    place("flat.mesh", 4);
}
