/*
 * Turns a scene node into a string key and finds the node again from such a key, so that callers
 * can keep the key instead of a pointer. A key is either a node name, looked up through the
 * PlacedNodeIndex or by a depth-first walk, or "#" plus an entity or light name, looked up through
 * the scene manager. A node with neither gets the empty key, which finds nothing.
 */
#include "scene/NodeLookup.h"

#include <OgreEntity.h>
#include <OgreLight.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include "scene/PlacedNode.h"
#include "scene/PlacedNodeIndex.h"
#include "Kafle.h"

namespace kafle
{

namespace NodeLookup
{

Ogre::String keyOf(const Ogre::SceneNode* node)
{
    if (node == nullptr)
        return Ogre::String();
    if (!node->getName().empty())
        return node->getName();
    for (const Ogre::MovableObject* object : node->getAttachedObjects())
    {
        const Ogre::String& type = object->getMovableType();
        if (type == Ogre::EntityFactory::FACTORY_TYPE_NAME || type == Ogre::LightFactory::FACTORY_TYPE_NAME)
            return "#" + object->getName();
    }
    return Ogre::String();
}

Ogre::SceneNode* findBelow(Ogre::SceneNode* top, const Ogre::String& name)
{
    if (top == nullptr)
        return nullptr;
    if (top->getName() == name)
        return top;
    for (Ogre::Node* child : top->getChildren())
    {
        // The start node is compared before this check, so find() has to skip the same name among
        // the root's children itself.
        if (child->getName() == "Kafle")
            continue;
        if (Ogre::SceneNode* found = findBelow(static_cast<Ogre::SceneNode*>(child), name))
            return found;
    }
    return nullptr;
}

Ogre::SceneNode* find(Ogre::SceneManager* sceneManager, const Ogre::String& key)
{
    if (sceneManager == nullptr || key.empty())
        return nullptr;
    if (key[0] != '#')
    {
        Ogre::SceneNode* root = sceneManager->getRootSceneNode();
        if (const PlacedNodeIndex* index = PlacedNodeIndex::of(sceneManager))
        {
            if (PlacedNode* placed = index->inScene(key))
                return placed;
            // the few nodes the program makes through the scene manager
            // (the terrain's, the player's, the camera's)
            Ogre::SceneNode* made = sceneManager->hasSceneNode(key) ? sceneManager->getSceneNode(key) : nullptr;
            // The scene manager lists its nodes whether attached or not, so a name hit alone does
            // not put the node in the scene.
            return made != nullptr && PlacedNodeIndex::reachable(made, root) ? made : nullptr;
        }
        for (Ogre::Node* child : root->getChildren())
        {
            if (child->getName() == "Kafle")
                continue;
            if (Ogre::SceneNode* found = findBelow(static_cast<Ogre::SceneNode*>(child), key))
                return found;
        }
        return nullptr;
    }
    // "#lamp" becomes "lamp"; entities are asked first, so an entity wins over a light of that
    // name.
    const Ogre::String object = key.substr(1);
    Ogre::MovableObject* movable = nullptr;
    if (sceneManager->hasEntity(object))
        movable = sceneManager->getEntity(object);
    else if (sceneManager->hasLight(object))
        movable = sceneManager->getLight(object);
    if (movable == nullptr || !movable->isInScene())
        return nullptr;
    return movable->getParentSceneNode();
}

} // namespace NodeLookup

} // namespace kafle
