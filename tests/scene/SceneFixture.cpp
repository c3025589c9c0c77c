/*
 * Builds the small meshes the scene tests place, and finds and clears placed nodes. The meshes are
 * made after the base class has set up, and placed nodes are destroyed before it tears down.
 */
#include "SceneFixture.h"

#include <OgreManualObject.h>

using namespace kafle;

void SceneFixture::SetUp()
{
    ScratchWorld::SetUp();

    Ogre::MeshManager::getSingleton().createPlane(
        "box.mesh", "General", Ogre::Plane(Ogre::Vector3::UNIT_Y, 0), 10, 10, 1, 1, true, 1, 1,
        1, Ogre::Vector3::UNIT_Z);

    Ogre::ManualObject manual("twopart");
    for (int part = 0; part < 2; ++part)
    {
        // Each begin and end pair makes its own section, which becomes a submesh, so the two parts
        // can take separate materials.
        manual.begin("BaseWhite", Ogre::RenderOperation::OT_TRIANGLE_LIST);
        const float x = float(part) * 5.0f;
        manual.position(x, 0, 0);
        manual.position(x + 1, 0, 0);
        manual.position(x, 1, 0);
        manual.triangle(0, 1, 2);
        manual.end();
    }
    manual.convertToMesh("twopart.mesh");
}

void SceneFixture::TearDown()
{
    destroyPlacedNodes(sceneManager);
    ScratchWorld::TearDown();
}

std::vector<std::string> SceneFixture::loaderLines() const
{
    std::vector<std::string> lines;
    // With a start of 0, rfind can match only at the first character, so this is a prefix test.
    for (const std::string& logged : logLines)
        if (logged.rfind("[DotSceneLoader]", 0) == 0)
            lines.push_back(logged);
    return lines;
}

namespace
{
kafle::PlacedNode* search(Ogre::Node* node, const std::string& name)
{
    // The first match depth first wins. Children that are not placed nodes are still searched
    // below; the start node itself is not tested.
    for (Ogre::Node* child : node->getChildren())
    {
        auto* placed = dynamic_cast<kafle::PlacedNode*>(child);
        if (placed != nullptr && placed->getName() == name)
            return placed;
        if (kafle::PlacedNode* found = search(child, name))
            return found;
    }
    return nullptr;
}
} // namespace

kafle::PlacedNode* SceneFixture::findNode(const std::string& name) const
{
    return findNode(sceneManager, name);
}

kafle::PlacedNode* SceneFixture::findNode(Ogre::SceneManager* manager,
                                          const std::string& name) const
{
    return search(manager->getRootSceneNode(), name);
}

void SceneFixture::destroyPlacedNodes(Ogre::SceneManager* manager)
{
    // A copy, since destroying a node takes it out of the root's own list during the loop.
    const Ogre::Node::ChildNodeMap children = manager->getRootSceneNode()->getChildren();
    for (Ogre::Node* child : children)
        if (auto* placed = dynamic_cast<kafle::PlacedNode*>(child))
            placed->destroyAllNodes();
}
