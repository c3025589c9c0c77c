#pragma once

#include <OgrePrerequisites.h>
#include <OgreString.h>

#include <functional>
#include <vector>

#include "world/EditCommand.h"
#include "Kafle.h"

namespace kafle
{

class DetachedNodes;

// Inserting or deleting a placed object as a step of the edit history. The
// object's subtree is never destroyed while the step may bring it back: it is
// taken out of the scene graph and put back whole, at its place among its
// siblings, so the scene writes the same file as before. Only when the
// history lets the step go with the object out of the scene is it destroyed.
class ObjectPresenceEdit : public EditCommand
{
public:
    enum Kind
    {
        INSERT,  // the object is in the scene already; undo takes it out
        DELETE   // execute takes the object out
    };
    // Told before an object leaves the scene, so that whatever points at it
    // (selection, inspectors, the colour picker) lets go.
    using Leaving = std::function<void(SceneNode* node)>;

    ObjectPresenceEdit(Kind kind, SceneManager* sceneManager, const String& nodeKey, DetachedNodes& detached,
                       Leaving leaving);
    ~ObjectPresenceEdit() override;

    std::string name() const override { return kind == INSERT ? "Insert" : "Delete"; }
    bool execute() override;
    bool undo() override;
    bool redo() override;
    size_t bytes() const override;
    void release(bool undone) override;

    // Destroys a subtree taken out of the scene: the movable objects on
    // every node, then the nodes.
    static void destroySubtree(SceneManager* sceneManager, SceneNode* node);

private:
    bool takeOut();
    bool putBack();

    Kind kind;
    SceneManager* sceneManager;
    String key;
    DetachedNodes& detached;
    Leaving leaving;
    // While out of the scene: the subtree, owned here.
    SceneNode* held = nullptr;
    String parentKey;  // empty: the scene root
    std::vector<Node*> siblingOrder;
    std::vector<String> siblingKeys;
    // Lights of the subtree that were visible (switched off while out).
    std::vector<String> litLights;
};

} // namespace kafle
