#pragma once

#include "scene/NameSuffixes.h"

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>
#include "Kafle.h"

namespace kafle
{

// The rule that keeps placed nodes' names apart: the edit history finds
// objects by their node names, so a node read from a file takes its name
// only while no node below the scene root and no reserved name has it, and
// otherwise is extended as NameSuffixes says until the name is free. No
// engine types.
//
// A read starts with the names already in the scene (a list, or a look-up
// the scene answers) and adds each name it gives, so each test is one hash
// look-up: a read of n objects costs O(n), not a walk of the whole graph per
// node.
class NameClash
{
public:
    // Names that count as taken though no node below the root has them
    // (objects a delete keeps for undo); none when empty.
    void setReserved(std::function<bool(const std::string&)> reserved);

    // Starts a read into a scene whose nodes have these names.
    void beginRead(const std::vector<std::string>& sceneNames);
    // Starts a read into a scene that tells itself whether one of its nodes
    // has a name (an index kept by the scene: nothing is collected).
    void beginReadAsking(std::function<bool(const std::string&)> sceneHas);
    void endRead();

    // Whether a node may not take that name; asked during a read.
    bool taken(const std::string& name) const;

    // The name a node that `wanted` in its file gets, taken from now on:
    // `wanted` if free, else `wanted` extended (NameSuffixes: suffix() once,
    // then a number). An empty name makes an unnamed node, which clashes
    // with nothing, and stays empty.
    std::string give(const std::string& wanted, const std::function<std::string()>& suffix);

private:
    std::function<bool(const std::string&)> reserved;
    std::function<bool(const std::string&)> inScene;
    std::unordered_set<std::string> names;
    NameSuffixes suffixes;
    bool reading = false;
};

} // namespace kafle
