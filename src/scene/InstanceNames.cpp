/*
 * Numbers clashing names with one counter per wanted name, over a NameClash that knows the taken
 * node names. A batch runs from begin() or beginAsking() to end(), with node() called in between;
 * entity() needs no batch, as its caller supplies the test.
 */
#include "scene/InstanceNames.h"

#include "Kafle.h"

namespace kafle
{

void InstanceNames::begin(const std::vector<std::string>& sceneNames, Taken reserved)
{
    nodes.setReserved(std::move(reserved));
    nodes.beginRead(sceneNames);
}

void InstanceNames::beginAsking(Taken sceneHas, Taken reserved)
{
    nodes.setReserved(std::move(reserved));
    nodes.beginReadAsking(std::move(sceneHas));
}

void InstanceNames::end()
{
    nodes.endRead();
    // endRead() leaves the reserved test in place, so it is dropped here.
    nodes.setReserved(nullptr);
}

std::string InstanceNames::next(const std::string& wanted, std::unordered_map<std::string, unsigned long>& counters,
                                const Taken& taken)
{
    if (!taken(wanted))
        return wanted;
    // A new counter starts at 0, so the first clash on "tree" tries "tree1".
    unsigned long& counter = counters[wanted];
    std::string name;
    do
        name = wanted + std::to_string(++counter);
    while (taken(name));
    return name;
}

std::string InstanceNames::node(const std::string& wanted)
{
    if (wanted.empty())
        return wanted;
    const std::string name = next(wanted, nodeCounters, [this](const std::string& n) { return nodes.taken(n); });
    // free now: give() takes it as it is
    return nodes.give(name, [] { return std::string("_"); });
}

std::string InstanceNames::entity(const std::string& wanted, const Taken& taken)
{
    return next(wanted, entityCounters, taken);
}

} // namespace kafle
