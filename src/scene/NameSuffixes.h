#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include "Kafle.h"

namespace kafle
{

// How a clashing name is made free: `wanted` if free, else `wanted` with the
// suffix appended once (the clock's milliseconds, as names have always been
// extended), else that with "_2", "_3", ... until free. The next number of
// each extended name is remembered, so k clashes within one millisecond cost
// O(k) look-ups and names of constant length, not O(k^2). No engine types.
class NameSuffixes
{
public:
    using Taken = std::function<bool(const std::string&)>;

    // An empty `wanted` is returned as is (an unnamed node or object).
    std::string freeName(const std::string& wanted, const Taken& taken, const std::function<std::string()>& suffix);

private:
    // extended name -> the number to try next
    std::unordered_map<std::string, unsigned long> next;
};

} // namespace kafle
