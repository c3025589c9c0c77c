#include "world/RecoveryRestore.h"

#include "ExceptionText.h"
#include "world/WorldLayout.h"
#include "scene/SceneReader.h"
#include "scene/SceneWriter.h"
#include "scene/PlacedNode.h"
#include "scene/ObjectPresenceEdit.h"
#include "terrain/LayerImage.h"
#include "terrain/TerrainPager.h"
#include "terrain/Heightmap.h"

#include <OgreDataStream.h>
#include <OgreImage.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>

#include <fstream>
#include <iterator>
#include <vector>
#include "Kafle.h"

namespace kafle
{

using namespace Ogre;

namespace
{
std::vector<unsigned char> readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

RecoveryRestore::Result refused(const std::string& reason)
{
    RecoveryRestore::Result r;
    r.reason = reason;
    return r;
}
} // namespace

RecoveryRestore::RecoveryRestore(SceneManager* scene, TerrainPager* pager, SceneReader* loader,
                                 SceneWriter* saver, std::function<void(SceneNode*)> objectLeaving)
    : scene(scene), pager(pager), loader(loader), saver(saver), objectLeaving(std::move(objectLeaving))
{
}

RecoveryRestore::Result RecoveryRestore::restore(const std::string& folder)
{
    Heightmap* terrain = pager->getHeightmap();
    LayerImage* layers = pager->getLayerImage();

    // Every file is read and checked before the world changes.
    const std::vector<unsigned char> heights = readAll(folder + "/" + terrain->getName());
    if (heights.size() != size_t(terrain->getWidth()) * size_t(terrain->getHeight()) * 2)
        return refused("its heightmap is not the world's size");
    std::vector<unsigned char> png = readAll(folder + "/" + layers->getName());
    Image image;
    try
    {
        DataStreamPtr stream(new MemoryDataStream(png.data(), png.size(), false));
        image.load(stream, layers->extension());
    }
    catch (const Exception& e)
    {
        return refused("its layer image does not load: " + exceptionText(e));
    }
    const Image& current = layers->getImage();
    if (image.getWidth() != current.getWidth() || image.getHeight() != current.getHeight() ||
        image.getFormat() != current.getFormat())
        return refused("its layer image is not the world's size");
    const std::string scenePath = folder + "/" + WorldLayout::SCENE;
    std::ifstream sceneFile(scenePath, std::ios::binary);
    if (!sceneFile)
        return refused("its scene cannot be read");
    const std::string sceneText((std::istreambuf_iterator<char>(sceneFile)), std::istreambuf_iterator<char>());

    // The copy's scene replaces the placed objects; the world's own scene
    // text brings them back if a part of the copy cannot be made.
    const std::string before = saver->sceneText();
    removePlacedObjects();
    loader->parseDotSceneText(sceneText, scenePath, ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME,
                              scene);
    if (loader->errorCount() != 0)
    {
        const size_t parts = loader->errorCount();
        const std::string why = loader->firstError() +
                                (parts == 1 ? std::string() : " (and " + std::to_string(parts - 1) + " more)");
        removePlacedObjects();
        // the copy may have set a fog or sky the world's scene does not name
        scene->setFog(FOG_NONE);
        scene->setSkyBoxEnabled(false);
        scene->setSkyDomeEnabled(false);
        scene->setSkyPlaneEnabled(false);
        loader->parseDotSceneText(before, "the world's scene", ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME,
                                  scene);
        return refused(why);
    }

    layers->replaceImage(image);
    terrain->setFileBytes(heights);
    pager->refreshSamples(0, 0, terrain->getWidth(), terrain->getHeight(), true);
    pager->refreshSamples(0, 0, terrain->getWidth(), terrain->getHeight(), false);
    Result done;
    done.restored = true;
    return done;
}

void RecoveryRestore::removePlacedObjects()
{
    // Taking children out one by one searches the root's list each time,
    // O(n^2) for a big scene: take them all out at once and hang the others
    // (the terrain's, the camera's) back in their order.
    SceneNode* root = scene->getRootSceneNode();
    std::vector<SceneNode*> placed;
    std::vector<Node*> kept;
    for (Node* child : root->getChildren())
    {
        if (dynamic_cast<PlacedNode*>(child) != nullptr)
            placed.push_back(static_cast<SceneNode*>(child));
        else
            kept.push_back(child);
    }
    if (placed.empty())
        return;
    for (SceneNode* node : placed)
        objectLeaving(node);
    root->removeAllChildren();
    for (Node* node : kept)
        root->addChild(node);
    for (SceneNode* node : placed)
        ObjectPresenceEdit::destroySubtree(scene, node);
}

} // namespace kafle
