/*
 * Pairs one ground command with the moves of the objects standing on it, and runs the ground first
 * in each direction. The moves come from the callback during execute or ready-made from the
 * constructor; undo and redo then replay that stored list through place, which writes absolute
 * positions.
 */
#include "world/GroundFollowEdit.h"

#include <OgreSceneNode.h>

#include "scene/NodeLookup.h"
#include "Kafle.h"

namespace kafle
{

GroundFollowEdit::GroundFollowEdit(std::unique_ptr<EditCommand> ground, Follow follow,
                                   Ogre::SceneManager* sceneManager)
    : ground(std::move(ground)), follow(std::move(follow)), sceneManager(sceneManager)
{
}

GroundFollowEdit::GroundFollowEdit(std::unique_ptr<EditCommand> ground, std::vector<ObjectMove> moves,
                                   Ogre::SceneManager* sceneManager)
    : ground(std::move(ground)), sceneManager(sceneManager), moved(std::move(moves))
{
}

bool GroundFollowEdit::place(Ogre::SceneManager* sceneManager, const std::vector<ObjectMove>& moves, bool after,
                             std::string& error)
{
    // All keys are looked up before the first node moves, so a missing object fails the call with
    // no position changed.
    for (const ObjectMove& m : moves)
        if (NodeLookup::find(sceneManager, m.key) == nullptr)
        {
            error = "no object '" + m.key + "' in the scene";
            return false;
        }
    for (const ObjectMove& m : moves)
        NodeLookup::find(sceneManager, m.key)->setPosition(after ? m.after : m.before);
    return true;
}

bool GroundFollowEdit::execute()
{
    if (!ground->execute())
        return false;
    if (follow)
        moved = follow();
    // Asked once, since redo must put back the recorded positions; clearing it also frees what it
    // captured. A command built from moves has none.
    follow = nullptr;
    return place(sceneManager, moved, true, problem);
}

bool GroundFollowEdit::undo()
{
    if (!ground->undo())
    {
        problem = ground->error();
        return false;
    }
    return place(sceneManager, moved, false, problem);
}

bool GroundFollowEdit::redo()
{
    if (!ground->redo())
    {
        problem = ground->error();
        return false;
    }
    return place(sceneManager, moved, true, problem);
}

size_t GroundFollowEdit::bytes() const
{
    size_t total = sizeof(*this) + ground->bytes() + moved.capacity() * sizeof(ObjectMove);
    for (const ObjectMove& m : moved)
        total += m.key.capacity();
    return total;
}

} // namespace kafle
