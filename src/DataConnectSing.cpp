/*
 * Defines the shared holder pointer, null until getSingleton() first runs.
 */
#include "DataConnectSing.h"

DataConnectSing* DataConnectSing::da = nullptr;
