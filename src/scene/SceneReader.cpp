#include "scene/SceneReader.h"

#include "scene/PlacedNode.h"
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
    return SceneValueReader::sane(node->_getDerivedPosition()) && SceneValueReader::sane(node->_getDerivedScale());
}

// The format's names map to the engine's values by a cast.
static_assert(int(SceneFormat::LightType::Point) == Light::LT_POINT &&
                  int(SceneFormat::LightType::Directional) == Light::LT_DIRECTIONAL &&
                  int(SceneFormat::LightType::Spot) == Light::LT_SPOTLIGHT,
              "SceneFormat::LightType must equal Light::LightTypes");
static_assert(int(SceneFormat::FogMode::None) == FOG_NONE && int(SceneFormat::FogMode::Exp) == FOG_EXP &&
                  int(SceneFormat::FogMode::Exp2) == FOG_EXP2 && int(SceneFormat::FogMode::Linear) == FOG_LINEAR,
              "SceneFormat::FogMode must equal FogMode");

// Light and camera keep a position and direction of their own relative to
// their node. The engine marks these setters deprecated in favour of moving
// the node, which would change the scene graph the file describes.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
void setLightPosition(Light* light, const Vector3& position) { light->setPosition(position); }
void setLightDirection(Light* light, const Vector3& direction) { light->setDirection(direction); }
void setCameraPosition(Camera* camera, const Vector3& position) { camera->setPosition(position); }
void setCameraOrientation(Camera* camera, const Quaternion& q) { camera->setOrientation(q); }
#pragma GCC diagnostic pop

} // namespace

SceneReader::SceneReader(SceneSink* sink)
    : sink(sink), values([this](const String& message) { log(message); })
{
}

SceneReader::~SceneReader() = default;

void SceneReader::setClock(std::function<unsigned long()> source)
{
    clock = std::move(source);
}

String SceneReader::millisecondsText() const
{
    const unsigned long ms =
        clock ? clock() : Root::getSingleton().getTimer()->getMilliseconds();
    return std::to_string(ms);
}

void SceneReader::log(const String& message) const
{
    if (LogManager* logs = LogManager::getSingletonPtr())
        logs->logMessage(message);
}

void SceneReader::error(const String& message, const String& what)
{
    if (errors++ == 0)
        firstErrorText = what.empty() ? message : what;
    log(message);
}

// ---------------------------------------------------------------- entry calls

bool SceneReader::openDocument(const String& fileName, TiXmlDocument& document)
{
    String text;
    try
    {
        String baseName;
        String path;
        StringUtil::splitFilename(fileName, baseName, path);

        ResourceGroupManager& groups = ResourceGroupManager::getSingleton();
        const String group = groups.resourceExists(resourceGroup, baseName)
                                 ? resourceGroup
                                 : groups.findGroupContainingResource(baseName);
        DataStreamPtr stream = groups.openResource(baseName, group);
        if (stream->size() > MAX_FILE_BYTES)
        {
            log("[DotSceneLoader] Error: " + fileName + " is " + std::to_string(stream->size()) +
                " bytes; the largest scene or object file read is " + std::to_string(MAX_FILE_BYTES) + " bytes");
            return false;
        }
        text = stream->getAsString();
        stream->close();
    }
    catch (const Exception& e)
    {
        error("[DotSceneLoader] Error creating TiXmlDocument", fileName + " cannot be read");
        log(e.getDescription());
        return false;
    }
    return parseDocument(text, fileName, document);
}

