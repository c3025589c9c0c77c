#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>

#include "world/EditCommand.h"
#include "Kafle.h"

namespace kafle
{

// Memory a value keeps outside itself (a list's elements), for the history's
// budget; none unless a value type says otherwise with an overload found
// beside it.
template <class T>
size_t heldBytes(const T&)
{
    return 0;
}

// An edit that sets one value of one thing (a node's transform, a light's
// settings, the ambient colour) from `before` to `after`. `apply` finds the
// thing by its name each time and sets the value, or says why it cannot.
template <class T>
class ValueEdit : public EditCommand
{
public:
    using Apply = std::function<bool(const T& value, std::string& error)>;

    // key: merges with following edits of the same key (empty: never).
    ValueEdit(std::string name, std::string key, T before, T after, Apply apply)
        : title(std::move(name)), key(std::move(key)), before(std::move(before)), after(std::move(after)),
          apply(std::move(apply))
    {
    }

    std::string name() const override { return title; }
    bool execute() override { return !(before == after) && apply(after, problem); }
    bool undo() override { return apply(before, problem); }
    bool redo() override { return apply(after, problem); }
    size_t bytes() const override
    {
        return sizeof(*this) + title.capacity() + key.capacity() + heldBytes(before) + heldBytes(after);
    }
    std::string mergeKey() const override { return key; }
    void absorb(EditCommand& later) override
    {
        if (auto* same = dynamic_cast<ValueEdit<T>*>(&later))
            after = same->after;
    }

    const T& valueBefore() const { return before; }
    const T& valueAfter() const { return after; }

private:
    std::string title;
    std::string key;
    T before;
    T after;
    Apply apply;
};

} // namespace kafle
