/*
 * A vector keeps the order of the keys and a hash set answers membership; every change updates
 * both, so they hold the same keys.
 */
#include "world/Selection.h"

#include <algorithm>

namespace kafle
{

void Selection::only(const std::string& key)
{
    clear();
    add(key);
}

bool Selection::add(const std::string& key)
{
    if (key.empty() || !members.insert(key).second)
        return false;
    order.push_back(key);
    return true;
}

bool Selection::remove(const std::string& key)
{
    if (members.erase(key) == 0)
        return false;
    // The set held the key, so find cannot return end(), which erase must not be given.
    order.erase(std::find(order.begin(), order.end(), key));
    return true;
}

bool Selection::toggle(const std::string& key)
{
    if (remove(key))
        return false;
    return add(key);
}

void Selection::makePrimary(const std::string& key)
{
    if (key.empty())
        return;
    if (members.insert(key).second)
    {
        order.insert(order.begin(), key);
        return;
    }
    // Moves the key to the front: [a, b, c, d] with c becomes [c, a, b, d].
    std::rotate(order.begin(), std::find(order.begin(), order.end(), key),
                std::find(order.begin(), order.end(), key) + 1);
}

void Selection::clear()
{
    order.clear();
    members.clear();
}

} // namespace kafle
