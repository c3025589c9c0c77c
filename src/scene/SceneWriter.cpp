#include "scene/SceneWriter.h"

#include "scene/PlacedNode.h"
#include "scene/SceneFormat.h"
#include "scene/ScenePrinter.h"
#include "platform/SafeFile.h"

#include <Ogre.h>
#include <OgreManualObject.h>

#include "Kafle.h"

namespace kafle
{

namespace
{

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
    SceneRecords records;
    recordsInto(records);
    return ScenePrinter::text(records);
}

void SceneWriter::recordsInto(SceneRecords& out)
{
    out.clear();
    nameIndices.clear();
    // Fog and sky go back as they were read, or the next start shows a world
    // without them.
    addFog(out);
    addSkyBox(out);
    addSkyDome(out);
    const ColourValue ambient = sceneMgr->getAmbientLight();
    out.ambient = {ambient.r, ambient.g, ambient.b, ambient.a};
    // Placed objects hang below the root, mostly one entity each: room for
    // that many once, not a regrowth of the lists for every doubling.
    const size_t expected = sceneMgr->getRootSceneNode()->getChildren().size();
    out.nodes.reserve(expected);
    out.attached.reserve(expected);
    out.entities.reserve(expected);
    out.materials.reserve(expected);
    // two names an object, the usual object's under 20 characters
    out.text.reserve(expected * 40);
    addNodes(sceneMgr->getRootSceneNode(), 0, out);
    nameIndices.clear();
}

uint32_t SceneWriter::nameIndex(const String& name, SceneRecords& out)
{
    const auto found = nameIndices.emplace(&name, uint32_t(out.names.size()));
    if (found.second)
        out.names.push_back(name);
    return found.first->second;
}

void SceneWriter::addFog(SceneRecords& out)
{
    SceneRecords::Fog& fog = out.fog;
    fog.modeName = SceneFormat::fogModeName(SceneFormat::FogMode(sceneMgr->getFogMode()));
    fog.keepNoFog = keepNoFog;
    fog.density = sceneMgr->getFogDensity();
    fog.start = sceneMgr->getFogStart();
    fog.end = sceneMgr->getFogEnd();
    const ColourValue& c = sceneMgr->getFogColour();
    fog.colour = {c.r, c.g, c.b, c.a};
}

void SceneWriter::addSkyBox(SceneRecords& out)
{
    SceneNode* node = sceneMgr->getSkyBoxNode();
    if (!sceneMgr->isSkyBoxEnabled() || node == nullptr || node->numAttachedObjects() == 0)
        return;
    // The engine keeps the material only on the box it built.
    auto* box = dynamic_cast<ManualObject*>(node->getAttachedObject(0));
    if (box == nullptr || box->getSections().empty())
        return;
    SceneRecords::Sky& sky = out.skyBox;
    sky.present = true;
    sky.material = box->getSections().front()->getMaterialName();
    sky.distance = sceneMgr->getSkyBoxGenParameters().skyBoxDistance;
    sky.drawFirst = isDrawnFirst(box->getRenderQueueGroup());
}

void SceneWriter::addSkyDome(SceneRecords& out)
{
    SceneNode* node = sceneMgr->getSkyDomeNode();
    if (!sceneMgr->isSkyDomeEnabled() || node == nullptr || node->numAttachedObjects() == 0)
        return;
    auto* plane = dynamic_cast<Entity*>(node->getAttachedObject(0));
    if (plane == nullptr || plane->getNumSubEntities() == 0)
        return;
    const SceneManager::SkyDomeGenParameters& p = sceneMgr->getSkyDomeGenParameters();
    SceneRecords::Sky& sky = out.skyDome;
    sky.present = true;
    sky.material = plane->getSubEntity(0)->getMaterialName();
    sky.curvature = p.skyDomeCurvature;
    sky.tiling = p.skyDomeTiling;
    sky.distance = p.skyDomeDistance;
    sky.drawFirst = isDrawnFirst(plane->getRenderQueueGroup());
}

void SceneWriter::addNodes(SceneNode* node, uint32_t depth, SceneRecords& out)
{
    for (Node* child : node->getChildren())
    {
        if (child->getName() == "Kafle")
            continue;
        // Only placed-object nodes belong in the file; anything else the
        // program hangs below the root (a camera's node, say) would come back
        // as an empty placed object on every load.
        if (auto* placed = dynamic_cast<PlacedNode*>(child))
            addNode(placed, depth, out);
    }
}

void SceneWriter::addNode(PlacedNode* placed, uint32_t depth, SceneRecords& out)
{
    out.nodes.emplace_back();
    SceneRecords::Node& n = out.nodes.back();
    n.name = out.keep(placed->getName());
    n.depth = depth;
    n.joint = placed->isJoint();
    const Vector3& p = placed->getPosition();
    const Vector3& s = placed->getScale();
    const Quaternion& q = placed->getOrientation();
    n.position[0] = p.x, n.position[1] = p.y, n.position[2] = p.z;
    n.scale[0] = s.x, n.scale[1] = s.y, n.scale[2] = s.z;
    n.rotation[0] = q.x, n.rotation[1] = q.y, n.rotation[2] = q.z, n.rotation[3] = q.w;
    n.firstAttached = uint32_t(out.attached.size());

    uint32_t attached = 0;
    for (MovableObject* object : placed->getAttachedObjects())
    {
        const String& type = object->getMovableType();
        if (type == EntityFactory::FACTORY_TYPE_NAME)
            addEntity(static_cast<Entity*>(object), out);
        else if (type == LightFactory::FACTORY_TYPE_NAME)
            addLight(static_cast<Light*>(object), out);
        else
            continue;
        ++attached;
    }
    // `n` may have moved with the vector by now: by index
    out.nodes[out.nodes.size() - 1].attachedCount = attached;
    addNodes(placed, depth + 1, out);
}

void SceneWriter::nodeRecordsInto(const std::vector<SceneNode*>& nodes, SceneRecords& out)
{
    out.clear();
    nameIndices.clear();
    for (SceneNode* node : nodes)
        if (auto* placed = dynamic_cast<PlacedNode*>(node))
            addNode(placed, 0, out);
    nameIndices.clear();
}

void SceneWriter::addEntity(Entity* entity, SceneRecords& out)
{
    out.attached.push_back({false, uint32_t(out.entities.size())});
    out.entities.emplace_back();
    SceneRecords::Entity& e = out.entities.back();
    e.name = out.keep(entity->getName());
    e.mesh = nameIndex(entity->getMesh()->getName(), out);

    bool exact = true;
    e.queryBit = SceneFormat::queryBitFromFlags(entity->getQueryFlags(), exact);
    if (!exact)
        log("[DotSceneSaver] Query flags " + std::to_string(entity->getQueryFlags()) +
            " of entity " + entity->getName() + " are not a single bit; saved as bit " +
            std::to_string(e.queryBit) + " (flags " +
            std::to_string(SceneFormat::queryFlagsFromBit(e.queryBit)) + ")");

    e.visible = entity->getVisible();
    // The loader gives a movable-object listener to exactly the characters.
    e.npc = entity->getListener() != nullptr;
    e.castShadows = entity->getCastShadows();
    e.firstMaterial = uint32_t(out.materials.size());
    e.materialCount = uint32_t(entity->getNumSubEntities());
    for (size_t i = 0; i < entity->getNumSubEntities(); ++i)
        out.materials.push_back(nameIndex(entity->getSubEntity(i)->getMaterialName(), out));
}

void SceneWriter::addLight(Light* light, SceneRecords& out)
{
    out.attached.push_back({true, uint32_t(out.lights.size())});
    out.lights.emplace_back();
    SceneRecords::Light& l = out.lights.back();
    l.name = out.keep(light->getName());
    l.typeName = SceneFormat::lightTypeName(SceneFormat::LightType(light->getType()));
    l.castShadows = light->getCastShadows();
    const ColourValue& d = light->getDiffuseColour();
    const ColourValue& s = light->getSpecularColour();
    l.diffuse[0] = d.r, l.diffuse[1] = d.g, l.diffuse[2] = d.b;
    l.specular[0] = s.r, l.specular[1] = s.g, l.specular[2] = s.b;
    l.range = light->getAttenuationRange();
    l.constant = light->getAttenuationConstant();
    l.linear = light->getAttenuationLinear();
    l.quadratic = light->getAttenuationQuadric();
}

} // namespace kafle
