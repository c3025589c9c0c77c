/*
 * Builds nodes, entities, lights, cameras and particle systems in an engine scene from parsed XML.
 * An entry call first goes through takeCall, which sets the scene manager, resource group and name
 * prefix that the process methods rely on, and clears the report and the list of made entities.
 * Then come parsing, the opening of the name check, the recursive building of nodes, the closing
 * of the name check and the view distances. A null scene manager or an unusable document ends the
 * call before anything is built; a single part that fails later is logged and counted, and the
 * read goes on.
 */
#include "scene/SceneReader.h"

#include "scene/EnvironmentReader.h"
#include "scene/LightReader.h"
#include "scene/ObjectDistance.h"
#include "scene/PlacedNode.h"
#include "scene/PlacedNodeIndex.h"
#include "scene/SceneDocument.h"
#include "scene/SceneFormat.h"
#include "scene/SceneQueries.h"
#include "scene/SceneSink.h"

#include <Ogre.h>
#include <tinyxml.h>

#include <cmath>
#include <string>
#include "Kafle.h"

namespace kafle
{

namespace
{

TiXmlElement* firstChild(TiXmlElement* element, const char* name)
{
    return element->FirstChildElement(name);
}

// Calls visit(child) for each child element of that name, in file order.
template <class Visit>
void forEachChild(TiXmlElement* element, const char* name, Visit visit)
{
    for (TiXmlElement* child = element->FirstChildElement(name); child; child = child->NextSiblingElement(name))
        visit(child);
}

bool placedSanely(SceneNode* node)
{
    // Derived values combine the node's own transform with those of its parents: a scale of 1e6
    // below another of 1e6 gives 1e12, though each alone is in range. The node must therefore
    // already be attached.
    return SceneValueReader::sane(node->_getDerivedPosition()) && SceneValueReader::sane(node->_getDerivedScale());
}

// A camera keeps a position and orientation of its own relative to its node.
// The engine marks these setters deprecated in favour of moving the node,
// which would change the scene graph the file describes.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
void setCameraPosition(Camera* camera, const Vector3& position) { camera->setPosition(position); }
void setCameraOrientation(Camera* camera, const Quaternion& q) { camera->setOrientation(q); }
#pragma GCC diagnostic pop

} // namespace

// The lambda holds `this`, so messages about single values land in this object's report and the
// reader must outlive `values`. The sink may be null; characters are then plain entities.
SceneReader::SceneReader(SceneSink* sink)
    : sink(sink), values([this](const String& message) { report.log(message); })
{
}

SceneReader::~SceneReader() = default;

void SceneReader::setClock(std::function<unsigned long()> source)
{
    clock = std::move(source);
}

String SceneReader::millisecondsText() const
{
    // A clock that was set decides the text; without one the engine's timer is asked, which needs
    // a Root.
    const unsigned long ms =
        clock ? clock() : Root::getSingleton().getTimer()->getMilliseconds();
    return std::to_string(ms);
}

// ---------------------------------------------------------------- entry calls

bool SceneReader::takeCall(const String& sourceName, const String& groupName, SceneManager* sceneManager,
                              const String& namePrefix)
{
    resourceGroup = groupName;
    sceneMgr = sceneManager;
    prefix = namePrefix;
    // Cleared before the null check, so that its error is the first of this call and is not added
    // to those of an earlier one.
    report.clear();
    made.clear();
    if (sceneMgr == nullptr)
    {
        report.error("[DotSceneLoader] Error: no scene manager for " + sourceName);
        return false;
    }
    return true;
}

bool SceneReader::begin(const String& fileName, const String& groupName, SceneManager* sceneManager,
                           const String& namePrefix, TiXmlDocument& document)
{
    // The order matters: open() uses the resourceGroup that takeCall has just set, and is not
    // reached without a scene manager.
    return takeCall(fileName, groupName, sceneManager, namePrefix) &&
           SceneDocument::open(fileName, resourceGroup, report, document);
}

void SceneReader::parseDotScene(const String& sceneName, const String& groupName,
                                   SceneManager* sceneManager, SceneNode* attachNode,
                                   const String& namePrefix)
{
    TiXmlDocument document;
    if (begin(sceneName, groupName, sceneManager, namePrefix, document))
        readScene(document, attachNode);
}

void SceneReader::parseDotSceneText(const String& text, const String& sourceName, const String& groupName,
                                       SceneManager* sceneManager, SceneNode* attachNode,
                                       const String& namePrefix)
{
    TiXmlDocument document;
    if (takeCall(sourceName, groupName, sceneManager, namePrefix) &&
        SceneDocument::parse(text, sourceName, report, document))
        readScene(document, attachNode);
}

void SceneReader::readScene(TiXmlDocument& document, SceneNode* attachNode)
{
    // Reset before the root is checked, so that a refused file does not keep the answer of an
    // earlier scene; processScene sets it again.
    namesFog = false;
    TiXmlElement* root = document.RootElement();
    if (root == nullptr || root->ValueStr() != "scene")
    {
        report.error("[DotSceneLoader] Error: Invalid .scene File. Missing <scene>", "it is not a scene file");
        return;
    }

    attachTo = attachNode ? attachNode : sceneMgr->getRootSceneNode();
    // processNode asks `names` for each node's name, so the building has to stay between
    // beginNames and endRead.
    beginNames();
    processScene(root);
    names.endRead();
    giveViewDistances();
}

PlacedNode* SceneReader::parseDotNode(const String& fileName, const String& groupName,
                                  SceneManager* sceneManager, Real x, Real y, Real z,
                                  SceneNode* attachNode, const String& namePrefix)
{
    TiXmlDocument document;
    if (!begin(fileName, groupName, sceneManager, namePrefix, document))
        return nullptr;

    TiXmlElement* nodeElement = document.FirstChildElement("node");
    if (nodeElement == nullptr)
    {
        report.error("[DotSceneLoader] Error: Invalid object file. Missing <node>");
        return nullptr;
    }

    // The file's position is relative to the insertion point; the object
    // lands on whole units.
    try
    {
        const Real point[3] = {x, y, z};
        const char* const axes[3] = {"x", "y", "z"};
        TiXmlElement* position = nodeElement->FirstChildElement("position");
        const bool added = (position == nullptr);
        // Filled first and inserted afterwards, because InsertEndChild stores a clone: values set
        // on `created` later would not reach the document.
        TiXmlElement created("position");
        if (added)
            position = &created;
        for (int i = 0; i < 3; ++i)
        {
            const Real offset = added ? Real(0) : values.required(position, axes[i]);
            // Added first and truncated after: 2.6 + 10.7 = 13.3 lands on 13, whereas truncating
            // each part would give 12.
            const Real sum = offset + point[i];
            int32 whole = 0;
            if (!SceneFormat::truncateToInt(sum, whole))
                OGRE_EXCEPT(Exception::ERR_INVALIDPARAMS,
                            String("Position ") + axes[i] + " is out of range",
                            "SceneReader::parseDotNode");
            // Written back into the document, so that processNode reads the sum like any position
            // from a file.
            position->SetAttribute(axes[i], whole);
        }
        if (added)
            nodeElement->InsertEndChild(created);
    }
    catch (const Exception& e)
    {
        // No node has been made yet, so returning null leaves nothing to take back.
        report.error("[DotSceneLoader] Error geting node position");
        report.log(e.getDescription());
        return nullptr;
    }

    attachTo = attachNode ? attachNode : sceneMgr->getRootSceneNode();
    beginNames();
    PlacedNode* node = processNode(nodeElement, sceneMgr->getRootSceneNode());
    names.endRead();
    giveViewDistances();
    return node;
}

void SceneReader::beginNames()
{
    // With the scene's index, each name is one look-up; without (a bare
    // scene manager in a test), the names are collected once per read.
    if (const PlacedNodeIndex* index = PlacedNodeIndex::of(sceneMgr))
    {
        // A local copy, so that the lambda holds this manager and not the member, which the next
        // call overwrites.
        SceneManager* scene = sceneMgr;
        names.beginReadAsking([index, scene](const std::string& name) {
            // The index knows the placed nodes, also those in subtrees held for undo; the manager
            // answers for the scene nodes it knows itself. A name counts as taken if either has
            // it.
            return index->listed(name) || scene->hasSceneNode(name);
        });
    }
    else
        names.beginRead(SceneQueries::nodeNames(sceneMgr->getRootSceneNode()));
}

std::vector<PlacedNode*> SceneReader::parseNodesText(const String& text, const String& sourceName,
                                                    const String& groupName, SceneManager* sceneManager)
{
    std::vector<PlacedNode*> top;
    TiXmlDocument document;
    // The empty prefix makes the nodes ask for the names just as the text gives them.
    if (!takeCall(sourceName, groupName, sceneManager, "") || !SceneDocument::parse(text, sourceName, report, document))
        return top;
    TiXmlElement* nodes = document.RootElement();
    if (nodes == nullptr || nodes->ValueStr() != "nodes")
    {
        report.error("[DotSceneLoader] Error: Invalid node list. Missing <nodes>", "it is not a list of nodes");
        return top;
    }
    attachTo = sceneMgr->getRootSceneNode();
    beginNames();
    // processNode does not return null, so the result has one pointer for each top <node>, in the
    // order of the text.
    forEachChild(nodes, "node", [&](TiXmlElement* child) { top.push_back(processNode(child, attachTo)); });
    names.endRead();
    giveViewDistances();
    return top;
}

void SceneReader::giveViewDistances()
{
    // after the whole file: a scale read after an entity (the nodes' own, say)
    // still counts
    for (Entity* entity : made)
        ObjectDistance::apply(entity);
    // The pointers are not owned, and the entities may be destroyed before the next call, so none
    // are kept.
    made.clear();
}

void SceneReader::setReservedNames(std::function<bool(const String&)> reserved)
{
    // Concerns the names of nodes; processEntity uses entityNames, which is not told of this rule.
    names.setReserved(std::move(reserved));
}

// ---------------------------------------------------------------- scene level

void SceneReader::processScene(TiXmlElement* element)
{
    String message = "[DotSceneLoader] Parsing dotScene file with version " +
                     values.text(element, "formatVersion", "unknown");
    // Optional attributes with their labels; those present are joined to the one log line, the
    // others leave no trace in it.
    const std::pair<const char*, const char*> told[] = {
        {"ID", ", id "}, {"sceneManager", ", scene manager "}, {"minOgreVersion", ", min. Ogre version "},
        {"author", ", author "}};
    for (const auto& item : told)
        if (element->Attribute(item.first))
            message += item.second + values.text(element, item.first);
    report.log(message);

    // The parts are read in this fixed order, whatever their order in the file, and only the first
    // element of each kind counts at this level.
    if (TiXmlElement* child = firstChild(element, "nodes"))
        processNodes(child);
    if (TiXmlElement* child = firstChild(element, "environment"))
    {
        // Tells that the file has a fog element at all, so one with mode "none" counts too.
        namesFog = child->FirstChildElement("fog") != nullptr;
        EnvironmentReader(sceneMgr, resourceGroup, values, report).read(child);
    }
    if (TiXmlElement* child = firstChild(element, "light"))
        readLight(child, nullptr);
    // Without a parent the camera stays unattached, and its own position and rotation alone place
    // it.
    if (TiXmlElement* child = firstChild(element, "camera"))
        processCamera(child, nullptr);
}

void SceneReader::processNodes(TiXmlElement* element)
{
    forEachChild(element, "node", [&](TiXmlElement* child) { processNode(child, attachTo); });
    // This transform goes to attachTo itself, so it moves everything below that node, including
    // what was there before the read.
    readTransform(element, attachTo, "[DotSceneLoader] The nodes transform is out of range; it is reset");
}

void SceneReader::readTransform(TiXmlElement* element, SceneNode* node, const String& resetMessage)
{
    if (TiXmlElement* child = firstChild(element, "position"))
    {
        node->setPosition(values.vector3(child));
        // Makes the pose read so far the one that resetToInitialState returns to and that node
        // animations start from. A part missing in the file keeps its present value.
        node->setInitialState();
    }
    if (TiXmlElement* child = firstChild(element, "rotation"))
    {
        node->setOrientation(values.quaternion(child));
        node->setInitialState();
    }
    if (TiXmlElement* child = firstChild(element, "scale"))
    {
        node->setScale(values.vector3(child));
        node->setInitialState();
    }
    // Checked even when the element held none of the three, since the parents' transforms count as
    // well. All three parts are reset together, because a derived value does not show which of
    // them took it out of range.
    if (!placedSanely(node))
    {
        report.log(resetMessage);
        node->setPosition(Vector3::ZERO);
        node->setOrientation(Quaternion::IDENTITY);
        node->setScale(Vector3::UNIT_SCALE);
        node->setInitialState();
    }
}

// ---------------------------------------------------------------- nodes

PlacedNode* SceneReader::processNode(TiXmlElement* element, SceneNode* parent)
{
    // The prefix is joined before the name is asked for: prefix "a_" and name "well" ask for
    // "a_well". The time text is passed as a function, to be called by `names`.
    const String name = names.give(prefix + values.text(element, "name"), [this] { return millisecondsText(); });
    PlacedNode* node =
        name.empty() ? new PlacedNode(sceneMgr) : new PlacedNode(sceneMgr, name);
    // The starting type; a light that could be made changes it below, even when the node also has
    // entities.
    node->setTyp(PlacedNode::TYPE_OBJECT);
    if (parent == nullptr)
        parent = sceneMgr->getRootSceneNode();
    // Attached before the transform is read, because the range check there needs the parents.
    parent->addChild(node);

    // Read though unused: an overlong value is still logged.
    values.text(element, "id");
    values.boolean(element, "isTarget");
    node->setJoint(values.boolean(element, "joint"));
    readTransform(element, node, "[DotSceneLoader] Node " + name + " is placed out of range; its transform is reset");

    // After the transform, since lookAt turns the node from its present position and replaces the
    // orientation just read. A target named here must exist already: this node's children and
    // later siblings are made afterwards.
    if (TiXmlElement* child = firstChild(element, "lookTarget"))
        processLookTarget(child, node);
    if (TiXmlElement* child = firstChild(element, "trackTarget"))
        processTrackTarget(child, node);

    // The recursion is as deep as the file nests, which SceneDocument limits to MAX_NESTING, 256
    // levels, before anything is built.
    forEachChild(element, "node", [&](TiXmlElement* child) { processNode(child, node); });
    forEachChild(element, "entity", [&](TiXmlElement* child) { processEntity(child, node); });
    forEachChild(element, "light", [&](TiXmlElement* child) {
        if (readLight(child, node) != nullptr)
            node->setTyp(PlacedNode::TYPE_LIGHT);
    });
    forEachChild(element, "camera", [&](TiXmlElement* child) { processCamera(child, node); });
    forEachChild(element, "particleSystem", [&](TiXmlElement* child) { processParticleSystem(child, node); });
    return node;
}

void SceneReader::processLookTarget(TiXmlElement* element, SceneNode* parent)
{
    const String nodeName = values.text(element, "nodeName");
    const String relativeTo = values.text(element, "relativeTo", "parent");
    // Parent space also serves for any word other than "local" and "world".
    Node::TransformSpace space = Node::TS_PARENT;
    if (relativeTo == "local")
        space = Node::TS_LOCAL;
    else if (relativeTo == "world")
        space = Node::TS_WORLD;

    try
    {
        Vector3 target;
        // A nodeName takes precedence; a position beside it is then not read.
        if (!nodeName.empty())
            target = sceneMgr->getSceneNode(nodeName)->_getDerivedPosition();
        else if (TiXmlElement* position = firstChild(element, "position"))
            target = values.vector3(position);
        else
        {
            report.log("[DotSceneLoader] Look target of node " + parent->getName() +
                " has neither nodeName nor position; the node keeps its orientation");
            return;
        }

        // By the engine's convention a node faces along its local negative Z unless the file names
        // another direction.
        Vector3 localDirection = Vector3::NEGATIVE_UNIT_Z;
        if (TiXmlElement* direction = firstChild(element, "localDirection"))
            localDirection = values.vector3(direction);

        parent->lookAt(target, space, localDirection);
    }
    catch (const Exception&)
    {
        // An unknown node name ends here, as getSceneNode throws for it. lookAt has not run by
        // then, so the node keeps its orientation.
        report.error("[DotSceneLoader] Error processing a look target!");
    }
}

void SceneReader::processTrackTarget(TiXmlElement* element, SceneNode* parent)
{
    const String nodeName = values.text(element, "nodeName");
    try
    {
        // A track target is always a node; there is no position to fall back on, as a look target
        // has.
        SceneNode* target = sceneMgr->getSceneNode(nodeName);

        Vector3 localDirection = Vector3::NEGATIVE_UNIT_Z;
        if (TiXmlElement* direction = firstChild(element, "localDirection"))
            localDirection = values.vector3(direction);
        Vector3 offset = Vector3::ZERO;
        if (TiXmlElement* child = firstChild(element, "offset"))
            offset = values.vector3(child);

        // The engine keeps the target's pointer and turns the node again as the target moves,
        // whereas lookAt turns it once.
        parent->setAutoTracking(true, target, localDirection, offset);
    }
    catch (const Exception&)
    {
        report.error("[DotSceneLoader] Error processing a track target!");
    }
}

// ---------------------------------------------------------------- entities

Entity* SceneReader::processEntity(TiXmlElement* element, SceneNode* parent)
{
    // entity names are kept apart by the scene manager (an unnamed node's
    // key is its first entity's name)
    String name = values.text(element, "name");
    // An unnamed entity keeps the empty name while no other entity has it; once one does, the time
    // text becomes the name.
    if (name.empty())
    {
        if (sceneMgr->hasEntity(name))
            name = millisecondsText();
    }
    else
        name = entityNames.freeName(
            name, [this](const std::string& n) { return sceneMgr->hasEntity(n); }, [this] { return millisecondsText(); });

    // As in processNode, the id, and `static` below, are read only for what `values` logs about
    // them.
    values.text(element, "id");
    const String meshFile = values.text(element, "meshFile");
    const String materialName = values.text(element, "materialName");
    values.boolean(element, "static", false);
    const bool npc = values.boolean(element, "npc", false);
    const uint32 queryBit = values.unsignedInt(element, "queryflag", 0);
    const bool castShadows = values.boolean(element, "castShadows", true);

    // Both are declared outside the try so that the catch can tell how far the making came: a null
    // entity leaves nothing to destroy, and `character` tells whether the sink has to be told.
    Entity* entity = nullptr;
    bool character = false;
    try
    {
        // Loaded ahead of createEntity to choose the buffer settings; createEntity then finds the
        // mesh by its name. The two `true` ask for shadow copies of the vertex and index buffers,
        // which can be read back without going to the write-only buffers.
        MeshPtr mesh = MeshManager::getSingleton().load(
            meshFile, resourceGroup, HardwareBuffer::HBU_STATIC_WRITE_ONLY,
            HardwareBuffer::HBU_STATIC_WRITE_ONLY, true, true);
        entity = sceneMgr->createEntity(name, meshFile);

        entity->setCastShadows(castShadows);
        // Stencil shadows need the edge list. It belongs to the mesh, so further entities with the
        // same mesh find it built.
        if (castShadows)
            mesh->buildEdgeList();
        if (!materialName.empty())
            entity->setMaterialName(materialName);
        // A missing queryflag reads as bit 0 and gives the mask 1, not an empty mask.
        entity->setQueryFlags(SceneFormat::queryFlagsFromBit(queryBit));
        // The flag is set after the sink's call has returned, so a sink that throws there is not
        // told of an abandoned character. Without a sink the npc attribute has no effect.
        if (npc && sink != nullptr)
        {
            sink->characterEntityMade(entity);
            character = true;
        }
        parent->attachObject(entity);
        // The last step that can fail, so `made` never holds an entity that the catch destroys.
        made.push_back(entity);
    }
    catch (const std::exception&)
    {
        report.error("[DotSceneLoader] Error loading an entity!", "the mesh " + meshFile + " does not load");
        // Never leave half an entity behind: an unattached entity would keep
        // its name taken and, as a character, walk from nowhere.
        if (entity != nullptr)
        {
            // The sink is told first, while the entity still exists.
            if (character)
                sink->characterEntityAbandoned(entity);
            // An entity can be attached and still end here, if adding it to `made` failed.
            if (entity->isAttached())
                entity->detachFromParent();
            sceneMgr->destroyEntity(entity);
        }
        return nullptr;
    }

    // Outside the try: the entity is complete by now, and a material that fails in
    // processSubentity is reported there without undoing it.
    if (TiXmlElement* child = firstChild(element, "userDataReference"))
        processUserDataReference(child, entity);
    if (TiXmlElement* child = firstChild(element, "subentities"))
        processSubentity(child, entity);
    return entity;
}

void SceneReader::processSubentity(TiXmlElement* element, Entity* entity)
{
    // Materials go by position, and the index attribute is not read. With three <subentity>
    // elements and a mesh of two parts, the third element is ignored.
    size_t index = 0;
    for (TiXmlElement* child = element->FirstChildElement("subentity");
         child && index < entity->getNumSubEntities();
         child = child->NextSiblingElement("subentity"), ++index)
    {
        const String materialName = values.text(child, "materialName");
        try
        {
            entity->getSubEntity(index)->setMaterialName(materialName);
        }
        catch (const Exception&)
        {
            // The loop goes on, so one failing material does not keep the later sub-entities from
            // theirs.
            report.error("[DotSceneLoader] Error setting material " + materialName + " of entity " +
                entity->getName());
        }
    }
}

void SceneReader::processUserDataReference(TiXmlElement* element, Entity* entity)
{
    if (element->Attribute("id") == nullptr)
        report.log("[DotSceneLoader] Missing attribute id in <userDataReference> of entity " +
            entity->getName() + ", read as empty");
    // Set even when the id is missing, hence the log line above. The value is stored as a string
    // inside an Any, so whoever reads it must cast to that type.
    entity->getUserObjectBindings().setUserAny(Any(values.text(element, "id")));
}

Light* SceneReader::readLight(TiXmlElement* element, SceneNode* parent)
{
    // The result may be null; processNode tests it before it calls the node a light.
    return LightReader(sceneMgr, values, report, [this] { return millisecondsText(); }).read(element, parent);
}

// ---------------------------------------------------------------- lights, cameras, particles

Camera* SceneReader::processCamera(TiXmlElement* element, SceneNode* parent)
{
    const String name = values.text(element, "name");
    values.text(element, "id");
    const Real fov = values.real(element, "fov", 45);
    const Real aspectRatio = values.real(element, "aspectRatio", 1.3333f);
    const String projectionType = values.text(element, "projectionType", "perspective");

    Camera* camera = nullptr;
    try
    {
        // Throws when the name is taken. `camera` is still null then, so the catch does not touch
        // the camera that owns the name.
        camera = sceneMgr->createCamera(name);
        if (parent != nullptr)
            parent->attachObject(camera);
        camera->setFOVy(Degree(fov));
        camera->setAspectRatio(aspectRatio);
        // Any other word leaves the projection type the engine gave the camera.
        if (projectionType == "perspective")
            camera->setProjectionType(PT_PERSPECTIVE);
        else if (projectionType == "orthographic")
            camera->setProjectionType(PT_ORTHOGRAPHIC);

        if (TiXmlElement* child = firstChild(element, "clipping"))
            processClipping(child, camera);
        if (TiXmlElement* child = firstChild(element, "position"))
        {
            const Vector3 position = values.vector3(child);
            // Only the position is dropped when it is out of range; the camera itself and its
            // rotation are still used.
            if (SceneValueReader::sane(position))
                setCameraPosition(camera, position);
            else
                report.log("[DotSceneLoader] Position of camera " + name + " is out of range, ignored");
        }
        if (TiXmlElement* child = firstChild(element, "rotation"))
            setCameraOrientation(camera, values.quaternion(child));
    }
    catch (const Exception& e)
    {
        // A camera name that exists already, for example: a user file must
        // not end the program.
        report.error("[DotSceneLoader] Error creating a camera!", "the camera " + name + " cannot be made");
        report.log(e.getDescription());
        // Not null only when a step after the creation failed; destroying the camera frees its
        // name again.
        if (camera != nullptr)
            sceneMgr->destroyCamera(camera);
        return nullptr;
    }
    return camera;
}

void SceneReader::processClipping(TiXmlElement* element, Camera* camera)
{
    // A missing value reads as 0, with different results: a missing `near` is logged and leaves
    // the default, a missing `far` sets an infinite distance.
    const Real nearDistance = values.real(element, "near", 0);
    const Real farDistance = values.real(element, "far", 0);

    // The engine refuses a near distance that is not positive.
    if (nearDistance > 0)
        camera->setNearClipDistance(nearDistance);
    else
        report.log("[DotSceneLoader] Camera " + camera->getName() +
            ": near clip distance must be above 0; the default is kept");
    // A negative far distance is passed over without a log line, and the camera keeps the one it
    // has.
    if (farDistance >= 0)
        camera->setFarClipDistance(farDistance); // 0 means infinite
}

void SceneReader::processParticleSystem(TiXmlElement* element, SceneNode* parent)
{
    const String name = values.text(element, "name");
    values.text(element, "id");
    const String file = values.text(element, "file");

    ParticleSystem* system = nullptr;
    try
    {
        // The text of `file` is used as the name of a particle template, which the engine must
        // already know.
        system = sceneMgr->createParticleSystem(name, file);
        parent->attachObject(system);
    }
    catch (const Exception&)
    {
        report.error("[DotSceneLoader] Error creating a particle system!",
                     "the particle system " + file + " does not load");
        // Null if the creation failed; otherwise attaching did, and the system is destroyed so
        // that it does not stay behind without a node.
        if (system != nullptr)
            sceneMgr->destroyParticleSystem(system);
    }
}

} // namespace kafle
