#pragma once
#include "Kafle.h"

namespace kafle
{

class PickedObject;

namespace gui
{

// An inspector window for a picked object.
class InfoWindow
{
public:
    virtual ~InfoWindow() {}
    virtual void setObject(PickedObject* object) = 0;
    virtual void showWindow() = 0;
};

} // namespace gui

} // namespace kafle