bool SceneReader::parseDocument(String text, const String& sourceName, TiXmlDocument& document)
{
    // Counted before parsing: the parser and the loader recurse by depth, the
    // parser holds every element in memory, and it checks each attribute
    // against the others of its element.
    const SceneFormat::XmlMeasure measure = SceneFormat::measureXml(text);
    if (measure.depth > MAX_NESTING)
    {
        error("[DotSceneLoader] Error: " + sourceName + " nests elements deeper than " +
              std::to_string(MAX_NESTING) + " levels");
        return false;
    }
    if (measure.elements > MAX_ELEMENTS)
    {
        error("[DotSceneLoader] Error: " + sourceName + " has " + std::to_string(measure.elements) +
                  " elements; the most read is " + std::to_string(MAX_ELEMENTS),
              sourceName + " has too many elements");
        return false;
    }
    if (measure.mostAttributes > MAX_ATTRIBUTES)
    {
        error("[DotSceneLoader] Error: " + sourceName + " has an element with " +
                  std::to_string(measure.mostAttributes) + " attributes; the most read is " +
                  std::to_string(MAX_ATTRIBUTES),
              sourceName + " has an element with too many attributes");
        return false;
    }

    // The parser steps over a whole UTF-8 sequence from its lead byte: a file
    // ending in a lead byte made it read past the terminating zero. Zeros for
    // the longest sequence keep it inside the buffer.
    text.append(4, '\0');
    document.Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    if (document.Error())
    {
        error("[DotSceneLoader] The TiXmlDocument reported an error", sourceName + " is not well-formed XML");
        log(String(document.ErrorDesc()) + " (row " + std::to_string(document.ErrorRow()) +
            ", column " + std::to_string(document.ErrorCol()) + ")");
        return false;
    }
    return true;
}

bool SceneReader::takeCall(const String& sourceName, const String& groupName, SceneManager* sceneManager,
                              const String& namePrefix)
{
    resourceGroup = groupName;
    sceneMgr = sceneManager;
    prefix = namePrefix;
    errors = 0;
    firstErrorText.clear();
    if (sceneMgr == nullptr)
    {
        error("[DotSceneLoader] Error: no scene manager for " + sourceName);
        return false;
    }
    return true;
}

bool SceneReader::begin(const String& fileName, const String& groupName, SceneManager* sceneManager,
                           const String& namePrefix, TiXmlDocument& document)
{
    return takeCall(fileName, groupName, sceneManager, namePrefix) && openDocument(fileName, document);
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
    if (takeCall(sourceName, groupName, sceneManager, namePrefix) && parseDocument(text, sourceName, document))
        readScene(document, attachNode);
}

void SceneReader::readScene(TiXmlDocument& document, SceneNode* attachNode)
{
    TiXmlElement* root = document.RootElement();
    if (root == nullptr || root->ValueStr() != "scene")
    {
        error("[DotSceneLoader] Error: Invalid .scene File. Missing <scene>", "it is not a scene file");
        return;
    }

    attachTo = attachNode ? attachNode : sceneMgr->getRootSceneNode();
    names.beginRead(SceneQueries::nodeNames(sceneMgr->getRootSceneNode()));
    processScene(root);
    names.endRead();
}

void SceneReader::parseDotNode(const String& fileName, const String& groupName,
                                  SceneManager* sceneManager, Real x, Real y, Real z,
                                  SceneNode* attachNode, const String& namePrefix)
{
    TiXmlDocument document;
    if (!begin(fileName, groupName, sceneManager, namePrefix, document))
        return;

    TiXmlElement* nodeElement = document.FirstChildElement("node");
    if (nodeElement == nullptr)
    {
        error("[DotSceneLoader] Error: Invalid object file. Missing <node>");
        return;
    }

    // The file's position is relative to the insertion point; the object
    // lands on whole units.
    try
    {
        const Real point[3] = {x, y, z};
        const char* const axes[3] = {"x", "y", "z"};
        TiXmlElement* position = nodeElement->FirstChildElement("position");
        const bool added = (position == nullptr);
        TiXmlElement created("position");
        if (added)
            position = &created;
        for (int i = 0; i < 3; ++i)
        {
            const Real offset = added ? Real(0) : values.required(position, axes[i]);
            const Real sum = offset + point[i];
            int32 whole = 0;
            if (!SceneFormat::truncateToInt(sum, whole))
                OGRE_EXCEPT(Exception::ERR_INVALIDPARAMS,
                            String("Position ") + axes[i] + " is out of range",
                            "DotSceneLoader::parseDotNode");
            position->SetAttribute(axes[i], whole);
        }
        if (added)
            nodeElement->InsertEndChild(created);
    }
    catch (const Exception& e)
    {
        error("[DotSceneLoader] Error geting node position");
        log(e.getDescription());
        return;
    }

    attachTo = attachNode ? attachNode : sceneMgr->getRootSceneNode();
    names.beginRead(SceneQueries::nodeNames(sceneMgr->getRootSceneNode()));
    processNode(nodeElement, sceneMgr->getRootSceneNode());
    names.endRead();
}

