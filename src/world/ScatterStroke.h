#pragma once

#include "scene/InstanceNames.h"
#include "scene/ObjectKind.h"
#include "terrain/StrokePath.h"
#include "world/ScatterMath.h"
#include "world/SpacingGrid.h"

#include <OgreVector.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>
#include "Kafle.h"

namespace Ogre
{
class MovableObject;
class SceneManager;
class SceneNode;
}

namespace kafle
{

class PlacedIndex;
class PlacedNode;

class TerrainPager;
class WorldEdits;

// The scatter brush dragged over the ground in Objects mode: stamps along the
// path as the terrain brush does (StrokePath, in samples), each placing
// instances of the chosen kinds (ScatterMath) or, erasing, taking out those
// of the chosen kinds whose origin is under the disc. The objects already in
// the scene are gathered once a drag into a spacing grid; instances are made
// from kinds read once (ObjectKind) and named from one name set a drag
// (InstanceNames). The whole drag is one step of the history ("Scatter" or
// "Erase objects") and one log line says what it did.
class ScatterStroke
{
public:
    ScatterStroke(Ogre::SceneManager* sceneManager, TerrainPager* pager, WorldEdits* edits);
    ~ScatterStroke();

    ScatterStroke(const ScatterStroke&) = delete;
    ScatterStroke& operator=(const ScatterStroke&) = delete;

    // The kind of an object file in the "Objects" or "OtherObjects" group,
    // read on first use; null (logged once) when the file is no kind.
    const ObjectKind* kind(const std::string& fileName);

    // Starts a drag at a ground point with the disc's radius in samples and
    // the kinds' files: the first stamp. Ends a drag under way first.
    void begin(const Ogre::Vector3& point, const ScatterSettings& settings, long radius,
               const std::vector<std::string>& kindFiles);
    // The cursor is over another ground point: the stamps toward it.
    void to(const Ogre::Vector3& point);
    // Ends the drag as one step; the number of objects placed or erased (0:
    // no step).
    size_t end();
    bool active() const { return path.isActive(); }

    // The joints placed (or, erasing, taken out) by the drag so far.
    const std::vector<Ogre::SceneNode*>& touched() const { return done; }

private:
    void stampAt(long column, long row);
    void place(float cx, float cz);
    void erase(float cx, float cz);
    // Puts one of the scene's joints into the spacing grid, once.
    void gather(PlacedNode* joint);
    // The scene's joints within `reach` of a point, from the spatial index.
    void gatherNear(float cx, float cz, float reach);

    Ogre::SceneManager* sceneManager;
    TerrainPager* pager;
    WorldEdits* edits;
    std::map<std::string, std::unique_ptr<ObjectKind>> kinds;
    std::unordered_set<std::string> refused;
    InstanceNames names;

    // the drag under way
    StrokePath path;
    ScatterSettings settings;
    long radius = 0;
    std::vector<const ObjectKind*> chosen;
    std::unique_ptr<SpacingGrid> grid;
    PlacedIndex* index = nullptr;           // the scene's, while a drag lasts
    std::unordered_set<const Ogre::SceneNode*> gathered;
    std::vector<Ogre::SceneNode*> objects;  // the scene's joints, by grid id
    std::vector<int> kindOfObject;          // index into `chosen`, or -1
    std::unordered_set<uint64_t> offered;
    std::vector<Ogre::SceneNode*> done;
    // erased objects are hidden until the drag ends; their shown state then
    std::vector<std::pair<Ogre::MovableObject*, bool>> hidden;
};

} // namespace kafle
