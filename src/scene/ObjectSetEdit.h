#pragma once

#include <OgrePrerequisites.h>
#include <OgreString.h>

#include <functional>
#include <string>
#include <vector>

#include "world/EditCommand.h"
#include "Kafle.h"

namespace kafle
{

class DetachedNodes;

// Inserting or removing a set of placed objects as one step of the edit
// history (a scatter drag, an erase, a group delete, a paste). The objects'
// subtrees are never destroyed while the step may bring them back: they are
// taken out of the scene graph and put back whole, each at its place among
// its siblings, so the scene writes the same file as before. Only when the
// history lets the step go with the objects out of the scene are they
// destroyed.
//
// Places are kept as indices, not as lists of siblings: the engine takes a
// child out by moving the last sibling into its slot, so an undo that adds
// the objects back in reverse order and moves each displaced sibling back to
// the end restores the order exactly, at a cost that does not grow with the
// number of siblings kept.
class ObjectSetEdit : public EditCommand
{
public:
    enum Kind
    {
        INSERT,  // the objects are in the scene already; undo takes them out
        REMOVE   // execute takes the objects out
    };
    // Told before an object leaves the scene, so that whatever points at it
    // (selection, inspectors, the colour picker) lets go.
    using Leaving = std::function<void(SceneNode* node)>;

    // `keys` are the objects' node keys (NodeLookup::keyOf).
    ObjectSetEdit(Kind kind, std::string stepName, SceneManager* sceneManager, std::vector<String> keys,
                  DetachedNodes& detached, Leaving leaving);
    ~ObjectSetEdit() override;

    std::string name() const override { return stepName; }
    bool execute() override;
    bool undo() override;
    bool redo() override;
    size_t bytes() const override;
    void release(bool undone) override;

    size_t size() const { return entries.size(); }

    // Destroys a subtree taken out of the scene: the movable objects on
    // every node, then the nodes.
    static void destroySubtree(SceneManager* sceneManager, SceneNode* node);

private:
    struct Entry
    {
        String key;
        String parentKey;         // empty: the scene root
        size_t index = 0;         // among the siblings when it was taken out
        SceneNode* held = nullptr;  // while out of the scene, owned here
        std::vector<String> litLights;  // visible lights switched off while out
    };

    bool takeOut();
    bool putBack();
    SceneNode* parentOf(const Entry& entry) const;

    Kind kind;
    std::string stepName;
    SceneManager* sceneManager;
    std::vector<Entry> entries;
    DetachedNodes& detached;
    Leaving leaving;
};

} // namespace kafle
