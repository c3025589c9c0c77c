#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "world/EditCommand.h"
#include "Kafle.h"

namespace kafle
{

// The edit history: every change of the world as a step that can be undone
// and redone. A new edit clears the redo side; beyond the memory budget the
// oldest steps go. The world counts as modified exactly when the history
// stands elsewhere than at the last save.
class EditHistory
{
public:
    static constexpr size_t DEFAULT_BUDGET = size_t(256) << 20;
    // Changes of one property closer than this merge into one step.
    static constexpr uint64_t MERGE_MS = 1000;

    explicit EditHistory(size_t budgetBytes = DEFAULT_BUDGET);
    ~EditHistory();

    EditHistory(const EditHistory&) = delete;
    EditHistory& operator=(const EditHistory&) = delete;

    // Executes the command and keeps it as a step (or merges it into the
    // last one). False when it changed nothing. nowMs: a monotonic clock.
    bool perform(std::unique_ptr<EditCommand> command, uint64_t nowMs);
    // Keeps a command that has already changed the world (a drag applied
    // as the mouse moved) as a step, without executing it.
    void record(std::unique_ptr<EditCommand> command, uint64_t nowMs);

    // Nothing happens when the side is empty. A step that cannot be undone
    // (or redone) takes the steps beyond it along, so that the history never
    // holds steps that start from a state the world is not in.
    bool undo();
    bool redo();
    bool canUndo() const { return position > 0; }
    bool canRedo() const { return position < steps.size(); }
    // Why the last undo or redo failed ("'Delete': ..."); empty after success.
    const std::string& lastError() const { return failure; }
    // Name of the step undo or redo would take; empty when there is none.
    std::string undoName() const;
    std::string redoName() const;

    // The next edit starts a new step even if it could merge.
    void seal() { sealed = true; }
    // While a mouse button is held, changes of one property merge however
    // slowly they come (one slider drag is one step).
    void setGestureActive(bool active) { gesture = active; }

    void markSaved();
    // Where the history stands now; a save taken now is marked with
    // markSavedAt(that state) once it is written, so edits made while it was
    // written still count as unsaved.
    uint64_t currentState() const { return state(); }
    void markSavedAt(uint64_t savedAt);
    // Lets every step go: the world as it is becomes the history's start,
    // counted as modified or not (a restored recovery copy is modified).
    void clear(bool modified);
    bool modified() const { return state() != savedState; }

    size_t bytes() const { return total; }
    size_t budget() const { return limit; }
    void setBudget(size_t budgetBytes);
    size_t undoCount() const { return position; }
    size_t redoCount() const { return steps.size() - position; }

    // Called after every change of the history (menu, caption).
    void setListener(std::function<void()> listener) { changed = std::move(listener); }

private:
    struct Step
    {
        std::unique_ptr<EditCommand> command;
        uint64_t id = 0;
        uint64_t lastMs = 0;
        size_t bytes = 0;
    };

    void add(std::unique_ptr<EditCommand> command, uint64_t nowMs);
    void clearRedo();
    void trim();
    uint64_t state() const;
    void notify();

    std::deque<Step> steps;
    size_t position = 0;      // steps[0..position) are done
    uint64_t nextId = 1;
    uint64_t baseState = 0;   // the state below the oldest kept step
    uint64_t savedState = 0;
    size_t total = 0;
    size_t limit;
    bool sealed = false;
    bool gesture = false;
    std::function<void()> changed;
    std::string failure;
};

} // namespace kafle
