#pragma once

#include "scene/NameClash.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>
#include "Kafle.h"

namespace kafle
{

// Names for many new objects of a few kinds, cheaply: a node takes the name
// its file gives while that is free, else the name followed by a counter of
// its own ("tree", "tree1", "tree2", ...), each test one hash look-up in a
// name set built once per batch (NameClash). The counters outlive a batch,
// so a later batch does not walk past the names an earlier one gave.
// Entities keep apart through the caller's test (the scene manager's). No
// engine types.
class InstanceNames
{
public:
    using Taken = std::function<bool(const std::string&)>;

    // Starts a batch in a scene whose nodes have these names; `reserved`
    // names (objects a delete keeps for undo) count as taken too.
    void begin(const std::vector<std::string>& sceneNames, Taken reserved);
    // The same, in a scene that answers whether one of its nodes has a name
    // (its index): nothing is collected.
    void beginAsking(Taken sceneHas, Taken reserved);
    void end();

    // A free node name for `wanted`, taken from now on; empty stays empty
    // (an unnamed node).
    std::string node(const std::string& wanted);
    // A free entity name for `wanted` by the caller's test, which must see
    // each given name as taken once its entity is made.
    std::string entity(const std::string& wanted, const Taken& taken);

private:
    std::string next(const std::string& wanted, std::unordered_map<std::string, unsigned long>& counters,
                     const Taken& taken);

    NameClash nodes;
    std::unordered_map<std::string, unsigned long> nodeCounters;
    std::unordered_map<std::string, unsigned long> entityCounters;
};

} // namespace kafle
