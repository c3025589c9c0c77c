/*
 * Answers whether a name is taken from up to three sources: the reserved test, the scene's own
 * test and the set of names listed or given in this read. Calls to taken() and give() belong
 * between a begin call and endRead(). The reserved test and the suffix numbers outlast a read.
 */
#include "scene/NameClash.h"

#include <cassert>
#include "Kafle.h"

namespace kafle
{

void NameClash::setReserved(std::function<bool(const std::string&)> names)
{
    reserved = std::move(names);
}

void NameClash::beginRead(const std::vector<std::string>& sceneNames)
{
    names.clear();
    names.insert(sceneNames.begin(), sceneNames.end());
    // Drops the test of an earlier read, so that the list alone speaks for the scene.
    inScene = nullptr;
    reading = true;
}

void NameClash::beginReadAsking(std::function<bool(const std::string&)> sceneHas)
{
    names.clear();
    inScene = std::move(sceneHas);
    reading = true;
}

void NameClash::endRead()
{
    reading = false;
    names.clear();
    inScene = nullptr;
}

bool NameClash::taken(const std::string& name) const
{
    assert(reading && "NameClash::taken(): call beginRead() with the scene's node names first");
    if (reserved && reserved(name))
        return true;
    if (inScene && inScene(name))
        return true;
    return names.count(name) != 0;
}

std::string NameClash::give(const std::string& wanted, const std::function<std::string()>& suffix)
{
    std::string name = suffixes.freeName(wanted, [this](const std::string& n) { return taken(n); }, suffix);
    // Recorded at once, so the next give() sees the name before the scene has the node.
    if (!name.empty())
        names.insert(name);
    return name;
}

} // namespace kafle