void SceneReader::setReservedNames(std::function<bool(const String&)> reserved)
{
    names.setReserved(std::move(reserved));
}

// ---------------------------------------------------------------- scene level

void SceneReader::processScene(TiXmlElement* element)
{
    String message = "[DotSceneLoader] Parsing dotScene file with version " +
                     values.text(element, "formatVersion", "unknown");
    const std::pair<const char*, const char*> told[] = {
        {"ID", ", id "}, {"sceneManager", ", scene manager "}, {"minOgreVersion", ", min. Ogre version "},
        {"author", ", author "}};
    for (const auto& item : told)
        if (element->Attribute(item.first))
            message += item.second + values.text(element, item.first);
    log(message);

    if (TiXmlElement* child = firstChild(element, "nodes"))
        processNodes(child);
    if (TiXmlElement* child = firstChild(element, "environment"))
        processEnvironment(child);
    if (TiXmlElement* child = firstChild(element, "light"))
        processLight(child, nullptr);
    if (TiXmlElement* child = firstChild(element, "camera"))
        processCamera(child, nullptr);
}

void SceneReader::processNodes(TiXmlElement* element)
{
    forEachChild(element, "node", [&](TiXmlElement* child) { processNode(child, attachTo); });
    readTransform(element, attachTo, "[DotSceneLoader] The nodes transform is out of range; it is reset");
}

