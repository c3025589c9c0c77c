#pragma once

#include <string>
#include <unordered_set>
#include <vector>

namespace kafle
{

// The objects selected together, by the keys of their joint nodes
// (NodeLookup::keyOf), in the order they were chosen. Keys rather than
// pointers: an object a step takes out and an undo brings back is the same
// key, and a key whose node is gone simply finds nothing. The first key is
// the primary object, the one the inspector shows. No engine types.
class Selection
{
public:
    bool empty() const { return order.empty(); }
    size_t size() const { return order.size(); }
    bool contains(const std::string& key) const { return members.count(key) != 0; }
    const std::vector<std::string>& keys() const { return order; }
    // The primary object's key, empty when nothing is selected.
    std::string primary() const { return order.empty() ? std::string() : order.front(); }

    // Only this object (none for an empty key).
    void only(const std::string& key);
    // Adds the key at the end when absent; false when it was there already.
    bool add(const std::string& key);
    // False when the key was not selected.
    bool remove(const std::string& key);
    // Shift+click: adds an absent key, removes a present one. True when it
    // is selected afterwards.
    bool toggle(const std::string& key);
    // Makes the key the primary, adding it when absent.
    void makePrimary(const std::string& key);
    void clear();

private:
    std::vector<std::string> order;
    std::unordered_set<std::string> members;
};

} // namespace kafle
