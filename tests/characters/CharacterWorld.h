#pragma once

#include "support/HeadlessOgre.h"

#include <cstdint>
#include <string>
#include <vector>

// A small world for the characters: the test scene
// manager and a camera on its own node, the terrain root "Kafle", and a
// "ninja.mesh" with a "Walk" animation. Grounds and obstacles are plain meshes
// made by each test.
//
// The character mesh is a box x -20..20, y 0..200, z -30..30 (half depth 30)
// with an extra panel inside it at z = -20 facing back into the box, so that a
// ray from inside the character towards its front (-z) meets its own geometry.
class CharacterWorld : public HeadlessOgre
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Mesh from world-space triangles (counter-clockwise seen from the front).
    Ogre::MeshPtr makeMesh(const std::string& name, const std::vector<Ogre::Vector3>& vertices,
                           const std::vector<uint16_t>& indices);
    // Ground whose height changes only along x: heights[i] at xs[i], linear
    // in between, over z -5000..5000; its faces look up.
    Ogre::MeshPtr makeGround(const std::string& name, const std::vector<float>& xs,
                             const std::vector<float>& heights);
    // Closed box with outward faces.
    Ogre::MeshPtr makeBox(const std::string& name, const Ogre::Vector3& min,
                          const Ogre::Vector3& max);

    // Entity of a mesh on its own node under the scene root, at the origin.
    Ogre::Entity* place(const std::string& meshName, uint32_t queryFlags);
    // Flat ground y = 0 with terrain query flag 4.
    void flatGround();

    // Steps a walker until its walk ends, updating the scene graph before each
    // step as the engine does before rendering a frame (ray queries see the
    // characters where the last update put them). The bound only guards
    // against a walk that never ends.
    template <class Walker>
    int walkUntilStopped(Walker& walker, float elapsed)
    {
        int steps = 0;
        while (walker.isMoving() && steps < 100000)
        {
            updateScene();
            walker.move(elapsed);
            ++steps;
        }
        return steps;
    }

    // Off: "ninja.mesh" comes from the default world's models instead.
    bool manualCharacterMesh = true;

    Ogre::SceneNode* kafle = nullptr;
    Ogre::Camera* camera = nullptr;
    Ogre::SceneNode* cameraNode = nullptr;
    int placed = 0;
};