void SceneReader::readTransform(TiXmlElement* element, SceneNode* node, const String& resetMessage)
{
    if (TiXmlElement* child = firstChild(element, "position"))
    {
        node->setPosition(values.vector3(child));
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
    if (!placedSanely(node))
    {
        log(resetMessage);
        node->setPosition(Vector3::ZERO);
        node->setOrientation(Quaternion::IDENTITY);
        node->setScale(Vector3::UNIT_SCALE);
        node->setInitialState();
    }
}

// ---------------------------------------------------------------- nodes

PlacedNode* SceneReader::processNode(TiXmlElement* element, SceneNode* parent)
{
    const String name = names.give(prefix + values.text(element, "name"), [this] { return millisecondsText(); });
    PlacedNode* node =
        name.empty() ? new PlacedNode(sceneMgr) : new PlacedNode(sceneMgr, name);
    node->setTyp(PlacedNode::TYPE_OBJECT);
    if (parent == nullptr)
        parent = sceneMgr->getRootSceneNode();
    parent->addChild(node);

    // Read though unused: an overlong value is still logged.
    values.text(element, "id");
    values.boolean(element, "isTarget");
    node->setJoint(values.boolean(element, "joint"));
    readTransform(element, node, "[DotSceneLoader] Node " + name + " is placed out of range; its transform is reset");

    if (TiXmlElement* child = firstChild(element, "lookTarget"))
        processLookTarget(child, node);
    if (TiXmlElement* child = firstChild(element, "trackTarget"))
        processTrackTarget(child, node);

    forEachChild(element, "node", [&](TiXmlElement* child) { processNode(child, node); });
    forEachChild(element, "entity", [&](TiXmlElement* child) { processEntity(child, node); });
    forEachChild(element, "light", [&](TiXmlElement* child) {
        if (processLight(child, node) != nullptr)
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
    Node::TransformSpace space = Node::TS_PARENT;
    if (relativeTo == "local")
        space = Node::TS_LOCAL;
    else if (relativeTo == "world")
        space = Node::TS_WORLD;

    try
    {
        Vector3 target;
        if (!nodeName.empty())
            target = sceneMgr->getSceneNode(nodeName)->_getDerivedPosition();
        else if (TiXmlElement* position = firstChild(element, "position"))
            target = values.vector3(position);
        else
        {
            log("[DotSceneLoader] Look target of node " + parent->getName() +
                " has neither nodeName nor position; the node keeps its orientation");
            return;
        }

        Vector3 localDirection = Vector3::NEGATIVE_UNIT_Z;
        if (TiXmlElement* direction = firstChild(element, "localDirection"))
            localDirection = values.vector3(direction);

        parent->lookAt(target, space, localDirection);
    }
    catch (const Exception&)
    {
        error("[DotSceneLoader] Error processing a look target!");
    }
}

void SceneReader::processTrackTarget(TiXmlElement* element, SceneNode* parent)
{
    const String nodeName = values.text(element, "nodeName");
    try
    {
        SceneNode* target = sceneMgr->getSceneNode(nodeName);

        Vector3 localDirection = Vector3::NEGATIVE_UNIT_Z;
        if (TiXmlElement* direction = firstChild(element, "localDirection"))
            localDirection = values.vector3(direction);
        Vector3 offset = Vector3::ZERO;
        if (TiXmlElement* child = firstChild(element, "offset"))
            offset = values.vector3(child);

        parent->setAutoTracking(true, target, localDirection, offset);
    }
    catch (const Exception&)
    {
        error("[DotSceneLoader] Error processing a track target!");
    }
}

// ---------------------------------------------------------------- entities

Entity* SceneReader::processEntity(TiXmlElement* element, SceneNode* parent)
{
    String name = values.text(element, "name");
    while (sceneMgr->hasEntity(name))
        name += millisecondsText();

    values.text(element, "id");
    const String meshFile = values.text(element, "meshFile");
    const String materialName = values.text(element, "materialName");
    values.boolean(element, "static", false);
    const bool npc = values.boolean(element, "npc", false);
    const uint32 queryBit = values.unsignedInt(element, "queryflag", 0);
    const bool castShadows = values.boolean(element, "castShadows", true);

    Entity* entity = nullptr;
    bool character = false;
    try
    {
        MeshPtr mesh = MeshManager::getSingleton().load(
            meshFile, resourceGroup, HardwareBuffer::HBU_STATIC_WRITE_ONLY,
            HardwareBuffer::HBU_STATIC_WRITE_ONLY, true, true);
        entity = sceneMgr->createEntity(name, meshFile);

        entity->setCastShadows(castShadows);
        if (castShadows)
            mesh->buildEdgeList();
        if (!materialName.empty())
            entity->setMaterialName(materialName);
        entity->setQueryFlags(SceneFormat::queryFlagsFromBit(queryBit));
        if (npc && sink != nullptr)
        {
            sink->characterEntityMade(entity);
            character = true;
        }
        parent->attachObject(entity);
    }
    catch (const std::exception&)
    {
        error("[DotSceneLoader] Error loading an entity!", "the mesh " + meshFile + " does not load");
        // Never leave half an entity behind: an unattached entity would keep
        // its name taken and, as a character, walk from nowhere.
        if (entity != nullptr)
        {
            if (character)
                sink->characterEntityAbandoned(entity);
            if (entity->isAttached())
                entity->detachFromParent();
            sceneMgr->destroyEntity(entity);
        }
        return nullptr;
    }

    if (TiXmlElement* child = firstChild(element, "userDataReference"))
        processUserDataReference(child, entity);
    if (TiXmlElement* child = firstChild(element, "subentities"))
        processSubentity(child, entity);
    return entity;
}

void SceneReader::processSubentity(TiXmlElement* element, Entity* entity)
{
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
            error("[DotSceneLoader] Error setting material " + materialName + " of entity " +
                entity->getName());
        }
    }
}

void SceneReader::processUserDataReference(TiXmlElement* element, Entity* entity)
{
    if (element->Attribute("id") == nullptr)
        log("[DotSceneLoader] Missing attribute id in <userDataReference> of entity " +
            entity->getName() + ", read as empty");
    entity->getUserObjectBindings().setUserAny(Any(values.text(element, "id")));
}

// ---------------------------------------------------------------- lights

Light* SceneReader::processLight(TiXmlElement* element, SceneNode* parent)
{
    String name = values.text(element, "name");
    if (sceneMgr->hasLight(name))
        name += millisecondsText(); // once: the extended name is not tested again

    Light* light = nullptr;
    try
    {
        light = sceneMgr->createLight(name);
        if (parent != nullptr)
            parent->attachObject(light);

        SceneFormat::LightType type;
        if (SceneFormat::lightTypeFromName(values.text(element, "type"), type))
            light->setType(Light::LightTypes(type));

        light->setVisible(values.boolean(element, "visible", true));
        light->setCastShadows(values.boolean(element, "castShadows", true));

        if (TiXmlElement* child = firstChild(element, "position"))
        {
            const Vector3 position = values.vector3(child);
            if (SceneValueReader::sane(position))
                setLightPosition(light, position);
            else
                log("[DotSceneLoader] Position of light " + name + " is out of range, ignored");
        }
        if (TiXmlElement* child = firstChild(element, "normal"))
            setLightDirection(light, values.vector3(child));
        if (TiXmlElement* child = firstChild(element, "colourDiffuse"))
            light->setDiffuseColour(values.colour(child));
        if (TiXmlElement* child = firstChild(element, "colourSpecular"))
            light->setSpecularColour(values.colour(child));
        if (TiXmlElement* child = firstChild(element, "lightRange"))
            processLightRange(child, light);
        if (TiXmlElement* child = firstChild(element, "lightAttenuation"))
            processLightAttenuation(child, light);
    }
    catch (const Exception& e)
    {
        // A name that is still taken after its suffix, for example.
        error("[DotSceneLoader] Error creating a light!", "the light " + name + " cannot be made");
        log(e.getDescription());
        if (light != nullptr)
            sceneMgr->destroyLight(light);
        return nullptr;
    }
    return light;
}

void SceneReader::processLightRange(TiXmlElement* element, Light* light)
{
    const Real inner = values.real(element, "inner", 0);
    const Real outer = values.real(element, "outer", 0);
    const Real falloff = values.real(element, "falloff", 1);
    light->setSpotlightRange(Degree(inner), Degree(outer), falloff);
}

void SceneReader::processLightAttenuation(TiXmlElement* element, Light* light)
{
    const Real range = values.real(element, "range", 0);
    const Real constant = values.real(element, "constant", 0);
    const Real linear = values.real(element, "linear", 0);
    const Real quadratic = values.real(element, "quadratic", 0);
    light->setAttenuation(range, constant, linear, quadratic);
}

// ---------------------------------------------------------------- cameras, particles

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
        camera = sceneMgr->createCamera(name);
        if (parent != nullptr)
            parent->attachObject(camera);
        camera->setFOVy(Degree(fov));
        camera->setAspectRatio(aspectRatio);
        if (projectionType == "perspective")
            camera->setProjectionType(PT_PERSPECTIVE);
        else if (projectionType == "orthographic")
            camera->setProjectionType(PT_ORTHOGRAPHIC);

        if (TiXmlElement* child = firstChild(element, "clipping"))
            processClipping(child, camera);
        if (TiXmlElement* child = firstChild(element, "position"))
        {
            const Vector3 position = values.vector3(child);
            if (SceneValueReader::sane(position))
                setCameraPosition(camera, position);
            else
                log("[DotSceneLoader] Position of camera " + name + " is out of range, ignored");
        }
        if (TiXmlElement* child = firstChild(element, "rotation"))
            setCameraOrientation(camera, values.quaternion(child));
    }
    catch (const Exception& e)
    {
        // A camera name that exists already, for example: a user file must
        // not end the program.
        error("[DotSceneLoader] Error creating a camera!", "the camera " + name + " cannot be made");
        log(e.getDescription());
        if (camera != nullptr)
            sceneMgr->destroyCamera(camera);
        return nullptr;
    }
    return camera;
}

