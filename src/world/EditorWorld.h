#pragma once

#include "terrain/Brush.h"
#include "terrain/WorldDescription.h"
#include "world/EditMode.h"
#include "world/ScatterMath.h"
#include "world/Selection.h"

#include <OgreVector.h>

#include <memory>
#include <string>
#include <vector>
#include "Kafle.h"

namespace Ogre
{
class Camera;
class SceneManager;
class SceneNode;
}

namespace kafle
{

class CharacterSpawner;
class InstancedBatches;
class LayerImage;
class PickedObject;
class PlacedIndex;
class PlacedNode;
class PlacedNodeEvents;
class PlacedNodeIndex;
class Player;
class ScatterStroke;
class SceneReader;
class SceneWriter;
class TerrainPager;
class WorldEdits;
class WorldSaver;

// The one owner of the world being edited: the terrain pager with the
// heightmap and the layer image, the scene reader and writer, the edit path
// and its history, the player, the world's description, the edit mode, the
// brush and the selection. The shell builds it at start-up; the windows, the
// mouse dispatch and the recovery copies get what they need from it.
class EditorWorld
{
public:
    // Nothing is built yet: a world of the scene and the camera only.
    EditorWorld(Ogre::SceneManager* scene, Ogre::Camera* camera);
    // Frees the edit path first: its held objects belong to the scene manager,
    // which must still be alive.
    ~EditorWorld();

    EditorWorld(const EditorWorld&) = delete;
    EditorWorld& operator=(const EditorWorld&) = delete;

    // Builds the world in the scene as start-up does, from the files of the
    // working folder: the terrain root "Kafle", the pages' heightmap
    // ("mapa.bin" of the description's size) and the layer image (taken
    // over), the 3D pointer, the scene ("scene.xml"), the edit path and the
    // player at its start.
    void build(const WorldDescription& description, LayerImage* layers);

    Ogre::SceneManager* scene() const { return sceneManager; }
    Ogre::Camera* camera() const { return viewer; }
    Ogre::SceneNode* tiles() const { return tilesNode; }
    TerrainPager* pager() const { return terrain.get(); }
    SceneReader* reader() const { return sceneReader.get(); }
    SceneWriter* writer() const { return sceneWriter.get(); }
    WorldEdits* edits() const { return worldEdits.get(); }
    // The scatter brush's drags (null before build).
    ScatterStroke* scatter() const { return scatterStroke.get(); }
    // Save world, Save and quit: the one save path of the world's files.
    WorldSaver* saver() const { return worldSaver.get(); }
    Player* player() const { return walker.get(); }
    const WorldDescription& description() const { return world; }
    // Where the placed objects' joins, leaves and moves are told (null
    // without a scene).
    PlacedNodeEvents* placedEvents() const { return nodeEvents.get(); }
    // Where the placed objects are: rays and area questions meet them
    // through it (null without a scene).
    PlacedIndex* placedIndex() const { return objectIndex.get(); }
    // Draws the simple placed objects in batches; null when KAFLE_BATCHES=0
    // (every object drawn by its entity) or before build.
    InstancedBatches* batches() const { return instanced.get(); }

    // Once a frame: the player keeps its height above ground an edit moved
    // under it, and the pages follow the viewer (the player in walk mode,
    // the edit camera, at `cameraPosition`, otherwise).
    void update(const Ogre::Vector3& cameraPosition);

    EditMode mode() const { return editMode; }
    void setMode(EditMode mode) { editMode = mode; }
    // What the next stamp or stroke uses.
    Brush& brush() { return currentBrush; }
    const Brush& brush() const { return currentBrush; }
    // The scatter tool of the Objects mode: while on, a left drag or click
    // on the ground scatters (or erases) with these settings and kinds
    // (object file names), in the brush's disc.
    bool scatterTool() const { return scatterOn; }
    void setScatterTool(bool on) { scatterOn = on; }
    ScatterSettings& scatterSettings() { return currentScatter; }
    const ScatterSettings& scatterSettings() const { return currentScatter; }
    std::vector<std::string>& scatterKinds() { return chosenKinds; }

    // The primary selected object (the one the inspector shows), or null.
    // Every selected object shows its box, and only those do.
    PickedObject* selection() const { return selected; }
    // Only this object is selected (none for null).
    void select(PickedObject* object);
    // Shift+click: the object's joint joins the selection, or leaves it when
    // it was selected. The primary stays unless it is the one that leaves.
    void toggleSelected(PickedObject* object);
    // These joints are selected (after what was selected when `add`), the
    // first new one the primary when there was none.
    void selectJoints(const std::vector<Ogre::SceneNode*>& joints, bool add);
    // The selected objects by their joints' keys, the primary first.
    const Selection& selectedKeys() const { return group; }
    // The joints of the selected objects in the scene, the primary first
    // (a key whose node is gone finds nothing).
    std::vector<PlacedNode*> selectedJoints() const;
    size_t selectedCount() const { return group.size(); }
    // An object leaves the scene: it and whatever hangs below it leave the
    // selection.
    void forgetLeaving(Ogre::SceneNode* node);
    // The object the inspector shows for a joint: the first movable object on
    // it or, depth first, below it; null when there is none.
    static PickedObject* objectOf(PlacedNode* joint);

private:
    // What the camera sees: clip distances, haze, the pieces of ground.
    void updateView(const Ogre::Vector3& cameraPosition);

    Ogre::SceneManager* sceneManager;
    Ogre::Camera* viewer;
    // first made, last gone: the other parts listen to it
    std::unique_ptr<PlacedNodeEvents> nodeEvents;
    // the placed nodes by name, for the edit history's look-ups
    std::unique_ptr<PlacedNodeIndex> nodeIndex;
    // where the placed objects are, for rays and area questions
    std::unique_ptr<PlacedIndex> objectIndex;
    std::unique_ptr<InstancedBatches> instanced;
    Ogre::SceneNode* tilesNode = nullptr;
    WorldDescription world;
    std::unique_ptr<TerrainPager> terrain;
    // the wandering characters the scene files name
    std::unique_ptr<CharacterSpawner> characters;
    std::unique_ptr<SceneReader> sceneReader;
    std::unique_ptr<SceneWriter> sceneWriter;
    std::unique_ptr<Player> walker;
    std::unique_ptr<WorldEdits> worldEdits;
    std::unique_ptr<ScatterStroke> scatterStroke;
    std::unique_ptr<WorldSaver> worldSaver;
    EditMode editMode = EDIT_NONE;
    Brush currentBrush;
    bool scatterOn = false;
    ScatterSettings currentScatter;
    std::vector<std::string> chosenKinds;
    PickedObject* selected = nullptr;
    Selection group;
    // Shows the boxes of the selected joints and hides the one of a joint
    // that left the selection.
    void showBox(const std::string& key, bool shown) const;
    // The primary object follows the first key.
    void takePrimaryFromKeys();
};

} // namespace kafle
