#pragma once

#include <OgreColourValue.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "world/EditHistory.h"
#include "world/GroundFollowEdit.h"
#include "scene/DetachedNodes.h"
#include "terrain/Brush.h"
#include "terrain/BrushStroke.h"
#include "terrain/GroundSurface.h"
#include "Kafle.h"

namespace Ogre
{
class Image;
class Light;
class MovableObject;
class SceneManager;
class SceneNode;
}

namespace kafle
{

class SceneReader;
class TerrainPager;

// A node's transform as the scene file keeps it.
struct NodeTransform
{
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    Ogre::Quaternion orientation = Ogre::Quaternion::IDENTITY;
    Ogre::Vector3 scale = Ogre::Vector3::UNIT_SCALE;
    bool operator==(const NodeTransform& o) const
    {
        return position == o.position && orientation == o.orientation && scale == o.scale;
    }
};

// The transforms of several nodes, by key, as one value: a group's move,
// turn or size.
struct NamedTransforms
{
    std::vector<std::pair<std::string, NodeTransform>> nodes;
    bool operator==(const NamedTransforms& o) const { return nodes == o.nodes; }
};
// What a group step keeps for the history's budget: each key and transform.
inline size_t heldBytes(const NamedTransforms& value)
{
    size_t bytes = value.nodes.capacity() * sizeof(value.nodes[0]);
    for (const auto& named : value.nodes)
        bytes += named.first.capacity();
    return bytes;
}

// What the light inspector and the colour picker change on a light.
struct LightSettings
{
    float range = 0, constant = 0, linear = 0, quadratic = 0;
    bool castShadows = false;
    Ogre::ColourValue diffuse, specular;
    bool operator==(const LightSettings& o) const
    {
        return range == o.range && constant == o.constant && linear == o.linear && quadratic == o.quadratic &&
               castShadows == o.castShadows && diffuse == o.diffuse && specular == o.specular;
    }
};

// Shadow casting of the objects one shadow switch reaches, by name.
struct ShadowSettings
{
    std::vector<std::pair<std::string, bool>> casters;
    bool operator==(const ShadowSettings& o) const { return casters == o.casters; }
};

// Every edit of the world goes through here and becomes a step of the edit
// history: brush stamps, imprints, inserts and deletes, moves, rotations,
// sizes, shadows, light settings and the ambient colour. The mouse dispatch
// and the editor windows call these instead of changing the world directly.
class WorldEdits
{
public:
    WorldEdits(Ogre::SceneManager* sceneManager, TerrainPager* pager, SceneReader* loader);
    ~WorldEdits();

    EditHistory& history() { return steps; }
    // Milliseconds of a monotonic clock, for merging quick changes.
    void setClock(std::function<uint64_t()> clock) { now = std::move(clock); }
    // Told before an object leaves the scene (delete, undone insert), so that
    // the selection and the windows let go of it.
    void setLeaving(std::function<void(Ogre::SceneNode*)> leaving) { leavingHook = std::move(leaving); }

    // One brush stamp at the ground point: the brush's layer says whether it
    // sculpts or paints. The pages refresh as for any stroke.
    bool stamp(const Ogre::Vector3& point, const Brush& brush);
    // Stamps the object's shape into the heightmap below it.
    bool imprint(Ogre::MovableObject* object);

    // A brush dragged with the button held: stamps along the path, one step
    // of the history from the first stamp to the end. The brush stays as it
    // was at the start.
    void beginStroke(const Ogre::Vector3& point, const Brush& brush);
    void strokeTo(const Ogre::Vector3& point);
    // False when the stroke changed nothing (no step).
    bool endStroke();
    bool stroking() const { return stroke.active(); }

    // Whether the placed objects over ground that a stamp, a stroke or a
    // heightmap import moves follow it in the same step (they keep their
    // height above the ground, DropMath::followingHeight). On at first.
    // Characters walk over the ground themselves and lights alone (the sun)
    // stand on nothing: neither follows.
    void setObjectsFollowGround(bool follow) { followGround = follow; }
    bool objectsFollowGround() const { return followGround; }

    // A whole heightmap (width x height of the world, signed samples as the
    // world stores them) or layer image (the world's size and pixel format)
    // replaces the world's, as one step; the pages show it.
    bool importHeights(const std::vector<uint16_t>& samples, const std::string& stepName);
    bool importLayerImage(const Ogre::Image& image, const std::string& stepName);

