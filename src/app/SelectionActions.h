#pragma once

#include "app/RectangleMath.h"
#include "world/ObjectCopies.h"
#include "world/WorldEdits.h"

#include <OgreMatrix4.h>
#include <OgreVector.h>

#include <functional>
#include <string>
#include <vector>
#include "Kafle.h"

namespace Ogre
{
class SceneManager;
class SceneNode;
}

namespace kafle
{

class EditorWorld;
class PlacedNode;

// What is done to all selected objects together, each as one step of the
// edit history: dragging them, selecting those in a rectangle of the view,
// deleting them, switching their shadows, and Duplicate, Copy and Paste.
// Turns and sizes of a group come from the object inspector.
class SelectionActions
{
public:
    explicit SelectionActions(EditorWorld& world);

    // The placed objects a rectangle may select. Every selectable joint
    // below the scene root unless replaced (a spatial index can answer the
    // view's part of the world instead).
    using Candidates = std::function<std::vector<PlacedNode*>()>;
    void setCandidates(Candidates candidates) { candidatesOf = std::move(candidates); }
    // Joints directly below the root that stand for an object one can
    // select: placed, joint, with an entity, and not a character (characters
    // walk on their own).
    static std::vector<PlacedNode*> selectableJoints(Ogre::SceneManager* sceneManager);

    // A drag of the selection: each member keeps its offset from the
    // primary, which goes where the mouse puts it; with `grid` > 0 the
    // primary lands on the nearest grid point along x and z. The end keeps
    // the move of them all as one step "Move".
    void beginDrag();
    bool dragging() const { return !dragKeys.empty(); }
    void dragTo(const Ogre::Vector3& primaryPosition, float grid);
    bool endDrag();

    // Selects the objects whose origins the camera (viewProjection, a view
    // of width x height pixels) sees inside the rectangle; added to the
    // selection when `add`. How many it found.
    size_t selectInRectangle(const RectangleMath::PixelRect& rect, const Ogre::Matrix4& viewProjection, float width,
                             float height, bool add);

    // One step each; false, and no step, without a selection.
    bool deleteSelected();
    bool setShadows(bool cast);
    // Ctrl+D: copies of the selection beside it, along +x by the width of
    // the selection's box plus DUPLICATE_GAP, each keeping its height above
    // the ground; the copies become the selection.
    bool duplicate();
    // Ctrl+C: keeps copies of the selected objects (how many).
    size_t copy();
    // Ctrl+V: the copies with their centre at the point, each keeping its
    // height above the ground; they become the selection.
    bool paste(const Ogre::Vector3& at);
    const ObjectCopies& clipboard() const { return copied; }

    // Space left between a selection and its duplicate (world units, 1 m).
    static constexpr float DUPLICATE_GAP = 100.0f;

private:
    // Makes the copies at `at` as one step and selects them.
    bool placeCopies(const ObjectCopies& copies, const Ogre::Vector3& at, const std::string& stepName);
    std::vector<Ogre::SceneNode*> members() const;

    EditorWorld& world;
    Candidates candidatesOf;
    ObjectCopies copied;
    // the drag: the members by key and where each stood at its start
    std::vector<std::string> dragKeys;
    std::vector<NodeTransform> dragStart;
};

} // namespace kafle