void SceneReader::processClipping(TiXmlElement* element, Camera* camera)
{
    const Real nearDistance = values.real(element, "near", 0);
    const Real farDistance = values.real(element, "far", 0);
    if (camera == nullptr)
        return;

    // The engine refuses a near distance that is not positive.
    if (nearDistance > 0)
        camera->setNearClipDistance(nearDistance);
    else
        log("[DotSceneLoader] Camera " + camera->getName() +
            ": near clip distance must be above 0; the default is kept");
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
        system = sceneMgr->createParticleSystem(name, file);
        parent->attachObject(system);
    }
    catch (const Exception&)
    {
        error("[DotSceneLoader] Error creating a particle system!", "the particle system " + file + " does not load");
        if (system != nullptr)
            sceneMgr->destroyParticleSystem(system);
    }
}

// ---------------------------------------------------------------- environment

void SceneReader::processEnvironment(TiXmlElement* element)
{
    if (TiXmlElement* child = firstChild(element, "fog"))
        processFog(child);
    if (TiXmlElement* child = firstChild(element, "skyBox"))
        processSkyBox(child);
    if (TiXmlElement* child = firstChild(element, "skyDome"))
        processSkyDome(child);
    if (TiXmlElement* child = firstChild(element, "skyPlane"))
        processSkyPlane(child);
    if (TiXmlElement* child = firstChild(element, "clipping"))
        processClipping(child);
    if (TiXmlElement* child = firstChild(element, "colourAmbient"))
        sceneMgr->setAmbientLight(values.colour(child));
}