    // Places an object file at the point; the new object's joint node, or
    // null when the file gave none.
    Ogre::SceneNode* insertObject(const std::string& fileName, const Ogre::Vector3& at);
    bool deleteObject(Ogre::SceneNode* joint);
    // Many objects as one step ("Scatter", "Duplicate", "Paste"...): the
    // joints were made by the caller and hang in the scene already; undo
    // takes them all out. False, and no step, when there are none or one of
    // them cannot be found by its key.
    bool recordInserted(const std::vector<Ogre::SceneNode*>& joints, const std::string& stepName);
    // Takes the joints out of the scene as one step ("Erase", "Delete");
    // the leaving hook is told for each.
    bool deleteObjects(const std::vector<Ogre::SceneNode*>& joints, const std::string& stepName);
    // Whether an object the history keeps out of the scene has that node
    // name: new objects must not take it.
    bool holdsName(const std::string& name) const { return detached.holdsName(name); }
    // Puts a placed object back on the ground under its origin
    // (DropMath::restingHeight), as the step "Drop to ground". False, and no
    // step, when it already rests there, is over no ground or has nothing
    // that could stand on it (a light alone).
    bool dropToGround(Ogre::SceneNode* joint);

    static NodeTransform transformOf(const Ogre::SceneNode* node);
    // Sets a node's transform as a step; `property` ("rotate", "scale")
    // merges quick changes of one node into one step.
    bool setTransform(Ogre::SceneNode* node, const NodeTransform& after, const std::string& stepName,
                      const std::string& property);
    // Keeps a change already made (a drag) as a step.
    void recordTransform(Ogre::SceneNode* node, const NodeTransform& before, const std::string& stepName);
    // The same for many nodes as one step: `after[i]` (or `before[i]`) is
    // the transform of `nodes[i]`. `property` merges quick changes of the
    // same set of nodes; empty never merges. False, and no step, when the
    // lists differ in length, a node is null or nothing changes.
    bool setTransforms(const std::vector<Ogre::SceneNode*>& nodes, const std::vector<NodeTransform>& after,
                       const std::string& stepName, const std::string& property);
    // Keeps a change of many nodes already made (a group drag) as one step.
    bool recordTransforms(const std::vector<Ogre::SceneNode*>& nodes, const std::vector<NodeTransform>& before,
                          const std::string& stepName);
    // Shadow casting of the object and of what hangs on the joint's children.
    bool setShadows(Ogre::MovableObject* object, Ogre::SceneNode* joint, bool cast);
    // Shadow casting of every entity on the joints and on their children, as
    // one step.
    bool setShadows(const std::vector<Ogre::SceneNode*>& joints, bool cast);

    static LightSettings settingsOf(const Ogre::Light* light);
    bool setLight(Ogre::Light* light, const LightSettings& after, const std::string& stepName,
                  const std::string& property);
    bool setAmbient(const Ogre::ColourValue& colour);

    // Undo and redo; a step that fails is logged with its reason.
    bool undo();
    bool redo();

private:
    // Pages that show the cells of the rectangle read them again.
    void refreshCells(const CellRect& rect, bool heights);
    // The sample under a ground point.
    bool sampleUnder(const Ogre::Vector3& point, long& column, long& row) const;
    // One stamp of the brush at a sample, with Flatten's target the height
    // at `first` (the stroke's first sample).
    void stampAt(long column, long row, const Brush& brush, long firstColumn, long firstRow);
    // The history's name of a stamp: the tool's, or "Sculpt" / "Paint".
    static std::string stampName(const Brush& brush);
    // A ground edit as one step, with the objects that follow it when they do.
    bool performGroundEdit(std::unique_ptr<EditCommand> command, const CellRect& area);
    // One step that sets these movable objects' shadow casting.
    bool shadowsStep(const std::vector<Ogre::MovableObject*>& reached, bool cast);
    uint64_t millis() const;

    Ogre::SceneManager* sceneManager;
    TerrainPager* pager;
    SceneReader* loader;
    DetachedNodes detached;
    EditHistory steps;
    std::function<uint64_t()> now;
    std::function<void(Ogre::SceneNode*)> leavingHook;
    BrushStroke stroke;
    Brush strokeBrush;
    bool strokeHeights = true;  // the stroke sculpts (or paints)
    bool followGround = true;
};

} // namespace kafle
