/*
 * Turns changes to the scene, the terrain heights and the layer image into steps of one undo
 * history, `steps`. Most edits build a command and hand it to steps.perform; strokes and the
 * transform recorders change things first and hand the finished command to steps.record. Commands
 * find objects by key or name and fetch the grids through the pager, since they may run again long
 * after they were made. Edits that change heights can also carry along the objects standing on
 * that ground. A stroke runs from beginStroke through strokeTo to endStroke, which makes the step.
 */
#include "world/WorldEdits.h"

#include "world/GroundFollowers.h"

#include <OgreEntity.h>
#include <OgreImage.h>
#include <OgreLight.h>
#include <OgreLogManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTimer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "gui/EditorMath.h"
#include "gui/SceneEdits.h"
#include "QueryFlags.h"
#include "world/ValueEdit.h"
#include "picking/RayCaster.h"
#include "scene/ObjectDistance.h"
#include "scene/SceneReader.h"
#include "scene/PickedObject.h"
#include "scene/PlacedNode.h"
#include "scene/PlacedNodeEvents.h"
#include "scene/NodeLookup.h"
#include "scene/DropMath.h"
#include "scene/ObjectPresenceEdit.h"
#include "scene/ObjectSetEdit.h"
#include "terrain/GridRectEdit.h"
#include "terrain/LayerImage.h"
#include "terrain/TerrainPager.h"
#include "terrain/Heightmap.h"
#include "Kafle.h"