void SceneReader::processFog(TiXmlElement* element)
{
    const Real expDensity = values.real(element, "expDensity", 0.001f);
    const Real linearStart = values.real(element, "linearStart", 0);
    const Real linearEnd = values.real(element, "linearEnd", 1);
    const FogMode mode = FogMode(SceneFormat::fogModeFromName(values.text(element, "mode")));

    ColourValue colour = ColourValue::White;
    if (TiXmlElement* child = firstChild(element, "colourDiffuse"))
        colour = values.colour(child);

    sceneMgr->setFog(mode, colour, expDensity, linearStart, linearEnd);
}

void SceneReader::processSkyBox(TiXmlElement* element)
{
    const String material = values.text(element, "material");
    const Real distance = values.real(element, "distance", 5000);
    const bool drawFirst = values.boolean(element, "drawFirst", true);
    Quaternion rotation = Quaternion::IDENTITY;
    if (TiXmlElement* child = firstChild(element, "rotation"))
        rotation = values.quaternion(child);

    try
    {
        sceneMgr->setSkyBox(true, material, distance, drawFirst, rotation, resourceGroup);
    }
    catch (const Exception& e)
    {
        error("[DotSceneLoader] Error creating the sky box!", "the sky material " + material + " does not load");
        log(e.getDescription());
    }
}

void SceneReader::processSkyDome(TiXmlElement* element)
{
    if (element->Attribute("material") == nullptr)
        log("[DotSceneLoader] Missing attribute material in <skyDome>, read as empty");
    const String material = values.text(element, "material");
    const Real curvature = values.real(element, "curvature", 10);
    const Real tiling = values.real(element, "tiling", 8);
    const Real distance = values.real(element, "distance", 4000);
    const bool drawFirst = values.boolean(element, "drawFirst", true);
    Quaternion rotation = Quaternion::IDENTITY;
    if (TiXmlElement* child = firstChild(element, "rotation"))
        rotation = values.quaternion(child);

    try
    {
        sceneMgr->setSkyDome(true, material, curvature, tiling, distance, drawFirst, rotation,
                              16, 16, -1, resourceGroup);
    }
    catch (const Exception& e)
    {
        error("[DotSceneLoader] Error creating the sky dome!", "the sky material " + material + " does not load");
        log(e.getDescription());
    }
}

void SceneReader::processSkyPlane(TiXmlElement* element)
{
    const String material = values.text(element, "material");
    const Real planeX = values.real(element, "planeX", 0);
    const Real planeY = values.real(element, "planeY", -1);
    const Real planeZ = values.real(element, "planeZ", 0);
    const Real planeD = values.real(element, "planeD", 5000);
    const Real scale = values.real(element, "scale", 1000);
    const Real bow = values.real(element, "bow", 0);
    const Real tiling = values.real(element, "tiling", 10);
    const bool drawFirst = values.boolean(element, "drawFirst", true);

    Plane plane;
    plane.normal = Vector3(planeX, planeY, planeZ);
    plane.d = planeD;
    try
    {
        sceneMgr->setSkyPlane(true, plane, material, scale, tiling, drawFirst, bow, 1, 1,
                               resourceGroup);
    }
    catch (const Exception& e)
    {
        error("[DotSceneLoader] Error creating the sky plane!", "the sky material " + material + " does not load");
        log(e.getDescription());
    }
}

} // namespace kafle
