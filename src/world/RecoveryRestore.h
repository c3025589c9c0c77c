#pragma once

#include <functional>
#include <string>
#include "Kafle.h"

namespace Ogre
{
class SceneManager;
class SceneNode;
}

namespace kafle
{

class SceneReader;
class SceneWriter;
class TerrainPager;

// Loads a recovery copy into the editor as one change: its heightmap, layer
// image and scene replace the world's, or nothing does. The copy's scene is
// read from its folder while meshes and materials come from the world's
// resources, as at a normal start.
class RecoveryRestore
{
public:
    // objectLeaving is told of every placed object that leaves the scene.
    RecoveryRestore(Ogre::SceneManager* scene, TerrainPager* pager, SceneReader* loader,
                    SceneWriter* saver, std::function<void(Ogre::SceneNode*)> objectLeaving);

    struct Result
    {
        bool restored = false;
        std::string reason;  // why not, for the user
    };
    // The copy in `folder`: the heightmap and the layer image under the
    // world's own names, and the scene (WorldLayout). When a file does not fit the world or a part
    // of its scene cannot be made, the world is left as it was.
    Result restore(const std::string& folder);

private:
    // Takes every placed object out of the scene and destroys it.
    void removePlacedObjects();

    Ogre::SceneManager* scene;
    TerrainPager* pager;
    SceneReader* loader;
    SceneWriter* saver;
    std::function<void(Ogre::SceneNode*)> objectLeaving;
};

} // namespace kafle
