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
    reading = true;
}

void NameClash::endRead()
{
    reading = false;
    names.clear();
}

bool NameClash::taken(const std::string& name) const
{
    assert(reading && "NameClash::taken(): call beginRead() with the scene's node names first");
    if (reserved && reserved(name))
        return true;
    return names.count(name) != 0;
}

std::string NameClash::give(const std::string& wanted, const std::function<std::string()>& suffix)
{
    std::string name = wanted;
    if (!name.empty())
        while (taken(name))
            name += suffix();
    names.insert(name);
    return name;
}

} // namespace kafle
