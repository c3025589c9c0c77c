#pragma once

#include <string>
#include "Kafle.h"

namespace kafle
{

// Adds every location of a resource-location file to the engine's resource
// groups: one section per group, each setting "ArchiveType=location", with
// tab, colon or equals as the separator. Sections come in name order and
// settings of one type in file order. Locations are added non-recursive and
// writable. An unknown archive type raises the engine's exception.
void addResourceLocations(const std::string& cfgPath);

} // namespace kafle