namespace kafle
{

using namespace Ogre;

namespace
{
// Without a log manager the line is dropped, so edits do not depend on logging being set up.
void logLine(const std::string& line)
{
    if (LogManager* log = LogManager::getSingletonPtr())
        log->logMessage(line);
}

// The view borrows the terrain's own samples, so writing through it changes the terrain. With no
// pager, heightmap or samples the default view comes back, and callers test its data for null
// before using it.
GridView heightmapView(TerrainPager* pager)
{
    GridView view;
    Heightmap* terrain = pager ? pager->getHeightmap() : nullptr;
    if (terrain == nullptr || terrain->getTerrainDataPtr() == nullptr)
        return view;
    view.data = reinterpret_cast<unsigned char*>(terrain->getTerrainDataPtr());
    view.width = terrain->getWidth();
    view.height = terrain->getHeight();
    view.cellBytes = sizeof(uint16_t);
    return view;
}

GridView layerView(TerrainPager* pager)
{
    GridView view;
    LayerImage* layers = pager ? pager->getLayerImage() : nullptr;
    if (layers == nullptr || layers->getImage().getData() == nullptr)
        return view;
    Image& image = layers->getImage();
    view.data = image.getData();
    view.width = long(image.getWidth());
    view.height = long(image.getHeight());
    // Bits to bytes: an image of 32 bits per pixel has cells of 4 bytes.
    view.cellBytes = image.getBPP() / 8;
    return view;
}
}

WorldEdits::WorldEdits(SceneManager* sceneManager, TerrainPager* pager, SceneReader* loader)
    : sceneManager(sceneManager), pager(pager), loader(loader)
{
    // an object a delete keeps for undo keeps its names
    if (loader != nullptr)
        loader->setReservedNames([this](const String& name) { return detached.holdsName(name); });
}

WorldEdits::~WorldEdits()
{
    // The function given to the loader holds `this`, so it must not stay there once this object is
    // gone.
    if (loader != nullptr)
        loader->setReservedNames(nullptr);
}

uint64_t WorldEdits::millis() const
{
    // `now`, when set, stands in for the clock. Otherwise the steady clock is read, which never
    // runs backwards when the system time is changed, so the time between two steps cannot come
    // out negative.
    if (now)
        return now();
    return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
}

void WorldEdits::refreshCells(const CellRect& rect, bool heights)
{
    if (pager != nullptr)
        pager->refreshSamples(rect.x0, rect.y0, rect.x1, rect.y1, heights);
}

bool WorldEdits::sampleUnder(const Vector3& point, long& column, long& row) const
{
    if (pager == nullptr)
        return false;
    // The conversion to long drops the fraction: sample 12.7 gives column 12. A true result means
    // only that there is a pager; no range is checked here.
    const Vector2 sample = pager->getPixeltoVertexCoords(point.x, point.z);
    column = long(sample.x);
    row = long(sample.y);
    return true;
}

// For a tool that works toward the stroke's starting height, the target is read from the heightmap
// at the first cell and set in a copy of the brush, so the caller's brush keeps its own target.
// Other brushes are passed on as they are, and the first cell is not used.
void WorldEdits::stampAt(long column, long row, const Brush& brush, long firstColumn, long firstRow)
{
    if (brush.sculpts() && BrushTools::usesStrokeStartHeight(brush.tool))
    {
        Heightmap* terrain = pager->getHeightmap();
        Brush flatten = brush;
        flatten.parameters.target = BrushTools::heightAt(terrain->getTerrainDataPtr(), terrain->getWidth(),
                                                         terrain->getHeight(), firstColumn, firstRow);
        pager->stamp(column, row, flatten);
        return;
    }
    pager->stamp(column, row, brush);
}

std::string WorldEdits::stampName(const Brush& brush)
{
    // A brush that does not sculpt is named "Paint" whatever its tool. The other names are looked
    // up by the tool's enum value, so toolNames() has to keep the order of the enum.
    if (!brush.sculpts())
        return "Paint";
    const BrushTools::Tool tool = brush.tool;
    return tool == BrushTools::Tool::RaiseLower ? "Sculpt" : BrushTools::toolNames()[size_t(tool)];
}

bool WorldEdits::stamp(const Vector3& point, const Brush& brush)
{
    long column = 0, row = 0;
    if (!sampleUnder(point, column, row))
        return false;
    const bool heights = brush.sculpts();
    const long radius = brush.size;
    TerrainPager* p = pager;
    // The command gets a function that fetches the view, not the view itself, so that it works on
    // the buffer the terrain has when the command runs. The brush is captured by value because the
    // caller's may change afterwards.
    auto command = std::make_unique<GridRectEdit>(
        stampName(brush),
        heights ? std::function<GridView()>([p] { return heightmapView(p); })
                : std::function<GridView()>([p] { return layerView(p); }),
        [this, heights](const CellRect& r) { refreshCells(r, heights); }, stampRect(column, row, radius),
        [this, column, row, brush] {
            // (Flatten's target: the height under the click; the step
            // refreshes the pages of its rectangle when the cells changed)
            stampAt(column, row, brush, column, row);
        });
    // Painting leaves the heights alone, so no object has to follow and the step goes straight to
    // the history.
    if (!heights)
        return steps.perform(std::move(command), millis());
    return performGroundEdit(std::move(command), stampRect(column, row, radius));
}

void WorldEdits::beginStroke(const Vector3& point, const Brush& brush)
{
    // A stroke still under way becomes its own step first; otherwise the cells it has changed
    // would have no undo.
    if (stroke.active())
        endStroke();
    long column = 0, row = 0;
    if (!sampleUnder(point, column, row))
        return;
    // Kept for the whole drag: the function given to stroke.begin reads strokeBrush for each
    // stamp, and endStroke names the step after it.
    strokeBrush = brush;
    strokeHeights = brush.sculpts();
    const GridView grid = strokeHeights ? heightmapView(pager) : layerView(pager);
    if (grid.data == nullptr)
        return;
    // Each stamp is told the stroke's first cell, so a tool that uses the starting height works
    // toward the ground where the drag began, not the ground under the cursor. The function is
    // handed over once here; strokeTo passes only the new cell.
    const CellRect changed = stroke.begin(grid, column, row, brush.size, [this](long c, long r) {
        const StrokePath::Stamp first = stroke.first();
        stampAt(c, r, strokeBrush, first.column, first.row);
    });
    refreshCells(changed, strokeHeights);
}

void WorldEdits::strokeTo(const Vector3& point)
{
    long column = 0, row = 0;
    if (!stroke.active() || !sampleUnder(point, column, row))
        return;
    const CellRect changed = stroke.moveTo(column, row);
    if (!changed.empty())
        refreshCells(changed, strokeHeights);
}

bool WorldEdits::endStroke()
{
    if (!stroke.active())
        return false;
    // The live grid already holds the stroke. What comes back is the rectangle it touched and the
    // cells as they were before, which the command needs for undo.
    BrushStroke::Before before = stroke.end();
    if (before.rect.empty())
        return false;
    // the objects over the stroke, on the ground as it was before it
    std::vector<GroundFollowers::Follower> followers;
    if (strokeHeights && followGround)
    {
        // The old samples are laid over the live ground as a patch for the stroke's rectangle, so
        // that objects are measured against the ground they stood on. The patch only points into
        // before.cells, so this has to be finished before those cells are moved into the command
        // below.
        GroundSurface ground = pager->getGround();
        ground.patch = reinterpret_cast<const uint16_t*>(before.cells.data());
        ground.patchX0 = before.rect.x0;
        ground.patchY0 = before.rect.y0;
        ground.patchX1 = before.rect.x1;
        ground.patchY1 = before.rect.y1;
        followers = GroundFollowers::over(sceneManager, before.rect, ground);
    }
    TerrainPager* p = pager;
    // A copy, because the step's functions run again on undo and redo, when a later stroke may
    // have changed strokeHeights.
    const bool heights = strokeHeights;
    auto command = GridRectEdit::made(
        stampName(strokeBrush),
        heights ? std::function<GridView()>([p] { return heightmapView(p); })
                : std::function<GridView()>([p] { return layerView(p); }),
        [this, heights](const CellRect& r) { refreshCells(r, heights); }, before.rect, std::move(before.cells));
    // With no command there is nothing to record, and the objects are left where they are.
    if (!command)
        return false;
    // Held as the base type so that it can be wrapped: with followers, one GroundFollowEdit takes
    // both the cells and the moves, and a single undo covers them together.
    std::unique_ptr<EditCommand> step = std::move(command);
    if (!followers.empty())
    {
        // the stroke has moved the ground already: the objects follow now
        std::vector<ObjectMove> moves = GroundFollowers::moves(followers, pager->getGround());
        std::string error;
        GroundFollowEdit::place(sceneManager, moves, true, error);
        step = std::make_unique<GroundFollowEdit>(std::move(step), std::move(moves), sceneManager);
    }
    // Sealed on both sides, so that the stroke stays a step of its own. It is recorded, not
    // performed, because its cells are already in the terrain.
    steps.seal();
    steps.record(std::move(step), millis());
    steps.seal();
    return true;
}

bool WorldEdits::importHeights(const std::vector<uint16_t>& samples, const std::string& stepName)
{
    const GridView grid = heightmapView(pager);
    // The copy below writes the whole grid in one block, so the count must match exactly: a grid
    // of 513 by 513 takes 263169 samples.
    if (grid.data == nullptr || samples.size() != size_t(grid.width) * size_t(grid.height))
        return false;
    auto command = std::make_unique<GridRectEdit>(
        stepName, [p = pager] { return heightmapView(p); }, [this](const CellRect& r) { refreshCells(r, true); },
        CellRect{0, 0, grid.width, grid.height},
        // (runs once, within perform: redo restores the kept cells)
        [p = pager, &samples] {
            // The samples are borrowed from the caller by reference, which holds because this runs
            // before importHeights returns; the step keeps no reference it would use later.
            std::memcpy(p->getHeightmap()->getTerrainDataPtr(), samples.data(), samples.size() * sizeof(uint16_t));
        });
    steps.seal();
    return performGroundEdit(std::move(command), CellRect{0, 0, grid.width, grid.height});
}

bool WorldEdits::importLayerImage(const Image& image, const std::string& stepName)
{
    const GridView grid = layerView(pager);
    // The layout is compared by size and bytes per cell only, and the bytes are copied unchanged,
    // so the caller must supply the image in the channel order of the layer image.
    if (grid.data == nullptr || long(image.getWidth()) != grid.width || long(image.getHeight()) != grid.height ||
        size_t(image.getBPP() / 8) != grid.cellBytes || image.getData() == nullptr)
        return false;
    auto command = std::make_unique<GridRectEdit>(
        stepName, [p = pager] { return layerView(p); }, [this](const CellRect& r) { refreshCells(r, false); },
        CellRect{0, 0, grid.width, grid.height},
        [grid, &image] {  // (runs once, within perform)
            std::memcpy(grid.data, image.getData(), size_t(grid.width) * size_t(grid.height) * grid.cellBytes);
        });
    steps.seal();
    // Layers do not change heights, so this skips performGroundEdit and no object is moved.
    return steps.perform(std::move(command), millis());
}

namespace
{
// The union of the world boxes of the entities below a node.
void entityBox(const SceneNode* node, AxisAlignedBox& box)
{
    // Only entities count, so a lamp's light adds nothing to the box. Passing true derives each
    // world box from the node's current transform instead of using a stored one.
    for (const MovableObject* m : node->getAttachedObjects())
        if (m->getMovableType() == "Entity")
            box.merge(m->getWorldBoundingBox(true));
    // A subtree without entities leaves the box as it was; a box that started out null stays null,
    // which dropToGround detects with isFinite().
    for (const Node* child : node->getChildren())
        entityBox(static_cast<const SceneNode*>(child), box);
}
}

// Performs an edit of the heights and moves the objects over `area` with the ground, both as one
// step. With following switched off, no scene, or no object over the area, the command is
// performed alone.
bool WorldEdits::performGroundEdit(std::unique_ptr<EditCommand> command, const CellRect& area)
{
    if (!followGround || sceneManager == nullptr)
        return steps.perform(std::move(command), millis());
    // Gathered before the command runs, while the ground still has the heights the objects stand
    // on.
    std::vector<GroundFollowers::Follower> followers = GroundFollowers::over(sceneManager, area, pager->getGround());
    if (followers.empty())
        return steps.perform(std::move(command), millis());
    // This reads the ground when it is called, not now, so it has to be called after the command
    // has changed the heights. It owns the followers, since the local list ends with this method.
    auto follow = [this, followers = std::move(followers)] {
        return GroundFollowers::moves(followers, pager->getGround());
    };
    return steps.perform(std::make_unique<GroundFollowEdit>(std::move(command), follow, sceneManager), millis());
}

bool WorldEdits::dropToGround(SceneNode* joint)
{
    if (joint == nullptr || pager == nullptr)
        return false;
    // the derived transforms below the joint, for the entities' world boxes
    joint->_update(true, false);
    AxisAlignedBox box;
    // The box is that of the meshes below the joint. With no entity there is nothing to rest on
    // the ground, and the method returns false.
    entityBox(joint, box);
    if (!box.isFinite())
        return false;
    // This transform is relative to the parent, while the origin and the ground height are in
    // world space; the two cases at the end reconcile them.
    NodeTransform t = transformOf(joint);
    const Vector3 origin = joint->_getDerivedPosition();
    float ground = 0.0f;
    if (!pager->getGround().heightAt(origin.x, origin.z, ground))
        return false;
    // The box's bottom and top are passed relative to the origin: an origin at 10 with a box from
    // 8 to 14 gives -2 and 4.
    const float rest =
        DropMath::restingHeight(ground, box.getMinimum().y - origin.y, box.getMaximum().y - origin.y);
    // resting already (within float rounding): no step
    if (std::abs(rest - origin.y) < 0.001f)
        return false;
    // placed objects hang on the root; one below another node rises by as much
    if (joint->getParentSceneNode() == sceneManager->getRootSceneNode())
        t.position.y = rest;
    else
        t.position.y += rest - origin.y;
    // Goes through setTransform so that the drop is undone like any other move; orientation and
    // scale are passed back unchanged.
    return setTransform(joint, t, "Drop to ground", "");
}

// Presses the object's shape into the heights below it. Points spread over the footprint of its
// world box are turned into terrain samples, and a ray cast down at each point finds the height of
// the object there. The step holds the object's name and the points, not the object.
bool WorldEdits::imprint(MovableObject* object)
{
    Heightmap* terrain = pager ? pager->getHeightmap() : nullptr;
    SceneNode* joint = PickedObject::jointNodeOf(object);
    if (terrain == nullptr || joint == nullptr)
        return false;
    const AxisAlignedBox& box = object->getWorldBoundingBox(true);
    if (!box.isFinite())
        return false;
    const Vector3 half = box.getHalfSize();
    const Vector3 centre = box.getCenter();
    const float y0 = joint->getPosition().y;
    const std::string objectName = object->getName();

    // the samples the stamp may set, as (column, row) with their world points
    struct Spot
    {
        float x, z;
        long column, row;
    };
    std::vector<Spot> spots;
    CellRect rect;
    for (const auto& point : gui::imprintPoints(half.x, half.z, centre.x, centre.z))
    {
        const float x = float(point.first), z = float(point.second);
        const Vector2 pixel = pager->getPixeltoVertexCoords(x, z);
        const Spot spot{x, z, long(pixel.x), long(pixel.y)};
        spots.push_back(spot);
        // Each sample counts as a rectangle of one cell with exclusive far edges, so (5, 7) is {5,
        // 7, 6, 8}. The union is the area the command is given, so it has to contain every cell
        // set below.
        rect = unionRect(rect, CellRect{spot.column, spot.row, spot.column + 1, spot.row + 1});
    }
    TerrainPager* p = pager;
    auto command = std::make_unique<GridRectEdit>(
        "Imprint", [p] { return heightmapView(p); }, [this](const CellRect& r) { refreshCells(r, true); }, rect,
        [p, scene = sceneManager, spots, y0, objectName] {
            for (const Spot& spot : spots)
            {
                RayCaster ray(scene);
                ray.setRayMask(OBSTACLE_QUERY_FLAG);
                Vector3 hit;
                Entity* entity = nullptr;
                // The ray starts 100 units above the joint and points straight down. A sample is
                // set only when the entity reported is the imprinted one; if the ray reports
                // another entity or nothing, the ground there keeps its height.
                if (ray.raycastFromPoint(Ray(Vector3(spot.x, y0 + 100.0f, spot.z), Vector3::NEGATIVE_UNIT_Y), hit,
                                         entity) &&
                    entity != nullptr && entity->getName() == objectName)
                {
                    // Clamped before the conversion, because converting a float outside the range
                    // of int16_t is undefined: 40000 becomes 32767. The fraction is dropped, so
                    // 12.7 is stored as 12.
                    p->getHeightmap()->setPixel(spot.column, spot.row,
                                                 int16_t(std::max(-32768.0f, std::min(32767.0f, hit.y))));
                }
            }
        });
    // Performed directly and not through performGroundEdit, so no object follows the ground,
    // including the one pressed into it.
    return steps.perform(std::move(command), millis());
}

SceneNode* WorldEdits::insertObject(const std::string& fileName, const Vector3& at)
{
    if (loader == nullptr || sceneManager == nullptr)
        return nullptr;
    SceneNode* node = loader->parseDotNode(fileName, "General", sceneManager, at.x, at.y, at.z, nullptr, "");
    if (node == nullptr)
        return nullptr;
    // The loader has already put the node into the scene; the command only gets its key, by which
    // undo and redo find it.
    auto command = std::make_unique<ObjectPresenceEdit>(ObjectPresenceEdit::INSERT, sceneManager,
                                                         NodeLookup::keyOf(node), detached, leavingHook);
    // A refused step does not take the object out again: the node stays in the scene and is still
    // returned, and only the log tells that it has no undo.
    if (!steps.perform(std::move(command), millis()))
        logLine("Edit history: the inserted object '" + fileName + "' has no name to find it by; it cannot be undone");
    return node;
}

bool WorldEdits::deleteObject(SceneNode* joint)
{
    if (joint == nullptr)
        return false;
    // The command shares `detached` with the inserts and the other deletes. Names held there count
    // as taken for the loader, so a new object cannot claim the name of one that undo may bring
    // back.
    auto command = std::make_unique<ObjectPresenceEdit>(ObjectPresenceEdit::DELETE, sceneManager,
                                                         NodeLookup::keyOf(joint), detached, leavingHook);
    return steps.perform(std::move(command), millis());
}

namespace
{
// Null joints are skipped, so the result can be shorter than the input and its indexes need not
// match it.
std::vector<String> keysOf(const std::vector<SceneNode*>& joints)
{
    std::vector<String> keys;
    keys.reserve(joints.size());
    for (const SceneNode* joint : joints)
        if (joint != nullptr)
            keys.push_back(NodeLookup::keyOf(joint));
    return keys;
}
}

// The joints must be in the scene already, as they are when ScatterStroke::end calls this after a
// drag. The whole set becomes one step, found again by key.
bool WorldEdits::recordInserted(const std::vector<SceneNode*>& joints, const std::string& stepName)
{
    auto command = std::make_unique<ObjectSetEdit>(ObjectSetEdit::INSERT, stepName, sceneManager, keysOf(joints),
                                                   detached, leavingHook);
    return steps.perform(std::move(command), millis());
}

// The joints must still be in the scene, since their keys are read here. The whole set leaves and
// comes back as one step.
bool WorldEdits::deleteObjects(const std::vector<SceneNode*>& joints, const std::string& stepName)
{
    auto command = std::make_unique<ObjectSetEdit>(ObjectSetEdit::REMOVE, stepName, sceneManager, keysOf(joints),
                                                   detached, leavingHook);
    return steps.perform(std::move(command), millis());
}

// Values are relative to the parent node, as the setters in the apply functions expect. A null
// node gives a default transform, so callers can test for null afterwards.
NodeTransform WorldEdits::transformOf(const SceneNode* node)
{
    NodeTransform t;
    if (node != nullptr)
    {
        t.position = node->getPosition();
        t.orientation = node->getOrientation();
        t.scale = node->getScale();
    }
    return t;
}

namespace
{
ValueEdit<NodeTransform>::Apply applyTransform(SceneManager* sceneManager, const String& key)
{
    // The function keeps the key, not the node pointer: between two runs another step may have
    // taken the object out of the scene. If the key finds nothing, the step fails with the reason
    // and nothing is changed.
    return [sceneManager, key](const NodeTransform& t, std::string& error) {
        SceneNode* node = NodeLookup::find(sceneManager, key);
        if (node == nullptr)
        {
            error = "no object '" + key + "' in the scene";
            return false;
        }
        node->setPosition(t.position);
        node->setOrientation(t.orientation);
        node->setScale(t.scale);
        // a bigger object is seen from farther away
        ObjectDistance::applyBelow(node);
        return true;
    };
}
}

bool WorldEdits::setTransform(SceneNode* node, const NodeTransform& after, const std::string& stepName,
                              const std::string& property)
{
    if (node == nullptr)
        return false;
    const String key = NodeLookup::keyOf(node);
    // The merge key joins property and object, so quick changes of one property of one object can
    // become one step while those of another object stay separate. An `after` equal to the current
    // transform is refused by ValueEdit::execute.
    auto command = std::make_unique<ValueEdit<NodeTransform>>(stepName, property + ":" + key, transformOf(node),
                                                              after, applyTransform(sceneManager, key));
    return steps.perform(std::move(command), millis());
}

void WorldEdits::recordTransform(SceneNode* node, const NodeTransform& before, const std::string& stepName)
{
    // The node already stands where it should, so its current transform is the new value and the
    // step is recorded without being run. An unchanged node makes no step.
    const NodeTransform after = transformOf(node);
    if (node == nullptr || before == after)
        return;
    const String key = NodeLookup::keyOf(node);
    // The empty key keeps this step from merging with the edits around it.
    steps.record(std::make_unique<ValueEdit<NodeTransform>>(stepName, std::string(), before, after,
                                                            applyTransform(sceneManager, key)),
                 millis());
}

namespace
{
ValueEdit<NamedTransforms>::Apply applyTransforms(SceneManager* sceneManager)
{
    return [sceneManager](const NamedTransforms& value, std::string& error) {
        std::vector<SceneNode*> found;
        found.reserve(value.nodes.size());
        // all found before any is set: a step is done whole or not at all
        for (const auto& named : value.nodes)
        {
            SceneNode* node = NodeLookup::find(sceneManager, named.first);
            if (node == nullptr)
            {
                error = "no object '" + named.first + "' in the scene";
                return false;
            }
            found.push_back(node);
        }
        // `found` was filled in the order of value.nodes, so one index serves both.
        for (size_t i = 0; i < found.size(); ++i)
        {
            const NodeTransform& t = value.nodes[i].second;
            found[i]->setPosition(t.position);
            found[i]->setOrientation(t.orientation);
            found[i]->setScale(t.scale);
            ObjectDistance::applyBelow(found[i]);
        }
        return true;
    };
}

// The keys of the nodes with each one's transform.
bool namedTransforms(const std::vector<SceneNode*>& nodes, const std::vector<NodeTransform>& transforms,
                     NamedTransforms& out)
{
    // Both lists are matched by index, so a difference in length is refused, as is an empty list
    // or a null node. On a null node `out` may be partly filled; callers must not use it after
    // false.
    if (nodes.empty() || nodes.size() != transforms.size())
        return false;
    out.nodes.reserve(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        if (nodes[i] == nullptr)
            return false;
        out.nodes.emplace_back(NodeLookup::keyOf(nodes[i]), transforms[i]);
    }
    return true;
}

// A null node still gets an entry, which keeps the list as long as `nodes`; namedTransforms then
// finds the null and refuses the whole set.
std::vector<NodeTransform> currentTransforms(const std::vector<SceneNode*>& nodes)
{
    std::vector<NodeTransform> now;
    now.reserve(nodes.size());
    for (const SceneNode* node : nodes)
        now.push_back(WorldEdits::transformOf(node));
    return now;
}
}

bool WorldEdits::setTransforms(const std::vector<SceneNode*>& nodes, const std::vector<NodeTransform>& after,
                               const std::string& stepName, const std::string& property)
{
    NamedTransforms before, wanted;
    // The new and the current transforms are taken over the same node list, so entry i of both
    // values names the same object.
    if (!namedTransforms(nodes, after, wanted) || !namedTransforms(nodes, currentTransforms(nodes), before))
        return false;
    // For property "move" on objects a and b the key is "move:a:b". The order counts, so the same
    // objects listed as b, a do not merge with it. Without a property the key stays empty and the
    // step never merges.
    std::string key;
    if (!property.empty())
    {
        // quick changes merge only while they touch the same objects
        key = property;
        for (const auto& named : wanted.nodes)
            key += ":" + named.first;
    }
    return steps.perform(std::make_unique<ValueEdit<NamedTransforms>>(stepName, key, before, wanted,
                                                                      applyTransforms(sceneManager)),
                         millis());
}

bool WorldEdits::recordTransforms(const std::vector<SceneNode*>& nodes, const std::vector<NodeTransform>& before,
                                  const std::string& stepName)
{
    NamedTransforms was, now;
    // The nodes have been moved already, so the current transforms are the new value. The
    // comparison comes last because it needs both values filled; equal ones mean nothing moved and
    // no step is made.
    if (!namedTransforms(nodes, before, was) || !namedTransforms(nodes, currentTransforms(nodes), now) || was == now)
        return false;
    steps.record(std::make_unique<ValueEdit<NamedTransforms>>(stepName, std::string(), was, now,
                                                             applyTransforms(sceneManager)),
                 millis());
    return true;
}

bool WorldEdits::setShadows(MovableObject* object, SceneNode* joint, bool cast)
{
    // what one switch reaches: the object and whatever hangs on the joint's
    // direct children
    std::vector<MovableObject*> reached;
    // The object may also hang on one of the joint's children and so be listed twice. That does no
    // harm, as both entries hold the same old and the same new setting.
    if (object != nullptr)
        reached.push_back(object);
    if (joint != nullptr)
        for (Node* child : joint->getChildren())
            for (MovableObject* attached : static_cast<SceneNode*>(child)->getAttachedObjects())
                reached.push_back(attached);
    return shadowsStep(reached, cast);
}

bool WorldEdits::setShadows(const std::vector<SceneNode*>& joints, bool cast)
{
    std::vector<MovableObject*> reached;
    for (SceneNode* joint : joints)
    {
        if (joint == nullptr)
            continue;
        // The joint and its direct children are looked at; nodes deeper down are not reached.
        std::vector<SceneNode*> nodes{joint};
        for (Node* child : joint->getChildren())
            nodes.push_back(static_cast<SceneNode*>(child));
        // entities only: a lamp's light keeps its own setting (the light
        // inspector's)
        for (SceneNode* node : nodes)
            for (MovableObject* attached : node->getAttachedObjects())
                if (attached->getMovableType() == EntityFactory::FACTORY_TYPE_NAME)
                    reached.push_back(attached);
    }
    return shadowsStep(reached, cast);
}

// Makes one step that gives all the reached objects the same shadow setting while remembering each
// one's own for undo. When the list is empty, or each object has the setting already, before and
// after are equal and ValueEdit::execute refuses the step.
bool WorldEdits::shadowsStep(const std::vector<MovableObject*>& reached, bool cast)
{
    ShadowSettings before, after;
    for (MovableObject* m : reached)
    {
        before.casters.emplace_back(m->getMovableType() + ":" + m->getName(), m->getCastShadows());
        after.casters.emplace_back(m->getMovableType() + ":" + m->getName(), cast);
    }
    SceneManager* sm = sceneManager;
    auto apply = [sm](const ShadowSettings& s, std::string& error) {
        // A first pass only checks that each object exists, so that a missing one fails the step
        // before any setting has changed.
        for (const auto& caster : s.casters)
        {
            const size_t colon = caster.first.find(':');
            const String type = caster.first.substr(0, colon), name = caster.first.substr(colon + 1);
            if (!sm->hasMovableObject(name, type))
            {
                error = "no " + type + " '" + name + "' in the scene";
                return false;
            }
        }
        for (const auto& caster : s.casters)
        {
            // Split at the first colon, so a name may contain colons itself: "Entity:lamp:2" is
            // type "Entity" and name "lamp:2".
            const size_t colon = caster.first.find(':');
            MovableObject* object = sm->getMovableObject(caster.first.substr(colon + 1), caster.first.substr(0, colon));
            object->setCastShadows(caster.second);
            // the batches file their objects by shadows
            if (auto* placed = dynamic_cast<PlacedNode*>(object->getParentSceneNode()))
                if (PlacedNodeEvents* events = PlacedNodeEvents::of(sm))
                    events->changed(*placed);
        }
        return true;
    };
    // No merge key: each switch of the shadows is undone separately.
    return steps.perform(std::make_unique<ValueEdit<ShadowSettings>>("Shadows", std::string(), before, after, apply),
                         millis());
}

// A null light gives the default settings.
LightSettings WorldEdits::settingsOf(const Light* light)
{
    LightSettings s;
    if (light != nullptr)
    {
        s.range = light->getAttenuationRange();
        s.constant = light->getAttenuationConstant();
        s.linear = light->getAttenuationLinear();
        s.quadratic = light->getAttenuationQuadric();
        s.castShadows = light->getCastShadows();
        s.diffuse = light->getDiffuseColour();
        s.specular = light->getSpecularColour();
    }
    return s;
}

// Writes the whole set of settings, not one property, so `after` should start from
// settingsOf(light) with the wanted value changed; a set built from defaults would reset the rest.
// `property` only decides which steps may merge.
bool WorldEdits::setLight(Light* light, const LightSettings& after, const std::string& stepName,
                          const std::string& property)
{
    if (light == nullptr)
        return false;
    SceneManager* sm = sceneManager;
    const String name = light->getName();
    auto apply = [sm, name](const LightSettings& s, std::string& error) {
        // The light is looked up by name on each run, since the pointer given to setLight may no
        // longer be valid when the step is undone.
        if (!sm->hasLight(name))
        {
            error = "no light '" + name + "' in the scene";
            return false;
        }
        Light* l = sm->getLight(name);
        l->setAttenuation(s.range, s.constant, s.linear, s.quadratic);
        l->setCastShadows(s.castShadows);
        l->setDiffuseColour(s.diffuse);
        l->setSpecularColour(s.specular);
        return true;
    };
    // For property "range" on a light named Lamp1 the key is "range:Lamp1"; an empty property
    // keeps the step separate.
    const std::string key = property.empty() ? std::string() : property + ":" + name;
    return steps.perform(
        std::make_unique<ValueEdit<LightSettings>>(stepName, key, settingsOf(light), after, apply), millis());
}

bool WorldEdits::setAmbient(const ColourValue& colour)
{
    SceneManager* sm = sceneManager;
    auto apply = [sm](const ColourValue& c, std::string&) {
        sm->setAmbientLight(c);
        return true;
    };
    // The fixed key lets quick changes of the colour merge. ValueEdit::absorb then keeps the first
    // `before` and takes the last `after`, so one undo returns to the colour from before the whole
    // series.
    return steps.perform(std::make_unique<ValueEdit<ColourValue>>("Ambient colour", "ambient",
                                                                  sm->getAmbientLight(), colour, apply),
                         millis());
}

bool WorldEdits::undo()
{
    // An empty history is no failure and is not logged. False therefore means either nothing to
    // undo or a step that could not be undone, and only the second leaves its reason in the log.
    if (!steps.canUndo())
        return false;
    if (steps.undo())
        return true;
    logLine("Undo failed: " + steps.lastError());
    return false;
}

bool WorldEdits::redo()
{
    // As in undo, having nothing to redo returns false without a log line, while a step that
    // fails, for instance because its object is not found, is logged with its reason.
    if (!steps.canRedo())
        return false;
    if (steps.redo())
        return true;
    logLine("Redo failed: " + steps.lastError());
    return false;
}

} // namespace kafle
