#pragma once

#include "support/ScratchWorld.h"

#include "scene/PlacedNode.h"

#include <string>
#include <vector>

// The scratch world (ScratchWorld) plus what scene tests need: two small
// meshes made in memory ("box.mesh" with one part, "twopart.mesh" with two).
// Scene and object files go into the world's Media folder with put().
class SceneFixture : public ScratchWorld
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Lines that begin with "[DotSceneLoader]".
    std::vector<std::string> loaderLines() const;

    // The placed node of that name anywhere below the root, or null.
    kafle::PlacedNode* findNode(const std::string& name) const;
    kafle::PlacedNode* findNode(Ogre::SceneManager* manager, const std::string& name) const;

    // Ends every placed node of a scene manager (the program owns them).
    static void destroyPlacedNodes(Ogre::SceneManager* manager);
};
