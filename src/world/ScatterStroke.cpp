#include "world/ScatterStroke.h"

#include "scene/PlacedNode.h"
#include "scene/PlacedIndex.h"
#include "scene/PlacedNodeIndex.h"
#include "scene/SceneQueries.h"
#include "terrain/TerrainPager.h"
#include "world/WorldEdits.h"

#include <OgreLogManager.h>
#include <OgreMovableObject.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include "Kafle.h"

namespace kafle
{

using namespace Ogre;

namespace
{
void logLine(const std::string& line)
{
    if (LogManager* log = LogManager::getSingletonPtr())
        log->logMessage(line);
}

// Cells of the grid of old objects: a disc of the largest brush spans a few
// dozen of them, a spacing test one to four.
constexpr float GRID_CELL = 400.0f;

void hideSubtree(SceneNode* node, std::vector<std::pair<MovableObject*, bool>>& hidden)
{
    for (MovableObject* object : node->getAttachedObjects())
    {
        hidden.emplace_back(object, object->getVisible());
        object->setVisible(false);
    }
    for (Node* child : node->getChildren())
        if (SceneNode* childNode = dynamic_cast<SceneNode*>(child))
            hideSubtree(childNode, hidden);
}
} // namespace

ScatterStroke::ScatterStroke(SceneManager* sceneManager, TerrainPager* pager, WorldEdits* edits)
    : sceneManager(sceneManager), pager(pager), edits(edits)
{
}

ScatterStroke::~ScatterStroke() = default;

const ObjectKind* ScatterStroke::kind(const std::string& fileName)
{
    auto found = kinds.find(fileName);
    if (found != kinds.end())
        return found->second.get();
    if (refused.count(fileName) != 0)
        return nullptr;
    auto made = std::make_unique<ObjectKind>();
    std::string reason;
    // meshes come from the group the editor's inserts read them from
    if (!made->load(fileName, "General", reason))
    {
        logLine("Scatter: " + fileName + " cannot be scattered: " + reason);
        refused.insert(fileName);
        return nullptr;
    }
    return kinds.emplace(fileName, std::move(made)).first->second.get();
}

void ScatterStroke::begin(const Vector3& point, const ScatterSettings& chosenSettings, long brushRadius,
                          const std::vector<std::string>& kindFiles)
{
    if (active())
        end();
    if (pager == nullptr || sceneManager == nullptr)
        return;
    settings = chosenSettings;
    radius = brushRadius;
    chosen.clear();
    for (const std::string& file : kindFiles)
        if (const ObjectKind* k = kind(file))
            chosen.push_back(k);
    done.clear();
    hidden.clear();
    offered.clear();
    objects.clear();
    gathered.clear();
    kindOfObject.clear();
    if (chosen.empty())
    {
        logLine("Scatter: no kind of object chosen");
        return;
    }

    // the scene's objects once a drag: spacing for new ones, or what an
    // erase may take
    grid = std::make_unique<SpacingGrid>(GRID_CELL);
    // With the scene's spatial index, each stamp gathers the objects near
    // it; without one (a bare scene manager) all of them are gathered now.
    index = PlacedIndex::of(sceneManager);
    if (index != nullptr)
        // the whole graph, not only the index's refresh: objects made since
        // the last frame (or with no frame drawn yet) must be where they are
        sceneManager->getRootSceneNode()->_update(true, false);
    else
        for (Node* child : sceneManager->getRootSceneNode()->getChildren())
            gather(dynamic_cast<PlacedNode*>(child));
    if (!settings.erase)
    {
        auto held = [this](const std::string& name) { return edits && edits->holdsName(name); };
        // with the scene's name index each test is one look-up; without it
        // (a bare scene manager) the names are collected once per drag
        if (const PlacedNodeIndex* index = PlacedNodeIndex::of(sceneManager))
        {
            SceneManager* scene = sceneManager;
            names.beginAsking(
                [index, scene](const std::string& name) { return index->listed(name) || scene->hasSceneNode(name); },
                held);
        }
        else
            names.begin(SceneQueries::nodeNames(sceneManager->getRootSceneNode()), held);
    }

    const Vector2 sample = pager->getPixeltoVertexCoords(point.x, point.z);
    for (const StrokePath::Stamp& s : path.begin(long(sample.x), long(sample.y), radius))
        stampAt(s.column, s.row);
}

void ScatterStroke::gather(PlacedNode* joint)
{
    if (joint == nullptr || !joint->isJoint() || !gathered.insert(joint).second)
        return;
    int kindIndex = -1;
    if (settings.erase)
    {
        const std::string mesh = ObjectKind::meshOf(joint);
        for (size_t k = 0; k < chosen.size() && kindIndex < 0; ++k)
            if (chosen[k]->mesh() == mesh)
                kindIndex = int(k);
    }
    const Vector3& at = joint->getPosition();
    grid->add(at.x, at.z, int64_t(objects.size()));
    objects.push_back(joint);
    kindOfObject.push_back(kindIndex);
}

void ScatterStroke::gatherNear(float cx, float cz, float reach)
{
    if (index == nullptr)
        return;
    for (PlacedNode* joint : index->jointsWithOriginIn(cx, cz, reach))
        if (joint->getParent() == sceneManager->getRootSceneNode())
            gather(joint);
}

void ScatterStroke::to(const Vector3& point)
{
    if (!active() || chosen.empty())
        return;
    const Vector2 sample = pager->getPixeltoVertexCoords(point.x, point.z);
    for (const StrokePath::Stamp& s : path.moveTo(long(sample.x), long(sample.y)))
        stampAt(s.column, s.row);
}

void ScatterStroke::stampAt(long column, long row)
{
    if (chosen.empty())
        return;
    const GroundSurface ground = pager->getGround();
    const float cx = ground.xOf(float(column)), cz = ground.zOf(float(row));
    if (settings.erase)
        erase(cx, cz);
    else
        place(cx, cz);
}

void ScatterStroke::place(float cx, float cz)
{
    const GroundSurface ground = pager->getGround();
    const float discRadius = float(radius) * ground.spacing();
    gatherNear(cx, cz, discRadius + std::max(settings.minSpacing, 1.0f) + 1.0f);
    SceneNode* root = sceneManager->getRootSceneNode();
    for (const ScatterMath::Placement& p :
         ScatterMath::stamp(ground, settings, int(chosen.size()), cx, cz, discRadius, *grid, offered))
    {
        const Quaternion turn(p.qw, p.qx, p.qy, p.qz);
        done.push_back(chosen[size_t(p.kind)]->instantiate(sceneManager, root, Vector3(p.x, p.y, p.z), turn,
                                                           p.scale, names));
        // in the spacing grid through the placement already
        gathered.insert(done.back());
    }
}

void ScatterStroke::erase(float cx, float cz)
{
    std::vector<bool> all(chosen.size(), true);
    const float discRadius = float(radius) * pager->getGround().spacing();
    gatherNear(cx, cz, discRadius + 1.0f);
    for (int64_t id : ScatterMath::eraseUnder(*grid, kindOfObject, all, cx, cz, discRadius))
    {
        SceneNode* joint = objects[size_t(id)];
        grid->remove(joint->getPosition().x, joint->getPosition().z, id);
        hideSubtree(joint, hidden);
        done.push_back(joint);
    }
}

size_t ScatterStroke::end()
{
    if (!active())
        return 0;
    path.end();
    if (!settings.erase)
        names.end();
    // shown as they were, so that an undo brings them back as they were
    for (auto it = hidden.rbegin(); it != hidden.rend(); ++it)
        it->first->setVisible(it->second);
    hidden.clear();
    const size_t count = done.size();
    if (count > 0 && edits != nullptr)
    {
        if (settings.erase)
            edits->deleteObjects(done, "Erase objects");
        else
            edits->recordInserted(done, "Scatter");
    }
    logLine(std::string("Scatter: ") + (settings.erase ? "erased " : "placed ") + std::to_string(count) +
            " objects");
    grid.reset();
    gathered.clear();
    index = nullptr;
    objects.clear();
    kindOfObject.clear();
    offered.clear();
    return count;
}

} // namespace kafle
