#include "scene/SceneWriter.h"

#include "scene/PlacedNode.h"
#include "scene/SceneFormat.h"
#include "platform/SafeFile.h"

#include <Ogre.h>
#include <OgreManualObject.h>
#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>
#include "Kafle.h"

namespace kafle
{

namespace
{

void setReal(TiXmlElement& element, const char* name, Real value)
{
    element.SetAttribute(name, SceneFormat::formatReal(value));
}

TiXmlElement vectorElement(const char* name, const Vector3& v)
{
    TiXmlElement element(name);
    setReal(element, "x", v.x);
    setReal(element, "y", v.y);
    setReal(element, "z", v.z);
    return element;
}

TiXmlElement colourElement(const char* name, const ColourValue& c)
{
    TiXmlElement element(name);
    setReal(element, "r", c.r);
    setReal(element, "g", c.g);
    setReal(element, "b", c.b);
    return element;
}

// A sky drawn before the scene sits in the early sky queue, one drawn after
// it in the late one.
bool isDrawnFirst(uint8 renderQueue)
{
    return renderQueue < RENDER_QUEUE_MAIN;
}

} // namespace

SceneWriter::SceneWriter(SceneManager* sceneManager) : sceneMgr(sceneManager)
{
}

SceneWriter::~SceneWriter() = default;

void SceneWriter::log(const String& message) const
{
    if (LogManager* logs = LogManager::getSingletonPtr())
        logs->logMessage(message);
}

bool SceneWriter::saveSceneToXML(const String& path)
{
    // Printed in memory first, then swapped in whole: a failed or
    // interrupted save must not leave a cut scene file.
    const String text = sceneText();
    const bool saved = !text.empty() && replaceFileContents(path, text.data(), text.size());
    if (!saved)
        log("[DotSceneSaver] Error: cannot write " + path);
    return saved;
}

String SceneWriter::sceneText()
{
    TiXmlDocument document;
    TiXmlElement scene("scene");
    getEnvironment(&scene);

    TiXmlElement nodes("nodes");
    getNodes(sceneMgr->getRootSceneNode(), 0, &nodes);
    scene.InsertEndChild(nodes);
    document.InsertEndChild(scene);

    // printed by the same code as a file save
    char* text = nullptr;
    size_t size = 0;
    FILE* memory = open_memstream(&text, &size);
    if (memory == nullptr)
        return String();
    const bool printed = document.SaveFile(memory);
    const bool closed = std::fclose(memory) == 0;
    String result = printed && closed && text != nullptr ? String(text, size) : String();
    std::free(text);
    return result;
}

void SceneWriter::getEnvironment(TiXmlElement* parent)
{
    TiXmlElement environment("environment");
    // Fog and sky go back as they were read, or the next start shows a world
    // without them.
    addFog(&environment);
    addSkyBox(&environment);
    addSkyDome(&environment);

    const ColourValue ambient = sceneMgr->getAmbientLight();
    TiXmlElement colour("colourAmbient");
    setReal(colour, "r", ambient.r);
    setReal(colour, "g", ambient.g);
    setReal(colour, "b", ambient.b);
    setReal(colour, "a", ambient.a);
    environment.InsertEndChild(colour);
    parent->InsertEndChild(environment);
}

void SceneWriter::addFog(TiXmlElement* parent)
{
    const char* mode = SceneFormat::fogModeName(SceneFormat::FogMode(sceneMgr->getFogMode()));
    if (mode == nullptr && keepNoFog)
    {
        TiXmlElement none("fog");
        none.SetAttribute("mode", "none");
        parent->InsertEndChild(none);
        return;
    }
    if (mode == nullptr)
        return;
    TiXmlElement fog("fog");
    setReal(fog, "expDensity", sceneMgr->getFogDensity());
    setReal(fog, "linearStart", sceneMgr->getFogStart());
    setReal(fog, "linearEnd", sceneMgr->getFogEnd());
    fog.SetAttribute("mode", mode);
    const ColourValue& c = sceneMgr->getFogColour();
    TiXmlElement colour = colourElement("colourDiffuse", c);
    setReal(colour, "a", c.a);
    fog.InsertEndChild(colour);
    parent->InsertEndChild(fog);
}

void SceneWriter::addSkyBox(TiXmlElement* parent)
{
    SceneNode* node = sceneMgr->getSkyBoxNode();
    if (!sceneMgr->isSkyBoxEnabled() || node == nullptr || node->numAttachedObjects() == 0)
        return;
    // The engine keeps the material only on the box it built.
    auto* box = dynamic_cast<ManualObject*>(node->getAttachedObject(0));
    if (box == nullptr || box->getSections().empty())
        return;
    TiXmlElement sky("skyBox");
    sky.SetAttribute("material", box->getSections().front()->getMaterialName());
    setReal(sky, "distance", sceneMgr->getSkyBoxGenParameters().skyBoxDistance);
    sky.SetAttribute("drawFirst", isDrawnFirst(box->getRenderQueueGroup()) ? "true" : "false");
    parent->InsertEndChild(sky);
}

void SceneWriter::addSkyDome(TiXmlElement* parent)
{
    SceneNode* node = sceneMgr->getSkyDomeNode();
    if (!sceneMgr->isSkyDomeEnabled() || node == nullptr || node->numAttachedObjects() == 0)
        return;
    auto* plane = dynamic_cast<Entity*>(node->getAttachedObject(0));
    if (plane == nullptr || plane->getNumSubEntities() == 0)
        return;
    const SceneManager::SkyDomeGenParameters& p = sceneMgr->getSkyDomeGenParameters();
    TiXmlElement sky("skyDome");
    sky.SetAttribute("material", plane->getSubEntity(0)->getMaterialName());
    setReal(sky, "curvature", p.skyDomeCurvature);
    setReal(sky, "tiling", p.skyDomeTiling);
    setReal(sky, "distance", p.skyDomeDistance);
    sky.SetAttribute("drawFirst", isDrawnFirst(plane->getRenderQueueGroup()) ? "true" : "false");
    parent->InsertEndChild(sky);
}

void SceneWriter::getNodes(SceneNode* node, int depth, TiXmlElement* parent)
{
    for (Node* child : node->getChildren())
    {
        if (child->getName() == "Kafle")
            continue;
        // Only placed-object nodes belong in the file; anything else the
        // program hangs below the root (a camera's node, say) would come back
        // as an empty placed object on every load.
        auto* placed = dynamic_cast<PlacedNode*>(child);
        if (placed == nullptr)
            continue;

        TiXmlElement element("node");
        element.SetAttribute("name", placed->getName());
        if (placed->isJoint())
            element.SetAttribute("joint", 1);
        element.InsertEndChild(vectorElement("position", placed->getPosition()));
        element.InsertEndChild(vectorElement("scale", placed->getScale()));

        const Quaternion& q = placed->getOrientation();
        TiXmlElement rotation("rotation");
        setReal(rotation, "qx", q.x);
        setReal(rotation, "qy", q.y);
        setReal(rotation, "qz", q.z);
        setReal(rotation, "qw", q.w);
        element.InsertEndChild(rotation);

        getMovableObjects(placed, depth + 1, &element);
        getNodes(placed, depth + 1, &element);
        parent->InsertEndChild(element);
    }
}

void SceneWriter::getMovableObjects(SceneNode* node, int, TiXmlElement* parent)
{
    for (MovableObject* object : node->getAttachedObjects())
    {
        const String& type = object->getMovableType();
        if (type == EntityFactory::FACTORY_TYPE_NAME)
            addEntity(static_cast<Entity*>(object), parent);
        else if (type == LightFactory::FACTORY_TYPE_NAME)
            addLight(static_cast<Light*>(object), parent);
    }
}

void SceneWriter::addEntity(Entity* entity, TiXmlElement* parent)
{
    TiXmlElement element("entity");
    element.SetAttribute("name", entity->getName());
    element.SetAttribute("meshFile", entity->getMesh()->getName());

    bool exact = true;
    const uint32 bit = SceneFormat::queryBitFromFlags(entity->getQueryFlags(), exact);
    if (!exact)
        log("[DotSceneSaver] Query flags " + std::to_string(entity->getQueryFlags()) +
            " of entity " + entity->getName() + " are not a single bit; saved as bit " +
            std::to_string(bit) + " (flags " +
            std::to_string(SceneFormat::queryFlagsFromBit(bit)) + ")");
    element.SetAttribute("queryflag", int(bit));

    if (entity->getVisible())
        element.SetAttribute("visible", 1);
    // The loader gives a movable-object listener to exactly the characters.
    if (entity->getListener() != nullptr)
        element.SetAttribute("npc", 1);
    element.SetAttribute("castShadows", entity->getCastShadows() ? 1 : 0);

    if (entity->getNumSubEntities() > 0)
    {
        TiXmlElement subentities("subentities");
        for (size_t i = 0; i < entity->getNumSubEntities(); ++i)
        {
            TiXmlElement subentity("subentity");
            subentity.SetAttribute("index", int(i));
            subentity.SetAttribute("materialName", entity->getSubEntity(i)->getMaterialName());
            subentities.InsertEndChild(subentity);
        }
        element.InsertEndChild(subentities);
    }
    parent->InsertEndChild(element);
}

void SceneWriter::addLight(Light* light, TiXmlElement* parent)
{
    TiXmlElement element("light");
    element.SetAttribute("name", light->getName());
    element.SetAttribute("type", SceneFormat::lightTypeName(SceneFormat::LightType(light->getType())));
    element.SetAttribute("castShadows", light->getCastShadows() ? 1 : 0);
    element.InsertEndChild(colourElement("colourDiffuse", light->getDiffuseColour()));
    element.InsertEndChild(colourElement("colourSpecular", light->getSpecularColour()));

    TiXmlElement attenuation("lightAttenuation");
    setReal(attenuation, "range", light->getAttenuationRange());
    setReal(attenuation, "constant", light->getAttenuationConstant());
    setReal(attenuation, "linear", light->getAttenuationLinear());
    setReal(attenuation, "quadratic", light->getAttenuationQuadric());
    element.InsertEndChild(attenuation);
    parent->InsertEndChild(element);
}

} // namespace kafle
