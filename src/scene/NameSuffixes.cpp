#include "scene/NameSuffixes.h"

#include "Kafle.h"

namespace kafle
{

namespace
{
// A remembered number per extended name; past this many the memory is let go
// (the numbers are a hint only: every name is still tested).
constexpr size_t MOST_REMEMBERED = 4096;
}

std::string NameSuffixes::freeName(const std::string& wanted, const Taken& taken,
                                   const std::function<std::string()>& suffix)
{
    if (wanted.empty() || !taken(wanted))
        return wanted;
    const std::string extended = wanted + suffix();
    if (!taken(extended))
        return extended;
    if (next.size() >= MOST_REMEMBERED && next.count(extended) == 0)
        next.clear();
    unsigned long& number = next.emplace(extended, 2).first->second;
    std::string name;
    do
        name = extended + "_" + std::to_string(number++);
    while (taken(name));
    return name;
}

} // namespace kafle
