#pragma once

// Marks the classes that use the shared registry (DataConnectSing). It adds
// nothing to their layout.
class DataConnect
{
};
