#pragma once

#include <OgreVector.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "world/EditCommand.h"
#include "Kafle.h"

namespace Ogre
{
class SceneManager;
}

namespace kafle
{

// A placed object moved up or down with the ground under it, by its node's
// name (NodeLookup).
struct ObjectMove
{
    std::string key;
    Ogre::Vector3 before;
    Ogre::Vector3 after;
};

// An edit of the heightmap (a stamp, a stroke, an import) together with the
// objects that follow the ground it moved, as one step: undo gives back the
// ground and the objects' positions, redo both again.
class GroundFollowEdit : public EditCommand
{
public:
    // Where the objects go once the ground has changed.
    using Follow = std::function<std::vector<ObjectMove>()>;

    // Executing makes the ground edit, then asks `follow` and moves the objects.
    GroundFollowEdit(std::unique_ptr<EditCommand> ground, Follow follow, Ogre::SceneManager* sceneManager);
    // A ground edit already made with the objects already moved, for
    // EditHistory::record.
    GroundFollowEdit(std::unique_ptr<EditCommand> ground, std::vector<ObjectMove> moves,
                     Ogre::SceneManager* sceneManager);

    std::string name() const override { return ground->name(); }
    bool execute() override;
    bool undo() override;
    bool redo() override;
    size_t bytes() const override;
    void release(bool undone) override { ground->release(undone); }

    const std::vector<ObjectMove>& moves() const { return moved; }

    // Puts each object at its position before (false) or after (true); false,
    // with the reason in `error`, when one is no longer in the scene.
    static bool place(Ogre::SceneManager* sceneManager, const std::vector<ObjectMove>& moves, bool after,
                      std::string& error);

private:
    std::unique_ptr<EditCommand> ground;
    Follow follow;
    Ogre::SceneManager* sceneManager;
    std::vector<ObjectMove> moved;
};

} // namespace kafle
