#pragma once

#include <OgrePrerequisites.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <string>
#include <vector>
#include "Kafle.h"

namespace kafle
{

class InstanceNames;
class PlacedNode;

// An object file (".oxml") read once and kept as a template, so that many
// objects of it are made without reading the file again: its node tree with
// transforms, joints and names, and each entity's mesh, material, query bit
// and shadows. An instance is the subtree SceneReader::parseDotNode makes
// from the file (same nodes, names before clashes, query flags, shadows,
// edge lists and view distances), at any point, turned and scaled. Files
// with lights, cameras, particle systems, look or track targets, characters
// or user data are no kinds: their objects are more than meshes.
class ObjectKind
{
public:
    // Reads the file (from `group`, or whichever group holds it) and loads
    // its meshes from `meshGroup` as the reader does; false, with the reason
    // in words, when it cannot be a kind.
    bool load(const std::string& fileName, const std::string& meshGroup, std::string& reason);

    const std::string& fileName() const { return file; }
    // The top node's name in the file: what its instances are called.
    const std::string& nameBase() const { return top.name; }
    // The mesh of the top node's first entity: objects in the scene whose
    // joint shows it are of this kind (MeshOf).
    const std::string& mesh() const { return mainMesh; }
    // The file's position of its top node, added to the point it is put at.
    const Ogre::Vector3& offset() const { return top.position; }

    // Makes one instance below `parent`: its top node at `at` plus the
    // file's offset, turned by `turn` before the file's own rotation and
    // scaled by `scale` times the file's; names from `names` (a batch begun).
    PlacedNode* instantiate(Ogre::SceneManager* sceneManager, Ogre::SceneNode* parent, const Ogre::Vector3& at,
                            const Ogre::Quaternion& turn, Ogre::Real scale, InstanceNames& names) const;

    // The mesh name of a node's first entity, or empty.
    static std::string meshOf(const Ogre::SceneNode* node);

private:
    struct EntityPart
    {
        std::string name;
        std::string mesh;
        std::string material;
        Ogre::uint32 queryFlags = 0;
        bool castShadows = true;
        std::vector<std::string> subMaterials;
    };
    struct NodePart
    {
        std::string name;
        bool joint = false;
        Ogre::Vector3 position = Ogre::Vector3::ZERO;
        Ogre::Quaternion orientation = Ogre::Quaternion::IDENTITY;
        Ogre::Vector3 scale = Ogre::Vector3::UNIT_SCALE;
        std::vector<NodePart> children;
        std::vector<EntityPart> entities;
    };

    PlacedNode* make(Ogre::SceneManager* sceneManager, Ogre::SceneNode* parent, const NodePart& part,
                     InstanceNames& names, std::vector<Ogre::Entity*>& made) const;

    std::string file;
    std::string mainMesh;
    NodePart top;
};

} // namespace kafle
