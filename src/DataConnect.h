#pragma once
#include "Kafle.h"

namespace kafle
{

// Marks the classes that use the shared registry (DataConnectSing). It adds
// nothing to their layout.
class DataConnect
{
};

} // namespace kafle
