#include "world/EditHistory.h"
#include "Kafle.h"

namespace kafle
{

EditHistory::EditHistory(size_t budgetBytes) : limit(budgetBytes)
{
}

EditHistory::~EditHistory()
{
    // let every step free what it holds, newest first
    while (steps.size() > position)
    {
        steps.back().command->release(true);
        steps.pop_back();
    }
    while (!steps.empty())
    {
        steps.back().command->release(false);
        steps.pop_back();
    }
}

uint64_t EditHistory::state() const
{
    return position == 0 ? baseState : steps[position - 1].id;
}

void EditHistory::notify()
{
    if (changed)
        changed();
}

bool EditHistory::perform(std::unique_ptr<EditCommand> command, uint64_t nowMs)
{
    if (!command || !command->execute())
        return false;
    add(std::move(command), nowMs);
    return true;
}

void EditHistory::record(std::unique_ptr<EditCommand> command, uint64_t nowMs)
{
    if (command)
        add(std::move(command), nowMs);
}

void EditHistory::add(std::unique_ptr<EditCommand> command, uint64_t nowMs)
{
    clearRedo();
    const std::string key = command->mergeKey();
    if (!sealed && position > 0 && !key.empty())
    {
        Step& last = steps[position - 1];
        const bool soon = nowMs >= last.lastMs && nowMs - last.lastMs <= MERGE_MS;
        if ((soon || gesture) && last.command->mergeKey() == key)
        {
            last.command->absorb(*command);
            command->release(false);
            total -= last.bytes;
            last.bytes = last.command->bytes();
            total += last.bytes;
            last.lastMs = nowMs;
            trim();
            notify();
            return;
        }
    }
    sealed = false;
    Step step;
    step.bytes = command->bytes();
    step.command = std::move(command);
    step.id = nextId++;
    step.lastMs = nowMs;
    total += step.bytes;
    steps.push_back(std::move(step));
    position = steps.size();
    trim();
    notify();
}

void EditHistory::clearRedo()
{
    while (steps.size() > position)
    {
        total -= steps.back().bytes;
        steps.back().command->release(true);
        steps.pop_back();
    }
}

void EditHistory::trim()
{
    // the newest step stays whatever its size: it is the one the user most
    // likely wants back
    while (total > limit && position > 1)
    {
        Step& oldest = steps.front();
        total -= oldest.bytes;
        baseState = oldest.id;
        oldest.command->release(false);
        steps.pop_front();
        --position;
    }
}

bool EditHistory::undo()
{
    if (!canUndo())
        return false;
    sealed = true;
    failure.clear();
    Step& step = steps[position - 1];
    if (!step.command->undo())
    {
        failure = "'" + step.command->name() + "': " + step.command->error();
        // The world no longer holds what the step refers to; the steps
        // before it assume the state it would have left, so they go too.
        baseState = state();
        while (position > 0)
        {
            total -= steps.front().bytes;
            steps.front().command->release(false);
            steps.pop_front();
            --position;
        }
        notify();
        return false;
    }
    --position;
    notify();
    return true;
}

bool EditHistory::redo()
{
    if (!canRedo())
        return false;
    sealed = true;
    failure.clear();
    Step& step = steps[position];
    if (!step.command->redo())
    {
        failure = "'" + step.command->name() + "': " + step.command->error();
        // the same on the redo side: what follows builds on this step
        clearRedo();
        notify();
        return false;
    }
    ++position;
    notify();
    return true;
}

std::string EditHistory::undoName() const
{
    return canUndo() ? steps[position - 1].command->name() : std::string();
}

std::string EditHistory::redoName() const
{
    return canRedo() ? steps[position].command->name() : std::string();
}

void EditHistory::markSaved()
{
    savedState = state();
    // a change after the save is a new step, or the saved state would move
    sealed = true;
    notify();
}

void EditHistory::markSavedAt(uint64_t savedAt)
{
    savedState = savedAt;
    notify();
}

void EditHistory::clear(bool modified)
{
    clearRedo();
    while (!steps.empty())
    {
        steps.front().command->release(false);
        steps.pop_front();
    }
    position = 0;
    total = 0;
    baseState = nextId++;
    // an id no step will ever have
    savedState = modified ? ~uint64_t(0) : baseState;
    sealed = true;
    notify();
}

void EditHistory::setBudget(size_t budgetBytes)
{
    limit = budgetBytes;
    trim();
    notify();
}

} // namespace kafle
