#pragma once

#include <cstddef>
#include <string>
#include "Kafle.h"

namespace kafle
{

// One reversible edit of the world: what the edit history keeps for undo and
// redo. A command refers to what it changes by stable names (node, light,
// file), never by a pointer that a delete may free.
class EditCommand
{
public:
    virtual ~EditCommand() = default;

    // Short name for the Edit menu ("Sculpt", "Move", "Delete"...).
    virtual std::string name() const = 0;

    // Makes the edit the first time. False when nothing changed (the history
    // then keeps no step).
    virtual bool execute() = 0;
    // Back to the state before, and forward again. False, with a log line,
    // when the world no longer holds what the step refers to.
    virtual bool undo() = 0;
    virtual bool redo() = 0;

    // Memory the step keeps, in bytes, for the history's budget.
    virtual size_t bytes() const = 0;

    // Steps with the same non-empty key that follow each other closely merge
    // into one: the earlier keeps its before, the later gives its after.
    virtual std::string mergeKey() const { return std::string(); }
    virtual void absorb(EditCommand& later) { (void)later; }

    // The history lets the step go, from the undo side (it was done) or the
    // redo side (it was undone); whatever it holds for that side is freed.
    virtual void release(bool undone) { (void)undone; }

    // Why the last undo or redo failed, for the log.
    const std::string& error() const { return problem; }

protected:
    std::string problem;
};

} // namespace kafle
