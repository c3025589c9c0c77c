/*
 * Reads an object file into a tree of plain parts and builds scene subtrees from that tree as
 * often as wanted. load() walks the XML recursively, refuses content the parts cannot hold, and
 * stores the result only once the whole file has passed. instantiate() lets make() build nodes and
 * entities from the parts, then places the top node and sets the entities' drawing distances.
 * Neither changes the parts, so one successful load() serves any number of instances.
 */
#include "scene/ObjectKind.h"

#include "scene/InstanceNames.h"
#include "scene/ObjectDistance.h"
#include "scene/PlacedNode.h"
#include "scene/SceneDocument.h"
#include "scene/SceneFormat.h"
#include "scene/SceneReadLog.h"
#include "scene/SceneValueReader.h"

#include <OgreEntity.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreSceneManager.h>
#include <OgreSubEntity.h>
#include <tinyxml.h>

#include <functional>
#include "Kafle.h"

namespace kafle
{

using namespace Ogre;

namespace
{
// What makes an object more than meshes: its instances could not be copies.
const char* const NOT_MESHES[] = {"light", "camera", "particleSystem", "lookTarget", "trackTarget"};
} // namespace

bool ObjectKind::load(const std::string& fileName, const std::string& meshGroup, std::string& reason)
{
    SceneReadLog report;
    TiXmlDocument document;
    if (!SceneDocument::open(fileName, meshGroup, report, document))
    {
        reason = "the file cannot be read";
        return false;
    }
    TiXmlElement* nodeElement = document.FirstChildElement("node");
    if (nodeElement == nullptr)
    {
        reason = "it has no <node>";
        return false;
    }
    SceneValueReader values([&report](const String& message) { report.log(message); });

    // A std::function because the lambda calls itself for child nodes. Each false return has set
    // reason first, and the callers up the recursion pass the false on without touching it.
    std::function<bool(TiXmlElement*, NodePart&)> read = [&](TiXmlElement* element, NodePart& part) {
        for (const char* name : NOT_MESHES)
            if (element->FirstChildElement(name) != nullptr)
            {
                reason = std::string("it has a ") + name;
                return false;
            }
        part.name = values.text(element, "name");
        part.joint = values.boolean(element, "joint");
        if (TiXmlElement* child = element->FirstChildElement("position"))
            part.position = values.vector3(child);
        if (TiXmlElement* child = element->FirstChildElement("rotation"))
            part.orientation = values.quaternion(child);
        if (TiXmlElement* child = element->FirstChildElement("scale"))
            part.scale = values.vector3(child);
        // Elements the file leaves out keep the defaults of NodePart (zero position, unit scale),
        // so this also runs on nodes without a transform.
        if (!SceneValueReader::sane(part.position) || !SceneValueReader::sane(part.scale))
        {
            reason = "a node is placed out of range";
            return false;
        }
        for (TiXmlElement* child = element->FirstChildElement("node"); child; child = child->NextSiblingElement("node"))
        {
            // The child is added first and filled in place. The reference stays valid during the
            // call, since the next sibling is added only after it returns.
            part.children.emplace_back();
            if (!read(child, part.children.back()))
                return false;
        }
        for (TiXmlElement* child = element->FirstChildElement("entity"); child;
             child = child->NextSiblingElement("entity"))
        {
            EntityPart entity;
            entity.name = values.text(child, "name");
            entity.mesh = values.text(child, "meshFile");
            entity.material = values.text(child, "materialName");
            entity.queryFlags = SceneFormat::queryFlagsFromBit(values.unsignedInt(child, "queryflag", 0));
            entity.castShadows = values.boolean(child, "castShadows", true);
            if (values.boolean(child, "npc", false) || child->FirstChildElement("userDataReference"))
            {
                reason = "an entity is a character or carries user data";
                return false;
            }
            if (TiXmlElement* subs = child->FirstChildElement("subentities"))
                for (TiXmlElement* sub = subs->FirstChildElement("subentity"); sub;
                     sub = sub->NextSiblingElement("subentity"))
                    entity.subMaterials.push_back(values.text(sub, "materialName"));
            // A nameless entity goes by its mesh file; make() passes the name through
            // InstanceNames, so several instances can start from the same one.
            if (entity.name.empty())
                entity.name = entity.mesh;
            // Loading the mesh here turns a missing or broken one into a reason from load(),
            // before any instance is begun.
            try
            {
                // as the reader loads them: shadow buffers for picking, edge
                // lists for the shadows, once for all instances
                MeshPtr mesh = MeshManager::getSingleton().load(
                    entity.mesh, meshGroup, HardwareBuffer::HBU_STATIC_WRITE_ONLY,
                    HardwareBuffer::HBU_STATIC_WRITE_ONLY, true, true);
                if (entity.castShadows)
                    mesh->buildEdgeList();
            }
            catch (const std::exception&)
            {
                reason = "the mesh " + entity.mesh + " does not load";
                return false;
            }
            part.entities.push_back(entity);
        }
        return true;
    };

    // Filled apart from the members, so a file that fails leaves an earlier loaded template as it
    // was.
    NodePart read_top;
    if (!read(nodeElement, read_top))
        return false;
    // Only the top node counts: meshes on child nodes alone are not enough, because mainMesh is
    // taken from the top node's first entity.
    if (read_top.entities.empty())
    {
        reason = "its node shows no mesh";
        return false;
    }
    file = fileName;
    top = std::move(read_top);
    mainMesh = top.entities.front().mesh;
    return true;
}

// Builds one part and, by recursion, its children, and appends each new entity to made so that the
// caller can finish them once the subtree is complete. Children come before the node's own
// entities, which fixes the order in which names are handed out.
PlacedNode* ObjectKind::make(SceneManager* sceneManager, SceneNode* parent, const NodePart& part,
                             InstanceNames& names, std::vector<Entity*>& made) const
{
    const std::string name = names.node(part.name);
    PlacedNode* node = name.empty() ? new PlacedNode(sceneManager) : new PlacedNode(sceneManager, name);
    node->setTyp(PlacedNode::TYPE_OBJECT);
    parent->addChild(node);
    node->setJoint(part.joint);
    node->setPosition(part.position);
    node->setOrientation(part.orientation);
    node->setScale(part.scale);
    node->setInitialState();
    for (const NodePart& child : part.children)
        make(sceneManager, node, child, names, made);
    for (const EntityPart& e : part.entities)
    {
        // The callback tells InstanceNames which entity names the scene manager already has, as
        // createEntity() throws on a duplicate.
        const std::string entityName =
            names.entity(e.name, [sceneManager](const std::string& n) { return sceneManager->hasEntity(n); });
        Entity* entity = sceneManager->createEntity(entityName, e.mesh);
        entity->setCastShadows(e.castShadows);
        // Setting the entity's material sets it on all its sub-entities, so this must come before
        // the single sub-entity materials below, or it would overwrite them.
        if (!e.material.empty())
            entity->setMaterialName(e.material);
        entity->setQueryFlags(e.queryFlags);
        node->attachObject(entity);
        for (size_t k = 0; k < e.subMaterials.size() && k < entity->getNumSubEntities(); ++k)
            entity->getSubEntity(k)->setMaterialName(e.subMaterials[k]);
        made.push_back(entity);
    }
    return node;
}

PlacedNode* ObjectKind::instantiate(SceneManager* sceneManager, SceneNode* parent, const Vector3& at,
                                    const Quaternion& turn, Real scale, InstanceNames& names) const
{
    std::vector<Entity*> made;
    PlacedNode* node = make(sceneManager, parent, top, names, made);
    // Replaces the transform make() took from the file. With at (10, 0, 5) and a file position of
    // (0, 2, 0) the node stands at (10, 2, 5); a scale of 2 on a file scale of 1.5 gives 3. In the
    // quaternion product the right-hand factor acts first, so turn is applied to the object as the
    // file has already rotated it.
    node->setPosition(at + top.position);
    node->setOrientation(turn * top.orientation);
    node->setScale(top.scale * scale);
    // make() stored the file's transform as the initial state; this stores the placed one instead.
    node->setInitialState();
    // after the whole subtree, as the reader: the scale counts
    for (Entity* entity : made)
        ObjectDistance::apply(entity);
    return node;
}

// Looks only at the node's own attached objects, not at its children. The type check is what makes
// the static_cast valid.
std::string ObjectKind::meshOf(const SceneNode* node)
{
    if (node == nullptr)
        return std::string();
    for (MovableObject* object : node->getAttachedObjects())
        if (object->getMovableType() == EntityFactory::FACTORY_TYPE_NAME)
            return static_cast<Entity*>(object)->getMesh()->getName();
    return std::string();
}

} // namespace kafle
