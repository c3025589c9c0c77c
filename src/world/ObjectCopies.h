#pragma once

#include <OgrePrerequisites.h>
#include <OgreVector.h>

#include <string>
#include <vector>

#include "terrain/GroundSurface.h"
#include "Kafle.h"

namespace kafle
{

class SceneReader;

// Copies of placed objects for Duplicate, Copy and Paste: each object's node
// subtree as the scene file writes it (names, joint flag, entities with their
// materials, shadows and query flags, lights, child nodes with their
// relative transforms), read back through the scene reader, so a copy saves
// like its original apart from its names and its place. The copies get
// fresh names by the reader's name-clash rule.
class ObjectCopies
{
public:
    // Where a copy of an object at `origin` lands when the copied group's
    // centre `centre` goes to `at`: moved along the ground by at - centre,
    // keeping its height above the ground where there is ground under both
    // places, else moved up or down by at.y - centre.y.
    static Ogre::Vector3 landing(const Ogre::Vector3& origin, const Ogre::Vector3& centre, const Ogre::Vector3& at,
                                 const GroundSurface& ground);

    // Takes copies of the joints' subtrees as they are now (what was taken
    // before is forgotten).
    void take(const std::vector<Ogre::SceneNode*>& joints);
    bool empty() const { return copies.empty(); }
    size_t size() const { return copies.size(); }
    // The mean of the copied objects' origins.
    Ogre::Vector3 centre() const;

    // Makes the copies below the scene root with the group's centre at `at`
    // (landing()); the new joints in the order taken. Nothing is recorded:
    // the caller makes the step (WorldEdits::recordInserted).
    std::vector<Ogre::SceneNode*> place(const Ogre::Vector3& at, SceneReader& reader,
                                        Ogre::SceneManager* sceneManager, const GroundSurface& ground) const;

private:
    struct Copy
    {
        std::string nodeText;  // the <node> element as the scene file writes it
        Ogre::Vector3 origin;  // the object's position when taken
    };
    std::vector<Copy> copies;
};

} // namespace kafle
