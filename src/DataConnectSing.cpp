/*
 * Gives the singleton pointer its null start, which getSingleton tests before allocating.
 */
#include "DataConnectSing.h"
#include "Kafle.h"

namespace kafle
{

DataConnectSing* DataConnectSing::da = nullptr;

} // namespace kafle
