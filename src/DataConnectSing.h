#pragma once

#include "DataConnector.h"
#include "Kafle.h"

namespace kafle
{

// Holder of the one DataConnector; both are created on first access and never
// deleted, so pointers read from the record stay valid until the process ends.
class DataConnectSing
{
public:
    DataConnector* data = nullptr;

    static DataConnectSing* da;

    static DataConnectSing* getSingleton()
    {
        if (da == nullptr)
        {
            da = new DataConnectSing();
            da->data = new DataConnector();
        }
        return da;
    }
};

} // namespace kafle
